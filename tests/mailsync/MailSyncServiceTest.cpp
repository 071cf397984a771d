/*
 * Runs whole syncs and waits against Dovecot mailboxes and a vault on disk, then checks both the
 * returned report and the vault as loaded again. Most tests store their accounts, deliver mail,
 * sync and reload. Emptying the mailbox happens inside dovecotAccount(), so it has to come before
 * the deliveries. Tests of the AI step add a local endpoint with a fixed reply, and its hook lets
 * one of them write to the vault in the middle of a sync.
 */
#include "core/mail/MailSyncService.hpp"

#include "core/base/OperationCancelled.hpp"
#include "core/mail/MailSyncError.hpp"
#include "mailsync/MailSyncFixture.hpp"
#include "support/Maildir.hpp"

#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>

namespace tovrin::testing {
namespace {

using namespace std::chrono_literals;
namespace Sync = MailSyncService;

// Its code 777888 is in none of the delivered mails, so seeing it means that the AI result was
// used.
constexpr const char* verificationReply =
    R"({"is_verification":true,"has_otp":true,"issuer":"Example","otp_code":"777888","summary":"code"})";

std::string fileBytes(const std::filesystem::path& path) {
    // Binary, so that two readings compare byte for byte.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::string> ids(const std::vector<EmailOtpRecord>& records) {
    std::vector<std::string> out;
    for (const EmailOtpRecord& record : records) {
        out.push_back(record.id);
    }
    return out;
}

void storeAccounts(VaultRepository& repository, std::vector<ImapAccount> accounts,
                   const std::function<void(VaultData&)>& more = {}) {
    repository.mutate([&](VaultData& vault) {
        // Replaces the accounts already there. AI is switched off before `more` runs, so a test
        // that wants it can put its own config in within the same write.
        vault.imapAccounts = accounts;
        vault.aiConfig.enabled = false;
        if (more) {
            more(vault);
        }
    });
}

// A filter that refuses mail from spam.example.
void refuseSpamSenders(VaultData& vault) {
    vault.emailFilter.enabled = true;
    vault.emailFilter.mode = EmailFilterMode::deny;
    // The pattern is a regular expression, hence the escaped dot.
    vault.emailFilter.rules = {EmailFilterRule{
        .id = "r1", .field = EmailFilterField::from, .pattern = "spam\\.example", .enabled = true}};
}

TEST_F(MailSyncTest, NewMessagesBecomeRecordsOnceAndLastUidMovesPastThem) {
    storeAccounts(repository_, {dovecotAccount(7, "Work")});
    const Date now = systemNow();
    deliver(7, mailMessage("GitHub <noreply@github.com>", "[GitHub] Please verify your device",
                           "Verification code: 482913", now - 30s));
    deliver(7, mailMessage("Shop <news@shop.example>", "Weekly offers", "Nothing to verify here",
                           now - 20s));

    // The two flags ask for AI extraction and for forcing it; 600 is the maximum age of a mail in
    // seconds.
    const MailSyncReport first = Sync::sync(repository_, 10, false, false, 600);
    // Counts what was fetched, so the shop mail is in it although it offers no code and is not
    // kept.
    EXPECT_EQ(first.fetchedCount, 2);
    EXPECT_TRUE(first.accountErrors.empty());
    ASSERT_EQ(first.newActionableEmails.size(), 1u);
    const EmailOtpRecord& record = first.newActionableEmails[0];
    // A record's id is the account's id, a colon and the message's UID.
    EXPECT_EQ(record.id, "account-7:1");
    EXPECT_EQ(record.accountEmail, "user7");
    EXPECT_EQ(record.senderDomain, "github.com");
    EXPECT_EQ(record.bestOtpCode(), "482913");

    VaultData vault = repository_.load();
    ASSERT_EQ(vault.imapAccounts.size(), 1u);
    // Moves past the shop mail as well; otherwise each later sync would fetch it again.
    EXPECT_EQ(vault.imapAccounts[0].lastUid, 2u);
    EXPECT_TRUE(vault.imapAccounts[0].lastSyncAt.has_value());
    EXPECT_FALSE(vault.imapAccounts[0].lastError.has_value());
    // The default filter keeps only mails that offer a code or link.
    EXPECT_EQ(ids(vault.emails), std::vector<std::string>{"account-7:1"});

    const MailSyncReport second = Sync::sync(repository_, 10, false, false, 600);
    EXPECT_EQ(second.fetchedCount, 0);
    EXPECT_TRUE(second.newActionableEmails.empty());

    deliver(7, mailMessage("Bank <otp@bank.example>", "Your login code",
                           "Your one-time code is 551177", systemNow()));
    const MailSyncReport third = Sync::sync(repository_, 10, false, false, 600);
    EXPECT_EQ(ids(third.newActionableEmails), std::vector<std::string>{"account-7:3"});
    vault = repository_.load();
    // Newest first, so the new record goes in front of the older one.
    EXPECT_EQ(ids(vault.emails), (std::vector<std::string>{"account-7:3", "account-7:1"}));
    EXPECT_EQ(vault.imapAccounts[0].lastUid, 3u);
    // The mailbox is only examined: nothing was marked seen.
    for (const std::string& flags : maildirFlags(maildir(7))) {
        // S is the Maildir flag for a seen message.
        EXPECT_EQ(flags.find('S'), std::string::npos);
    }
}

TEST_F(MailSyncTest, FailingAccountKeepsItsLastUidWhileTheOthersSync) {
    ImapAccount good = dovecotAccount(8);
    ImapAccount wrong = dovecotAccount(9, "Broken box");
    wrong.password = "not-the-password";
    // Any value other than 0 would do: it has to come through the failed login unchanged.
    wrong.lastUid = 41;
    // The failing account is stored first, so a sync that gave up at the first error would miss
    // the good one.
    storeAccounts(repository_, {wrong, good});
    deliver(8, mailMessage("A <a@a.example>", "Login code", "Your verification code is 909090",
                           systemNow()));

    const MailSyncReport report = Sync::sync(repository_, 10, false, false, 600);
    ASSERT_EQ(report.accountErrors.size(), 1u);
    // Errors are keyed by the account's label.
    ASSERT_TRUE(report.accountErrors.count("Broken box"));
    EXPECT_FALSE(report.accountErrors.at("Broken box").empty());
    // The text goes into the report and the vault, so it must not repeat the password.
    EXPECT_EQ(report.accountErrors.at("Broken box").find("not-the-password"), std::string::npos);
    EXPECT_EQ(report.newActionableEmails.size(), 1u);

    const VaultData vault = repository_.load();
    EXPECT_EQ(vault.imapAccounts[0].lastUid, 41u);
    EXPECT_EQ(vault.imapAccounts[0].lastError, report.accountErrors.at("Broken box"));
    // Set for a failed attempt too, so it does not mean that the sync succeeded.
    EXPECT_TRUE(vault.imapAccounts[0].lastSyncAt.has_value());
    EXPECT_EQ(vault.imapAccounts[1].lastUid, 1u);
    EXPECT_FALSE(vault.imapAccounts[1].lastError.has_value());
}

TEST_F(MailSyncTest, NoEnabledAccountFailsAndWritesNothing) {
    ImapAccount account = dovecotAccount(10);
    account.enabled = false;
    storeAccounts(repository_, {account});
    // Raw bytes show any rewrite that changed the file, even one that would load as equal data.
    const std::string before = fileBytes(repository_.vaultURL());
    try {
        Sync::sync(repository_, 10, false, false, 600);
        FAIL() << "sync without an enabled account succeeded";
    } catch (const MailSyncError& error) {
        EXPECT_EQ(error.kind(), MailSyncError::Kind::noEnabledAccounts);
        EXPECT_EQ(error.description(), "未配置已启用的 IMAP 邮箱账号");
    }
    EXPECT_EQ(fileBytes(repository_.vaultURL()), before);
}

TEST_F(MailSyncTest, IntakeDropsRefusedOldAndStoredMessagesButMovesLastUidPastThem) {
    storeAccounts(repository_, {dovecotAccount(11)}, refuseSpamSenders);
    const Date now = systemNow();
    deliver(11,
            mailMessage("Spam <x@spam.example>", "Your code", "Verification code: 111222", now));
    // The Date header is 601 s back, one second over the limit, while the mail is delivered as
    // received now. The header therefore decides the age.
    deliver(
        11,
        mailMessage("Old <x@old.example>", "Your code", "Verification code: 333444", now - 601s),
        now);
    deliver(11, mailMessage("Ok <x@ok.example>", "Your code", "Verification code: 555666", now));
    // A sender's clock ahead of ours.
    deliver(11, mailMessage("Ahead <x@ahead.example>", "Your code", "Verification code: 777000",
                            now + 3600s));

    const MailSyncReport report = Sync::sync(repository_, 10, false, false, 600);
    EXPECT_EQ(report.fetchedCount, 4);
    const VaultData vault = repository_.load();
    // UID 1 is refused by the filter and UID 2 is too old. UID 4 leads because its date, though an
    // hour ahead, is brought back to the present and not dropped.
    ASSERT_EQ(ids(vault.emails), (std::vector<std::string>{"account-11:4", "account-11:3"}));
    EXPECT_LE(vault.emails[0].receivedAt, systemNow());
    EXPECT_EQ(vault.imapAccounts[0].lastUid, 4u);
}

// Each account's messages are parsed on its own fetch thread; the records
// still join in the accounts' stored order, then in fetch order.
TEST_F(MailSyncTest, AccountsFetchedAtOnceAddTheirRecordsInStoredOrder) {
    // Stored with 27 before 19, so the expected order cannot come from sorting by number.
    storeAccounts(repository_, {dovecotAccount(27, "Second"), dovecotAccount(19, "First")},
                  refuseSpamSenders);
    // One instant for every mail, so that only the order of joining decides.
    const Date when = dateFromSeconds(secondsSinceEpoch(systemNow()) - 5);
    deliver(19, mailMessage("A <a@a.example>", "Your code", "Verification code: 100001", when));
    deliver(19,
            mailMessage("Spam <x@spam.example>", "Your code", "Verification code: 100002", when));
    deliver(27, mailMessage("B <b@b.example>", "Your code", "Verification code: 200001", when));
    deliver(27, mailMessage("B <b@b.example>", "Your code", "Verification code: 200002", when));

    const MailSyncReport report = Sync::sync(repository_, 10, false, false, 600);
    EXPECT_EQ(report.fetchedCount, 4);
    const VaultData vault = repository_.load();
    // The dates are equal, so sorting newest first must leave equal records in the order they
    // joined.
    ASSERT_EQ(ids(vault.emails),
              (std::vector<std::string>{"account-27:1", "account-27:2", "account-19:1"}));
    // Address and code are checked together, to show that the fetch threads did not mix up their
    // accounts.
    EXPECT_EQ(vault.emails[1].accountEmail, "user27");
    EXPECT_EQ(vault.emails[1].bestOtpCode(), "200002");
    EXPECT_EQ(vault.emails[2].accountEmail, "user19");
    EXPECT_EQ(vault.emails[2].bestOtpCode(), "100001");
}

TEST_F(MailSyncTest, AMailDatedCenturiesAgoIsOldNotAnOverflow) {
    storeAccounts(repository_, {dovecotAccount(20)});
    // Signed 64-bit nanoseconds span about 292 years either way. Counted from 1970 this date fits,
    // but its distance from today is over 320 years and does not, so a plain subtraction would
    // overflow.
    deliver(20, "From: Old <x@old.example>\r\nSubject: Your code\r\n"
                "Date: 1 Jan 1700 00:00:00 +0000\r\n\r\nVerification code: 999000\r\n");

    // With a maximum age the intake drops it as too old.
    EXPECT_EQ(Sync::sync(repository_, 10, false, false, 600).fetchedCount, 1);
    EXPECT_TRUE(repository_.load().emails.empty());

    // Without one it is stored, and the age rules still call it expired.
    repository_.mutate([](VaultData& vault) { vault.imapAccounts[0].lastUid = 0; });
    // With lastUid back at 0 the same message is fetched again. The last argument, 0, means no
    // maximum age.
    Sync::sync(repository_, 10, false, false, 0);
    const VaultData vault = repository_.load();
    ASSERT_EQ(vault.emails.size(), 1u);
    // Uses the default age limit, not the 0 given to the sync.
    EXPECT_TRUE(Sync::activeRecords(vault.emails, vault.emailFilter, systemNow()).empty());
}

TEST_F(MailSyncTest, CapKeepsTheNewestTwentyWhateverASmallerSettingSays) {
    const Date now = systemNow();
    storeAccounts(repository_, {dovecotAccount(12)}, [&](VaultData& vault) {
        vault.settings.maxStoredEmails = 5;
        for (int i = 0; i < 24; ++i) {
            // A higher number means a newer record, one second apart.
            vault.emails.push_back(
                storedRecord("stored:" + std::to_string(i), now - 300s + i * 1s));
        }
    });
    deliver(12, mailMessage("A <a@a.example>", "Sign-in code", "Sign-in code: 123987", now));

    Sync::sync(repository_, 10, false, false, 600);
    const VaultData vault = repository_.load();
    // The 24 stored records and the new one make 25, and the cap of 20 drops the five oldest,
    // stored:0 to stored:4. The setting of 5 does not lower the cap.
    ASSERT_EQ(vault.emails.size(), 20u);
    EXPECT_EQ(vault.emails.front().id, "account-12:1");
    EXPECT_EQ(vault.emails[1].id, "stored:23");
    EXPECT_EQ(vault.emails.back().id, "stored:5");
}

TEST_F(MailSyncTest, AtMostFourAIJobsNewestFirstWithTheForcedRecordAmongThem) {
    ExtractionStandIn ai(verificationReply);
    storeAccounts(repository_, {dovecotAccount(13)},
                  [&](VaultData& vault) { vault.aiConfig = ai.config(); });
    const Date now = systemNow();
    for (int i = 0; i < 6; ++i) {
        // Five seconds apart, so the newest four are clearly defined.
        deliver(13, mailMessage("Svc <a@svc.example>", "Your verification code",
                                "Your verification code is 40000" + std::to_string(i),
                                now - 60s + i * 5s));
    }

    MailSyncReport report = Sync::sync(repository_, 10, true, false, 600);
    EXPECT_EQ(ai.requestCount(), 4u);
    EXPECT_EQ(report.aiExtractedCount, 4);
    VaultData vault = repository_.load();
    ASSERT_EQ(vault.emails.size(), 6u);
    for (std::size_t i = 0; i < vault.emails.size(); ++i) {
        SCOPED_TRACE(vault.emails[i].id);
        // The vault is sorted newest first, so the first four places are the four newest mails.
        EXPECT_EQ(vault.emails[i].aiAttempted, i < 4);
        EXPECT_EQ(vault.emails[i].aiExtraction.has_value(), i < 4);
    }
    EXPECT_EQ(vault.emails[0].bestOtpCode(), "777888");

    // The next sync takes the two left over, and a forced one sends the
    // newest again although it was attempted.
    report = Sync::sync(repository_, 10, true, true, 600);
    // Four requests from the first sync, then the two records left over and the forced newest one:
    // 4 + 2 + 1 = 7.
    EXPECT_EQ(ai.requestCount(), 7u);
    EXPECT_EQ(report.aiExtractedCount, 3);
    vault = repository_.load();
    for (const EmailOtpRecord& record : vault.emails) {
        EXPECT_TRUE(record.aiAttempted) << record.id;
    }
}

TEST_F(MailSyncTest, AVeryLongMaximumAgeStillLetsOldMailReachTheAI) {
    // The AI cut-off lies further back than the clock reaches: every record
    // is young enough, none is refused as if it came from the future.
    ExtractionStandIn ai(verificationReply);
    // 1e10 s is about 317 years, more than 64-bit nanoseconds can hold, and infinity has no
    // integer value at all. Both must be limited before the cut-off is worked out.
    const double maximumAges[] = {1e10, std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(maximumAges[i]);
        storeAccounts(repository_, {dovecotAccount(18 + i)}, [&](VaultData& vault) {
            vault.aiConfig = ai.config();
            // Drops the record of the round before, so each round ends with exactly one.
            vault.emails.clear();
        });
        const Date twoHoursAgo = systemNow() - 2h;
        deliver(18 + i,
                mailMessage("Svc <a@svc.example>", "Your login code", "Your login code is 135790",
                            twoHoursAgo),
                twoHoursAgo);
        const MailSyncReport report = Sync::sync(repository_, 10, true, false, maximumAges[i]);
        EXPECT_EQ(report.aiExtractedCount, 1);
        const VaultData vault = repository_.load();
        ASSERT_EQ(vault.emails.size(), 1u);
        EXPECT_TRUE(vault.emails[0].aiAttempted);
    }
}

TEST_F(MailSyncTest, FailingAIJobMarksTheRecordAttemptedWithoutCountingIt) {
    // The HTTP exchange succeeds and only the content cannot be read as an extraction.
    ExtractionStandIn ai("not json at all");
    storeAccounts(repository_, {dovecotAccount(14)},
                  [&](VaultData& vault) { vault.aiConfig = ai.config(); });
    deliver(14, mailMessage("Svc <a@svc.example>", "Your login code", "Your login code is 246802",
                            systemNow()));
    const MailSyncReport report = Sync::sync(repository_, 10, true, false, 600);
    EXPECT_EQ(report.aiExtractedCount, 0);
    const VaultData vault = repository_.load();
    ASSERT_EQ(vault.emails.size(), 1u);
    // Marked even so, because an unforced sync passes over attempted records; otherwise a mail
    // that fails would be sent again each time.
    EXPECT_TRUE(vault.emails[0].aiAttempted);
    EXPECT_FALSE(vault.emails[0].aiExtraction.has_value());
    // The code found by the regex stays usable when the AI gives none.
    EXPECT_EQ(vault.emails[0].bestOtpCode(), "246802");
}

TEST_F(MailSyncTest, WritesMadeDuringTheSyncSurvive) {
    // While the AI request is in flight, another writer marks the stored
    // record used and adds an account; the sync must keep both.
    ExtractionStandIn ai(verificationReply);
    const Date now = systemNow();
    storeAccounts(repository_, {dovecotAccount(15)}, [&](VaultData& vault) {
        vault.aiConfig = ai.config();
        vault.emails = {storedRecord("stored:1", now - 100s)};
    });
    deliver(15, mailMessage("Svc <a@svc.example>", "Your login code", "Your login code is 135799",
                            now));
    VaultRepository other(repository_.dataDirectory());
    // Whole seconds, because the vault keeps no fractions and the comparison below is exact.
    const Date usedAt = std::chrono::floor<std::chrono::seconds>(now) - 5s;
    // Runs while the endpoint holds back its answer, so the sync has already read the vault and
    // has yet to store the AI result. Saving that earlier copy whole would undo both changes made
    // here.
    ai.onRequest([&] {
        other.mutate([&](VaultData& vault) {
            for (EmailOtpRecord& record : vault.emails) {
                record.usedAt = usedAt;
            }
            vault.imapAccounts.push_back(ImapAccount::make({.id = "added", .username = "late"}));
        });
        // Removes the hook after its first run, so a further request cannot add the account twice.
        // This is allowed from inside the hook, which runs without the endpoint's mutex.
        ai.onRequest({});
    });

    Sync::sync(repository_, 10, true, false, 600);
    const VaultData vault = repository_.load();
    ASSERT_EQ(vault.emails.size(), 2u);
    EXPECT_EQ(vault.emails[1].id, "stored:1");
    EXPECT_EQ(vault.emails[1].usedAt, usedAt);
    EXPECT_TRUE(vault.emails[0].aiExtraction.has_value());
    ASSERT_EQ(vault.imapAccounts.size(), 2u);
    EXPECT_EQ(vault.imapAccounts[1].id, "added");
    // The sync's own progress must be in the vault next to the other writer's changes.
    EXPECT_EQ(vault.imapAccounts[0].lastUid, 1u);
}

TEST_F(MailSyncTest, WaitReturnsWhenAMatchingMailArrivesAndTimesOutOtherwise) {
    storeAccounts(repository_, {dovecotAccount(16)});
    deliver(16, mailMessage("Other <x@other.example>", "Your code", "Verification code: 808080",
                            systemNow()));

    try {
        // The 0 is the timeout in seconds. The waiting mail does offer a code, so only the sender
        // needle can rule it out.
        Sync::waitForCode(repository_, "  GITHUB ", std::nullopt, MailWaitTargetType::code, false,
                          0);
        FAIL() << "the wait found a record that does not match";
    } catch (const MailSyncError& error) {
        EXPECT_EQ(error.kind(), MailSyncError::Kind::waitTimeout);
        EXPECT_EQ(error.description(), "等待超时，未收到匹配的邮箱验证码");
    }

    auto waiting = std::async(std::launch::async, [&] {
        return Sync::waitForCode(repository_, "github", "user16", MailWaitTargetType::code, false,
                                 30, 1);
    });
    // Lets the wait begin before the matching mail exists, so it has to be found by a later look
    // at the mailbox and not by the first.
    std::this_thread::sleep_for(1500ms);
    deliver(16, mailMessage("GitHub <noreply@github.com>", "[GitHub] Sign-in code",
                            "Sign-in code: 192837", systemNow()));
    // Shorter than the wait's own 30 s timeout, so a ready result here is not simply that timeout.
    // If the check fails, the future's destructor still blocks until the task ends.
    ASSERT_EQ(waiting.wait_for(20s), std::future_status::ready);
    const EmailOtpRecord record = waiting.get();
    EXPECT_EQ(record.senderDomain, "github.com");
    EXPECT_EQ(record.bestOtpCode(), "192837");
}

TEST_F(MailSyncTest, WaitStopsWhenCancelled) {
    ImapAccount account = dovecotAccount(17);
    // sync() fails when no account is enabled, but the wait has to go on regardless, or the last
    // check would see a different exception.
    account.enabled = false;
    storeAccounts(repository_, {account});
    std::stop_source stop;
    auto waiting = std::async(std::launch::async, [&] {
        return Sync::waitForCode(repository_, std::nullopt, std::nullopt, MailWaitTargetType::any,
                                 false, 60, 30, 15, stop.get_token());
    });
    // Gives the wait time to get under way, so the stop request reaches it while it is idle.
    std::this_thread::sleep_for(300ms);
    stop.request_stop();
    // Far below the 60 s timeout: the stop request has to interrupt the pause between two looks,
    // not be noticed after it.
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    // get() rethrows here what ended the wait on its own thread.
    EXPECT_THROW(waiting.get(), OperationCancelled);
}

} // namespace
} // namespace tovrin::testing
