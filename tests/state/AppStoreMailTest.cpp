/*
 * Checks how the store polls for mail, announces new codes and links, and removes mail records
 * that are used or too old. A test writes a vault to the harness storage as another process would,
 * starts the store on it, then moves a fake clock and reads back toasts, flashes, notifications,
 * clipboard and disk. The vault has to be on disk, and the sync script and gate set, before the
 * step that relies on them. Syncs do not finish by the fake clock alone, so tests wait for them
 * with waitUntil; a closed gate holds one open while the test acts in its middle.
 */
#include "core/base/CoreError.hpp"
#include "core/vault/VaultRepository.hpp"
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

// Code and link are filled in as regex finds and there is no AI extraction, so a test picks what
// is announced by passing one, the other or both. The sender domain and subject are fixed because
// later tests expect them word for word in notification titles and bodies.
EmailOtpRecord mailRecord(std::string id, Date receivedAt, std::optional<std::string> code,
                          std::optional<std::string> link = std::nullopt) {
    return EmailOtpRecord::make({.id = std::move(id),
                                 .accountId = "work",
                                 .from = "GitHub <noreply@github.com>",
                                 .senderDomain = "github.com",
                                 .subject = "Sign in to GitHub",
                                 .receivedAt = receivedAt,
                                 .regexOtpCode = std::move(code),
                                 .regexMagicLink = std::move(link)});
}

// The fetched count is independent of the records, so a report can say that 3 messages were
// fetched while none was actionable. Errors map an account name to its message.
MailSyncReport reportOf(std::int64_t fetched, std::vector<EmailOtpRecord> records = {},
                        std::map<std::string, std::string> errors = {}) {
    MailSyncReport report;
    report.fetchedCount = fetched;
    report.newActionableEmails = std::move(records);
    report.accountErrors = std::move(errors);
    return report;
}

// Keeps the order of the records, so comparing the result checks the order in the vault as well as
// its members.
std::vector<std::string> ids(const std::vector<EmailOtpRecord>& records) {
    std::vector<std::string> out;
    for (const EmailOtpRecord& record : records) {
        out.push_back(record.id);
    }
    return out;
}

// An English vault with one enabled mail account, changed by `more`.
VaultData mailVault(const std::function<void(VaultData&)>& more = {}) {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    ImapAccount account;
    account.id = "work";
    account.label = "Work";
    account.enabled = true;
    // The single account sits at index 0, which is where tests reach in to disable it.
    vault.imapAccounts = {account};
    // Runs last so that a test can override any default set above. Calling an empty std::function
    // would throw, hence the check.
    if (more) {
        more(vault);
    }
    return vault;
}

// GoogleTest builds a new fixture for each test, so clock, disk and call counts start fresh. Tests
// that loop over cases create a StoreHarness per case for the same reason.
class AppStoreMailTest : public ::testing::Test {
protected:
    StoreHarness harness;
    // Must stay declared after the harness, since members are initialised in order of declaration.
    // Later times are given relative to it, for example start + 30s.
    const Date start = harness.time->now();

    // Writes the vault before starting the store, so that the first load already sees it.
    AppStore& startWith(const std::function<void(VaultData&)>& more = {}) {
        harness.storage->writeAsOtherProcess(mailVault(more));
        return harness.start();
    }

    // Every sync finds `report`, after writing `records` as the core would.
    void syncFinds(MailSyncReport report, std::vector<EmailOtpRecord> records = {}) {
        // Captures by value because the script runs after this function has returned and its
        // parameters are gone. The report decides what the store announces; the records decide
        // what it finds on disk, and a test may give one without the other.
        harness.mailSync->setSyncScript(
            [report, records](VaultRepository& repository, const auto&) {
                repository.mutate([&](VaultData& vault) {
                    // New records go in front of the stored ones, so a sync that adds work:2 to a
                    // vault with work:1 leaves work:2 first.
                    vault.emails.insert(vault.emails.begin(), records.begin(), records.end());
                });
                return report;
            });
    }

