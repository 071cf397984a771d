/*
 * Checks which stored mail records still count as active, which ones satisfy a wait, and what
 * re-extracting a single record writes. The first two tests run plain functions over records built
 * in memory, row by row from tables whose names SCOPED_TRACE prints on failure. The last two work
 * on the fixture's vault on disk, and the final one also needs a local endpoint that plays the AI
 * service.
 */
#include "core/base/CoreError.hpp"
#include "core/mail/MailSyncService.hpp"
#include "mailsync/MailSyncFixture.hpp"

#include <gtest/gtest.h>

namespace tovrin::testing {
namespace {

using namespace std::chrono_literals;
namespace Sync = MailSyncService;

TEST(MailRecordRulesTest, ActiveRecordsDropExpiredUsedAndRefusedOnes) {
    // A fixed instant keeps the ages exact, so the rows can sit right on the limits.
    const Date now = dateFromSeconds(1'800'000'000);
    struct Case {
        const char* name;
        Date receivedAt;
        std::optional<Date> usedAt;
        std::optional<std::string> code;
        bool active;
    };
    // The rows bracket the default limits: a used record stays for 30 s after its use, and a
    // record expires when its age reaches 600 s. The used rows are only 100 s old, so age cannot
    // be what drops the second of them.
    const Case cases[] = {
        {"fresh with a code", now - 10s, std::nullopt, "123456", true},
        {"used 29 s ago", now - 100s, now - 29s, "123456", true},
        {"used 31 s ago", now - 100s, now - 31s, "123456", false},
        {"received 599 s ago", now - 599s, std::nullopt, "123456", true},
        {"received 600 s ago", now - 600s, std::nullopt, "123456", false},
        {"nothing to offer under the default filter", now - 10s, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmailOtpRecord record = storedRecord("r", c.receivedAt);
        // storedRecord() fills in a code, so a row without one has to clear it here; the record
        // then offers neither code nor link.
        record.regexOtpCode = c.code;
        record.usedAt = c.usedAt;
        EXPECT_EQ(Sync::activeRecords({record}, EmailFilterConfig{}, now).size(),
                  c.active ? 1u : 0u);
    }

    // Without an age limit only the used grace counts.
    const EmailOtpRecord old = storedRecord("old", now - 100000s);
    // The 30 is the used grace in seconds and the 0 switches the age limit off. At 100000 s the
    // record is more than 27 hours old and would fail the default limit.
    EXPECT_EQ(Sync::activeRecords({old}, EmailFilterConfig{}, now, 30, 0).size(), 1u);

    // The order is kept and a deny rule refuses its sender.
    EmailFilterConfig deny{.enabled = true, .otpOnly = false, .mode = EmailFilterMode::deny};
    // The rule looks at the subject, and the capital pattern has to match "spam offer" in small
    // letters.
    deny.rules = {EmailFilterRule{
        .id = "r", .field = EmailFilterField::subject, .pattern = "SPAM", .enabled = true}};
    EmailOtpRecord spam = storedRecord("spam", now - 5s);
    spam.subject = "spam offer";
    const auto active = Sync::activeRecords(
        {storedRecord("b", now - 1s), spam, storedRecord("a", now - 2s)}, deny, now);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].id, "b");
    EXPECT_EQ(active[1].id, "a");
}

TEST(MailRecordRulesTest, WaitMatchesNeedlesAndTargets) {
    EmailOtpRecord codeOnly = storedRecord("c", systemNow());
    codeOnly.from = "GitHub <noreply@github.com>";
    codeOnly.senderDomain = "github.com";
    codeOnly.subject = "Sign-in attempt";
    codeOnly.accountEmail = "me@work.example";
    // A copy that differs only in what it offers, so the target rows turn on nothing else.
    EmailOtpRecord linkOnly = codeOnly;
    linkOnly.regexOtpCode.reset();
    linkOnly.regexMagicLink = "https://github.com/login/magic?t=abc";

    struct Case {
        const char* name;
        // A reference, so the records must outlive the table.
        const EmailOtpRecord& record;
        std::optional<std::string> from;
        std::optional<std::string> account;
        MailWaitTargetType target;
        bool matches;
    };
    // Needles are trimmed and compared without regard to case: "  GitHub.COM \n" finds github.com.
    // The sender needle also searches the subject, while the account needle does not, which is why
    // "sign-in" fails there although the subject holds it.
    const Case cases[] = {
        {"no needles", codeOnly, std::nullopt, std::nullopt, MailWaitTargetType::any, true},
        {"padded capital needle in the domain", codeOnly, "  GitHub.COM \n", std::nullopt,
         MailWaitTargetType::code, true},
        {"needle in the subject", codeOnly, "ATTEMPT", std::nullopt, MailWaitTargetType::any, true},
        {"blank needle imposes nothing", codeOnly, " \t ", " ", MailWaitTargetType::any, true},
        {"other sender", codeOnly, "gitlab", std::nullopt, MailWaitTargetType::any, false},
        {"account needle on the account", codeOnly, std::nullopt, "WORK.example",
         MailWaitTargetType::any, true},
        {"account needle never on the subject", codeOnly, std::nullopt, "sign-in",
         MailWaitTargetType::any, false},
        {"link wanted, code only", codeOnly, std::nullopt, std::nullopt, MailWaitTargetType::link,
         false},
        {"link wanted, link there", linkOnly, std::nullopt, std::nullopt, MailWaitTargetType::link,
         true},
        {"code wanted, link only", linkOnly, std::nullopt, std::nullopt, MailWaitTargetType::code,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sync::matchesWait(c.record, c.from, c.account, c.target), c.matches);
    }
    EXPECT_EQ(fromRawValue<MailWaitTargetType>("link"), MailWaitTargetType::link);
    // Raw values, unlike needles, are matched with their case.
    EXPECT_FALSE(fromRawValue<MailWaitTargetType>("Code"));
}

TEST_F(MailSyncTest, ReextractionOfAnUnknownRecordFailsWith404AndWritesNothing) {
    repository_.mutate([](VaultData& vault) { vault.emails = {storedRecord("a:1", systemNow())}; });
    // Read after the setup write, so an equal date at the end means that the failed call did not
    // write.
    const auto written = repository_.vaultModificationDate();
    try {
        Sync::reextractEmailWithAI("a:2", repository_);
        FAIL() << "an unknown record was re-extracted";
    } catch (const GenericError& error) {
        EXPECT_EQ(error.domain(), "Tovrin");
        EXPECT_EQ(error.code(), 404);
        EXPECT_EQ(error.description(), "未找到该邮件记录");
    }
    EXPECT_EQ(repository_.vaultModificationDate(), written);
}

TEST_F(MailSyncTest, ReextractionStoresTheResultAndKeepsAUseMarkedMeanwhile) {
    ExtractionStandIn ai(R"({"is_verification":true,"otp_code":"654321","issuer":"Example"})");
    EmailOtpRecord record = storedRecord("a:1", systemNow() - 20s);
    record.aiAttempted = true; // sent again all the same
    repository_.mutate([&](VaultData& vault) {
        vault.aiConfig = ai.config();
        vault.emails = {record};
    });
    // The vault keeps dates to the second.
    const Date usedAt = std::chrono::floor<std::chrono::seconds>(systemNow());
    // A second repository on the same directory plays another program.
    VaultRepository other(repository_.dataDirectory());
    // The endpoint runs the hook before it answers. The use is therefore marked after the request
    // went out and before its result can be stored, so writing back the record as first read would
    // lose the mark.
    ai.onRequest([&] { other.mutate([&](VaultData& vault) { vault.emails[0].usedAt = usedAt; }); });

    const EmailReextraction result = Sync::reextractEmailWithAI("a:1", repository_);
    const EmailOtpRecord& updated = result.record;
    ASSERT_TRUE(updated.aiExtraction.has_value());
    // The AI's code is preferred to the 246810 that storedRecord() put in as the regex code.
    EXPECT_EQ(updated.bestOtpCode(), "654321");
    EXPECT_EQ(ai.requestCount(), 1u);

    const VaultData vault = repository_.load();
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(vault.emails.size(), 1u);
    // What the answer says was written is what the file holds, the other
    // program's mark included.
    ASSERT_TRUE(result.writtenVault.has_value());
    ASSERT_EQ(result.writtenVault->emails.size(), 1u);
    const EmailOtpRecord& written = result.writtenVault->emails[0];
    ASSERT_TRUE(written.aiExtraction.has_value());
    EXPECT_EQ(written.aiExtraction->otpCode, "654321");
    EXPECT_TRUE(written.aiAttempted);
    EXPECT_EQ(written.usedAt, usedAt);
    ASSERT_TRUE(vault.emails[0].aiExtraction.has_value());
    EXPECT_EQ(vault.emails[0].aiExtraction->otpCode, "654321");
    EXPECT_EQ(vault.emails[0].aiExtraction->issuer, "Example");
    EXPECT_TRUE(vault.emails[0].aiAttempted);
    EXPECT_EQ(vault.emails[0].usedAt, usedAt);
}

} // namespace
} // namespace tovrin::testing