    // A failed ASSERT_TRUE leaves this helper but not the test that called it, which carries on
    // with its next line.
    void finishSync(AppStore& store) {
        ASSERT_TRUE(harness.waitUntil([&] { return !store.isSyncingMail(); }));
        harness.settle();
    }
};

// Passes come every 30 s, and a sync starts on a pass if the interval has gone by since the last
// one began. Counted from the start, the syncs fall at 30 s, 150 s, 160 s (by the user) and 300 s.
TEST_F(AppStoreMailTest, BackgroundPollSyncsSilentlyOnceTheIntervalHasPassed) {
    auto& store = startWith();
    // Keeps the first sync running, so that the next pass and the user's request both meet one in
    // progress.
    harness.mailSync->gate().close();

    harness.advance(29s);
    EXPECT_EQ(harness.mailSync->syncCount(), 0);
    // The first pass after start-up syncs at once: no sync has run yet.
    harness.advance(1s);
    ASSERT_TRUE(harness.mailSync->gate().waitForArrival());
    EXPECT_TRUE(store.isSyncingMail());
    // The gate is still closed here, so this time is noted when the sync begins and not when it
    // ends.
    EXPECT_EQ(store.lastMailPollAt(), start + 30s);
    const auto call = harness.mailSync->lastSyncCall();
    // A background sync may use AI but does not force it, unlike the user's sync further down. The
    // age limit of 600 s matches the age at which the store prunes records.
    EXPECT_EQ(call.maxPerAccount, 10);
    EXPECT_TRUE(call.allowAI);
    EXPECT_FALSE(call.forceAI);
    EXPECT_EQ(call.maxAgeSeconds, 600);

    // Neither the next pass nor the user starts a second sync meanwhile.
    harness.advance(30s);
    store.syncMail(true, false);
    EXPECT_EQ(harness.mailSync->syncCount(), 1);
    // The ignored request gives the user no message either.
    EXPECT_EQ(store.toastMessage(), std::nullopt);

    harness.mailSync->gate().open();
    finishSync(store);
    // Silent and nothing new: no toast.
    EXPECT_EQ(store.toastMessage(), std::nullopt);
    // Two minutes after the start of the last sync, not after its end.
    harness.advance(89s);
    // At 149 s, 119 s have passed since the sync that began at 30 s. One second later both the
    // interval and a pass are due.
    EXPECT_EQ(harness.mailSync->syncCount(), 1);
    harness.advance(1s);
    EXPECT_TRUE(harness.waitUntil([&] { return harness.mailSync->syncCount() == 2; }));
    finishSync(store);

    // A sync the user started resets the interval too.
    harness.advance(10s);
    // Starts at 160 s, so the interval now runs out at 280 s instead of 270 s.
    store.syncMail(true, false);
    finishSync(store);
    EXPECT_TRUE(harness.mailSync->lastSyncCall().forceAI);
    // Reaches 270 s, where a pass does run but finds just 110 s gone.
    harness.advance(110s);
    EXPECT_EQ(harness.mailSync->syncCount(), 3);
    // The interval ran out at 280 s, between two passes, so the sync waits for the pass at 300 s.
    harness.advance(30s);
    EXPECT_TRUE(harness.waitUntil([&] { return harness.mailSync->syncCount() == 4; }));
}

// Turning off polling or the account stops the syncs but not the passes themselves, which still
// have to prune old records.
TEST_F(AppStoreMailTest, BackgroundPollLeavesMailAloneWhenPollingIsOffOrNoAccountIsOn) {
    const std::function<void(VaultData&)> cases[] = {
        [](VaultData& vault) { vault.settings.mailPollIntervalMinutes = 0; },
        [](VaultData& vault) { vault.imapAccounts[0].enabled = false; },
    };
    for (const auto& setUp : cases) {
        StoreHarness local;
        local.storage->writeAsOtherProcess(mailVault([&](VaultData& vault) {
            // The case changes the vault first and the record is set afterwards. It is 590 s old
            // at the start and 620 s old at the first pass, beyond the 600 s limit.
            setUp(vault);
            // Expired by the time of the first pass, which still prunes it.
            vault.emails = {mailRecord("work:1", local.time->now() - 590s, "111111")};
        }));
        auto& store = local.start();
        local.advance(30s);
        // Ten more passes, long enough for a default interval of two minutes to have run out
        // twice.
        local.advance(300s);
        EXPECT_EQ(local.mailSync->syncCount(), 0);
        EXPECT_TRUE(store.vault().emails.empty());
    }
}

// Runs each outcome twice on the same store, first as a user's sync that must show the expected
// toast, then as a silent one that must show none.
TEST_F(AppStoreMailTest, UserSyncReportsWhatItFound) {
    struct Case {
        const char* name;
        // Plays the part of the sync: the report it returns, or the exception it throws, is what
        // the store has to turn into a toast.
        std::function<MailSyncReport(VaultRepository&)> core;
        // Without a value, the case expects no toast even though the user started the sync.
        std::optional<std::string> toast;
    };
    const Case cases[] = {
        {"NothingFetched", [](VaultRepository&) { return MailSyncReport{}; },
         "Synced 0 new messages"},
        {"FetchedButNothingNew", [](VaultRepository&) { return reportOf(3); },
         "Synced 3 new messages"},
        {"AnAccountFailed",
         [](VaultRepository&) {
             // The toast takes the message of the error and leaves out the account name it is
             // filed under.
             return reportOf(1, {}, {{"Work", "LOGIN failed: wrong password"}});
         },
         "Sync failed: LOGIN failed: wrong password"},
        // What was found is announced instead of the failure.
        {"AnAccountFailedButACodeCame",
         [this](VaultRepository&) {
             return reportOf(2, {mailRecord("work:5", start, "135790")}, {{"Work", "down"}});
         },
         std::nullopt},
        {"TheSyncThrew",
         [](VaultRepository&) -> MailSyncReport {
             // The error text is Chinese while the expected toast is English: the store shows this
             // message in the language of the vault, which mailVault sets to English.
             throw GenericError("Tovrin", 1, "未配置已启用的 IMAP 邮箱账号");
         },
         "No enabled IMAP account is configured"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StoreHarness local;
        local.storage->writeAsOtherProcess(mailVault());
        local.mailSync->setSyncScript(
            [&test](VaultRepository& repository, const auto&) { return test.core(repository); });
        auto& store = local.start();
        store.syncMail(true, false);
        ASSERT_TRUE(local.waitUntil([&] { return !store.isSyncingMail(); }));
        EXPECT_EQ(store.toastMessage(), test.toast);

        // The same outcome of a silent sync shows nothing.
        store.setToastMessage(std::nullopt);
        // The toast of the first run had to be cleared above, or it would still be standing when
        // the silent run is checked.
        store.syncMail(false, true);
        ASSERT_TRUE(local.waitUntil([&] { return !store.isSyncingMail(); }));
        EXPECT_EQ(store.toastMessage(), std::nullopt);
    }
}

// With the only account disabled, a sync is refused before it begins. The silent call says
// nothing, while the user's call explains what to do.
TEST_F(AppStoreMailTest, SyncWithoutAnEnabledAccountStartsNothing) {
    auto& store = startWith([](VaultData& vault) { vault.imapAccounts[0].enabled = false; });
    store.syncMail(false, true);
    EXPECT_EQ(store.toastMessage(), std::nullopt);
    store.syncMail(true, false);
    EXPECT_EQ(store.toastMessage(), "Add and enable a mail account first");
    EXPECT_FALSE(store.isSyncingMail());
    // Date::min() stands for no sync so far. A refused attempt leaves it alone, so it does not
    // count as the start of an interval.
    EXPECT_EQ(store.lastMailPollAt(), Date::min());
    harness.settle();
    EXPECT_EQ(harness.mailSync->syncCount(), 0);
}

// Follows a code from the background pass through storage to the flash and the notification, and
// then until the flash ends. The vault leaves the announcement settings at their defaults, so this
// also pins those down.
TEST_F(AppStoreMailTest, SilentSyncAnnouncesANewCodeWithoutAToast) {
    auto& store = startWith();
    std::vector<std::optional<std::string>> flashes;
    // Collects every change reported, so the final comparison proves that the flash was set once
    // and cleared once, with no repeats.
    store.onMenuBarFlashChanged = [&](const auto& text) { flashes.push_back(text); };
    const EmailOtpRecord record = mailRecord("work:9", start, "482913");
    // The same record is in the report, to be announced, and in the script's records, to be listed
    // in the vault. The failed account beside it must stay quiet in a silent sync.
    syncFinds(reportOf(1, {record}, {{"Other", "down"}}), {record});

    harness.advance(30s);
    finishSync(store);
    EXPECT_EQ(ids(store.vault().emails), std::vector<std::string>{"work:9"});
    EXPECT_EQ(store.menuBarFlashText(), "482913");
    EXPECT_EQ(store.toastMessage(), std::nullopt);
    // Copying is off by default, whereas the flash and the notification are on.
    EXPECT_FALSE(harness.clipboard->text().has_value());
    const auto posted = harness.notifier->posted();
    ASSERT_EQ(posted.size(), 1u);
    // The title is built from the sender's domain and the code, the body from the subject.
    EXPECT_EQ(posted[0].title, "github.com Code: 482913");
    EXPECT_EQ(posted[0].body, "Sign in to GitHub");

    // The clock has not moved since the announcement, so these two steps place the end of the
    // flash at exactly 25 s.
    harness.advance(24'999ms);
    EXPECT_EQ(store.menuBarFlashText(), "482913");
    harness.advance(1ms);
    EXPECT_EQ(store.menuBarFlashText(), std::nullopt);
    EXPECT_EQ(flashes, (std::vector<std::optional<std::string>>{"482913", std::nullopt}));
}

// Calls announceNewEmail directly, with no sync involved, to try the three settings together with
// a missing notification service and a refused permission.
TEST_F(AppStoreMailTest, AnnouncementsFollowTheSettings) {
    struct Case {
        const char* name;
        EmailOtpRecord record;
        bool autoCopy, flash, notify, notifierAvailable, granted;
        // Expected results; an empty one means that nothing may be copied, flashed or posted.
        std::optional<std::string> copied, flashed, title;
    };
    const Date now = harness.time->now();
    const auto code = mailRecord("work:1", now, "482913");
    const auto link = mailRecord("work:2", now, std::nullopt, "https://github.com/login/x");
    const auto both = mailRecord("work:3", now, "551177", "https://github.com/login/y");
    const Case cases[] = {
        {"CodeEverything", code, true, true, true, true, true, "482913", "482913",
         "github.com Code: 482913"},
        {"CodeQuiet", code, false, false, false, true, true, {}, {}, {}},
        {"CodeWithoutANotificationService",
         code,
         true,
         true,
         true,
         false,
         true,
         "482913",
         "482913",
         {}},
        {"CodeNotificationsRefused", code, false, true, true, true, false, {}, "482913", {}},
        // A link is never copied or flashed, and stays out of the notification.
        {"LinkEverything", link, true, true, true, true, true, {}, {}, "github.com Sign-in Link"},
        {"LinkQuiet", link, true, true, false, true, true, {}, {}, {}},
        {"CodeWinsOverLink",
         both,
         false,
         true,
         true,
         true,
         true,
         {},
         "551177",
         "github.com Code: 551177"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StoreHarness local;
        local.storage->writeAsOtherProcess(mailVault([&](VaultData& vault) {
            vault.settings.autoCopyNewEmailOtp = test.autoCopy;
            vault.settings.showNewOtpInMenuBar = test.flash;
            vault.settings.notifyOnNewEmailOtp = test.notify;
        }));
        // The service and its permission are set up before the store starts, so it never sees them
        // in another state.
        local.notifier->setAvailable(test.notifierAvailable);
        local.notifier->setGranted(test.granted);
        auto& store = local.start();

        store.announceNewEmail(test.record);
        EXPECT_EQ(local.clipboard->text(), test.copied);
        if (test.copied) {
            // The clipboard state remembers which record the text came from, by kind and id, and
            // not just the text.
            EXPECT_EQ(store.clipboard().copiedTarget(),
                      (CopyTarget{CopyTargetKind::emailCode, test.record.id}));
        }
        EXPECT_EQ(store.menuBarFlashText(), test.flashed);
        const auto posted = local.notifier->posted();
        // The expected title also tells whether a notification is due at all. The assertion stops
        // the test before posted[0] could be read from an empty list.
        ASSERT_EQ(posted.size(), test.title ? 1u : 0u);
        if (test.title) {
            EXPECT_EQ(posted[0].title, *test.title);
            EXPECT_EQ(posted[0].body, "Sign in to GitHub");
        }
        // Without a service nobody is asked.
        EXPECT_EQ(local.notifier->authorizationRequests(),
                  test.notify && test.notifierAvailable ? 1 : 0);
    }
}

// A locked store must not reveal a code outside its window. It still posts a notification, but the
// title tells just the kind of mail and the sender's domain.
TEST_F(AppStoreMailTest, WhileLockedANewCodeOnlyNamesItsSender) {
    struct Case {
        const char* name;
        EmailOtpRecord record;
        std::string title;
    };
    const Date now = harness.time->now();
    const Case cases[] = {
        {"code", mailRecord("work:1", now, "482913"), "New verification code from github.com"},
        {"link", mailRecord("work:2", now, std::nullopt, "https://github.com/login/x"),
         "New sign-in link from github.com"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StoreHarness local;
        local.storage->writeAsOtherProcess(mailVault([&](VaultData& vault) {
            // Makes the store start locked. The three announcement settings are switched on as
            // well, so that the lock alone can explain a missing copy or flash.
            vault.settings.requireTouchID = true;
            vault.settings.autoCopyNewEmailOtp = true;
            vault.settings.showNewOtpInMenuBar = true;
            vault.settings.notifyOnNewEmailOtp = true;
        }));
        auto& store = local.start();
        // The rest proves nothing unless the store really is locked, so stop here if it is not.
        ASSERT_TRUE(store.isLocked());

        store.announceNewEmail(test.record);
        EXPECT_FALSE(local.clipboard->text().has_value());
        EXPECT_EQ(store.menuBarFlashText(), std::nullopt) << "the tray tooltip shows no code";
        const auto posted = local.notifier->posted();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].title, test.title);
        EXPECT_EQ(posted[0].body, "") << "the mail's text may hold the code";
    }
}

// The first flash starts at 0 s and would end at 25 s; the second starts at 10 s and has to last
// until 35 s.
TEST_F(AppStoreMailTest, ANewerFlashReplacesTheOlderForItsOwnFullTime) {
    // Runs after mailVault has set English, so the notification titles come out in Chinese.
    auto& store = startWith([](VaultData& vault) { vault.settings.language = AppLanguage::zh; });
    store.announceNewEmail(mailRecord("work:1", start, "111111"));
    harness.advance(10s);
    store.announceNewEmail(mailRecord("work:2", start, "222222"));
    EXPECT_EQ(store.menuBarFlashText(), "222222");
    // Now at 25 s, when the first flash would have ended. If its timer were still alive, it would
    // clear the second code here.
    harness.advance(15s);
    EXPECT_EQ(store.menuBarFlashText(), "222222");
    harness.advance(10s);
    EXPECT_EQ(store.menuBarFlashText(), std::nullopt);
    const auto posted = harness.notifier->posted();
    ASSERT_EQ(posted.size(), 2u);
    // Replacing a flash does not hold back a notification: both were posted, and this is the
    // second.
    EXPECT_EQ(posted[1].title, "github.com 验证码：222222");
}

// The record is used at 0 s and again at 20 s, so it has to go at 50 s and not at 30 s. The other
// record is never used and stays.
TEST_F(AppStoreMailTest, UsedRecordsGoThirtySecondsAfterTheLastUse) {
    auto& store = startWith([this](VaultData& vault) {
        // Without polling, no sync can touch the records in the 50 s that the test covers. The
        // passes still prune.
        vault.settings.mailPollIntervalMinutes = 0;
        vault.emails = {mailRecord("work:1", start, "111111"), mailRecord("work:2", start, "2")};
    });
    store.markEmailUsed("work:1");
    EXPECT_EQ(store.vault().emails[0].usedAt, start);
    harness.advance(20s);
    // Marking a record used reaches the disk as well, so other processes can see it.
    EXPECT_EQ(harness.storage->readAsOtherProcess().emails[0].usedAt.has_value(), true);
    // Used again: the grace starts again.
    store.markEmailUsed("work:1");
    // Reaches 49.999 s. The pass at 30 s has pruned by then, but with the last use at 20 s it had
    // to leave the record.
    harness.advance(29'999ms);
    EXPECT_EQ(ids(store.vault().emails), (std::vector<std::string>{"work:1", "work:2"}));
    harness.advance(1ms);
    EXPECT_EQ(ids(store.vault().emails), std::vector<std::string>{"work:2"});
    // The record leaves memory at once, while the file follows with the delayed save, so give that
    // time to run.
    harness.advance(100ms);
    EXPECT_EQ(ids(harness.storage->readAsOtherProcess().emails),
              std::vector<std::string>{"work:2"});
    EXPECT_TRUE(store.emailCleanupIds().empty());

    // An id that is not in the vault must not leave a cleanup behind.
    store.markEmailUsed("unknown");
    EXPECT_TRUE(store.emailCleanupIds().empty());
}

TEST_F(AppStoreMailTest, CleanupDelaysAreWholeMillisecondsOfAtLeastOneTenth) {
    // Seconds are rounded to whole milliseconds and then raised to at least 100. So 0.1234 s gives
    // 123 ms, 0.04 s gives 40 and is raised to 100, a negative value also becomes 100, and 2.0005
    // s, being 2000.5 ms, rounds up to 2001.
    const struct {
        double seconds;
        std::chrono::milliseconds delay;
    } cases[] = {{0.04, 100ms}, {0.1234, 123ms}, {0.0005, 100ms}, {-3, 100ms}, {2.0005, 2001ms}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.seconds);
        StoreHarness local;
        local.storage->writeAsOtherProcess(mailVault([&](VaultData& vault) {
            vault.emails = {mailRecord("work:1", local.time->now(), "111111")};
        }));
        auto& store = local.start();
        // The record was never marked used: a scheduled cleanup removes it regardless.
        store.scheduleEmailCleanup("work:1", test.seconds);
        // Stops one millisecond short, so that the two checks together fix the delay exactly.
        local.advance(test.delay - 1ms);
        EXPECT_EQ(store.vault().emails.size(), 1u);
        local.advance(1ms);
        EXPECT_TRUE(store.vault().emails.empty());
    }
}

TEST_F(AppStoreMailTest, PruneDropsExpiredRecordsAndSchedulesUsedOnes) {
    auto& store = startWith();
    // Another process (the command-line tool) marks records used and adds
    // an old one; the next poll reloads.
    VaultData changed = harness.storage->readAsOtherProcess();
    // One record for each side of both limits. Used 25 s ago, it has 5 s of its 30 left; used 40 s
    // ago, it is overdue. Received 601 s ago, it is past the 600 s limit; at 599 s it is not yet.
    auto usedRecently = mailRecord("work:1", start, "111111");
    usedRecently.usedAt = start - 25s;
    auto usedLongAgo = mailRecord("work:2", start, "222222");
    usedLongAgo.usedAt = start - 40s;
    const auto old = mailRecord("work:3", start - 601s, "333333");
    const auto fresh = mailRecord("work:4", start - 599s, "444444");
    changed.emails = {usedRecently, usedLongAgo, old, fresh};
    harness.storage->writeAsOtherProcess(changed);
    // Reloads directly instead of waiting for a pass, so the clock stays at the start and the ages
    // above hold exactly.
    store.reloadFromDisk();
    harness.settle();
    EXPECT_EQ(ids(store.vault().emails), (std::vector<std::string>{"work:1", "work:4"}));
    // The record that was used recently gets a cleanup for its remaining time, although its use
    // was marked by another process.
    EXPECT_EQ(store.emailCleanupIds(), IdSet{"work:1"});
    harness.advance(100ms);
    EXPECT_EQ(ids(harness.storage->readAsOtherProcess().emails),
              (std::vector<std::string>{"work:1", "work:4"}));

    // Together with the 100 ms above this makes 4.9 s; the next step reaches the 5 s that were
    // left.
    harness.advance(4'800ms);
    EXPECT_EQ(store.vault().emails.size(), 2u);
    harness.advance(100ms);
    // The remaining record is 604 s old by now, yet it stays: age is checked when the store
    // prunes, not by a timer per record.
    EXPECT_EQ(ids(store.vault().emails), std::vector<std::string>{"work:4"});
    // Opening the panel prunes too.
    harness.advance(1s);
    // Still well before the first pass at 30 s, so nothing but the opening of the panel can have
    // pruned the record.
    store.setPanelVisible(true);
    EXPECT_TRUE(store.vault().emails.empty());
}

// Marks a record used while a sync is writing the vault. The reload that follows must lose neither
// the record nor its cleanup.
TEST_F(AppStoreMailTest, ARecordUsedDuringASyncStillGoesOnTime) {
    auto& store = startWith(
        [this](VaultData& vault) { vault.emails = {mailRecord("work:1", start, "111111")}; });
    // The core rewrites the record list from disk, without the use.
    syncFinds({}, {mailRecord("work:2", start, "222222")});
    // Has to be closed before the sync starts, or the sync could be over before the record is
    // marked.
    harness.mailSync->gate().close();
    store.syncMail(true, false);
    ASSERT_TRUE(harness.mailSync->gate().waitForArrival());
    store.markEmailUsed("work:1");
    harness.mailSync->gate().open();
    finishSync(store);
    EXPECT_EQ(ids(store.vault().emails), (std::vector<std::string>{"work:2", "work:1"}));
    // The use was marked at the start, as the clock has not moved since, so its 30 s end here. At
    // that age the record cannot have expired, so its cleanup must have removed it.
    harness.advance(30s);
    EXPECT_EQ(ids(store.vault().emails), std::vector<std::string>{"work:2"});
}

// Two records have a cleanup pending. Deleting one must cancel its own cleanup and leave the
// other, and clearing the cache must cancel what remains.
TEST_F(AppStoreMailTest, DeletingAndClearingCancelTheCleanups) {
    auto& store = startWith([this](VaultData& vault) {
        // WebDAV sync is fully configured so that the later checks mean something: with it off, no
        // automatic sync would be waiting anyway.
        vault.syncConfig.enabled = true;
        vault.syncConfig.url = "https://dav.example/vault.bin";
        vault.syncConfig.passphrase = "correct horse";
        vault.emails = {mailRecord("work:1", start, "1"), mailRecord("work:2", start, "2"),
                        mailRecord("work:3", start, "3")};
    });
    store.markEmailUsed("work:1");
    store.markEmailUsed("work:2");
    store.deleteEmail("work:1");
    EXPECT_EQ(ids(store.vault().emails), (std::vector<std::string>{"work:2", "work:3"}));
    EXPECT_EQ(store.emailCleanupIds(), IdSet{"work:2"});
    // Mail records never start a WebDAV sync.
    EXPECT_FALSE(store.isWebDavAutoSyncWaiting());
    harness.advance(100ms);
    EXPECT_EQ(ids(harness.storage->readAsOtherProcess().emails),
              (std::vector<std::string>{"work:2", "work:3"}));

    store.clearMailCache();
    EXPECT_TRUE(store.vault().emails.empty());
    EXPECT_TRUE(store.emailCleanupIds().empty());
    harness.advance(AppStore::saveDebounce);
    EXPECT_EQ(store.toastMessage(), "Mail cache cleared");
    // Clearing the cache removes the records but keeps the account they came from.
    EXPECT_EQ(store.vault().imapAccounts.size(), 1u);
    // Goes past 30 s, when the cancelled cleanups would have been due, and past a background pass.
    harness.advance(31s);
    EXPECT_TRUE(harness.storage->readAsOtherProcess().emails.empty());
    EXPECT_EQ(harness.webDavSync->syncCount(), 0);
}

// Asks for the same record twice while the first extraction is held at the gate, then checks that
// one ran and that its outcome became the toast.
TEST_F(AppStoreMailTest, ReextractionRunsOncePerRecordAndReportsItsFind) {
    struct Case {
        const char* name;
        std::function<EmailOtpRecord(const EmailOtpRecord&)> core;
        std::string toast;
    };
    // Builds the record as it looks after an AI extraction. An empty code and link stand for a
    // mail in which nothing was found.
    const auto withAI = [](EmailOtpRecord record, std::string code, std::string link) {
        AIEmailExtraction extraction;
        extraction.isVerification = !code.empty() || !link.empty();
        extraction.issuer = "GitHub";
        extraction.otpCode = std::move(code);
        extraction.magicLink = std::move(link);
        record.aiExtraction = extraction;
        // Without this, the record would keep its regex code 111111, and the case that finds
        // nothing would still have a code to show.
        record.regexOtpCode.reset();
        return record;
    };
    const Case cases[] = {
        {"Code", [&](const auto& record) { return withAI(record, "777888", ""); },
         "Extracted GitHub · 777888"},
        {"Link",
         [&](const auto& record) { return withAI(record, "", "https://github.com/login/z"); },
         "Extracted GitHub link"},
        {"Nothing", [&](const auto& record) { return withAI(record, "", ""); },
         "No verification code found"},
        {"Failure",
         [](const EmailOtpRecord&) -> EmailOtpRecord {
             // Thrown before the script below changes the vault, so a failure leaves the record as
             // it was. The toast shows the message in English, the language of the vault.
             throw GenericError("Tovrin", 404, "未找到该邮件记录");
         },
         "Mail record not found"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StoreHarness local;
        const auto record = mailRecord("work:1", local.time->now(), "111111");
        local.storage->writeAsOtherProcess(
            mailVault([&](VaultData& vault) { vault.emails = {record}; }));
        local.mailSync->setReextractScript([&](std::string_view id, VaultRepository& repository) {
            EXPECT_EQ(id, "work:1");
            const EmailOtpRecord updated = test.core(record);
            repository.mutate([&](VaultData& vault) { vault.emails = {updated}; });
            return updated;
        });
        local.mailSync->gate().close();
        auto& store = local.start();

        store.reextractEmailWithAI(record);
        // The id is entered as soon as the request is made, before the extraction has reached the
        // gate. That is what lets the second request be recognised as a repeat.
        EXPECT_EQ(store.aiExtractingIds(), IdSet{"work:1"});
        ASSERT_TRUE(local.mailSync->gate().waitForArrival());
        store.reextractEmailWithAI(record);
        local.mailSync->gate().open();
        // The id has to be taken out after a failure too, or that case would time out here and the
        // record could not be tried again.
        ASSERT_TRUE(local.waitUntil([&] { return store.aiExtractingIds().empty(); }));
        EXPECT_EQ(local.mailSync->reextractCount(), 1);
        EXPECT_EQ(store.toastMessage(), test.toast);
    }
}

} // namespace
} // namespace tovrin
