#include "core/mail/EmailFilterEvaluator.hpp"

#include <chrono>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using Ids = std::set<std::string>;

EmailFilterRule rule(std::string id, EmailFilterField field, std::string pattern,
                     bool enabled = true) {
    return EmailFilterRule{
        .id = std::move(id), .field = field, .pattern = std::move(pattern), .enabled = enabled};
}

EmailFilterConfig filter(bool enabled, bool otpOnly, EmailFilterMode mode,
                         std::vector<EmailFilterRule> rules) {
    return EmailFilterConfig{
        .enabled = enabled, .otpOnly = otpOnly, .mode = mode, .rules = std::move(rules)};
}

struct Mail {
    std::string from = "GitHub <noreply@GITHUB.com>";
    std::string to = "me@example.org";
    std::string subject = "Your sign-in code";
    std::string body = "Use 482910 to sign in.";
    bool isVerification = true;
};

EmailFilterEvaluation evaluate(const EmailFilterConfig& config, const Mail& mail) {
    return EmailFilterEvaluator::evaluate(config, mail.from, mail.to, mail.subject, mail.body,
                                          mail.isVerification);
}

constexpr auto allow = EmailFilterMode::allow;
constexpr auto deny = EmailFilterMode::deny;
constexpr auto from = EmailFilterField::from;
constexpr auto to = EmailFilterField::to;
constexpr auto subject = EmailFilterField::subject;
constexpr auto body = EmailFilterField::body;

TEST(EmailFilterEvaluatorTest, DecidesByModeRulesAndVerification) {
    const Mail github;
    const Mail newsletter{.from = "Shop <news@shop.example>",
                          .subject = "Big sale",
                          .body = "Everything must go",
                          .isVerification = false};
    const Mail otherSender{.from = "Bank <alerts@bank.example>"};
    const std::string longBody =
        std::string(5000, 'x') + " token ABC-123 " + std::string(5000, 'y');
    const Mail longMail{.body = longBody};

    struct Case {
        const char* name;
        EmailFilterConfig config;
        Mail mail;
        EmailFilterEvaluation expected;
    };
    const Case cases[] = {
        {"disabled filter with otpOnly refuses a non-verification mail",
         filter(false, true, allow, {rule("r1", from, "shop")}),
         newsletter,
         {false, {"r1"}, {}}},
        {"disabled filter with otpOnly accepts a verification mail whatever the rules",
         filter(false, true, deny, {rule("r1", from, "github")}),
         github,
         {true, {"r1"}, {}}},
        {"disabled filter without otpOnly accepts everything",
         filter(false, false, allow, {}),
         newsletter,
         {true, {}, {}}},
        {"allow: a lower-case word matches the sender in capitals",
         filter(true, true, allow, {rule("r1", from, "github")}),
         github,
         {true, {"r1"}, {}}},
        {"allow: another sender is refused",
         filter(true, true, allow, {rule("r1", from, "github")}),
         otherSender,
         {false, {}, {}}},
        {"allow: a match does not lift the verification test",
         filter(true, true, allow, {rule("r1", from, "shop")}),
         newsletter,
         {false, {"r1"}, {}}},
        {"allow without otpOnly: a matching newsletter passes",
         filter(true, false, allow, {rule("r1", subject, "SALE")}),
         newsletter,
         {true, {"r1"}, {}}},
        {"deny: the matching mail is refused",
         filter(true, true, deny, {rule("r1", from, "github")}),
         github,
         {false, {"r1"}, {}}},
        {"deny: no match does not lift the verification test",
         filter(true, true, deny, {rule("r1", from, "github")}), newsletter, {false, {}, {}}},
        {"deny: another sender is accepted",
         filter(true, true, deny, {rule("r1", from, "github")}),
         otherSender,
         {true, {}, {}}},
        {"each rule reads its own field",
         filter(true, true, allow,
                {rule("to", to, "^me@"), rule("subject", subject, "sign-in"),
                 rule("body", body, "482910"), rule("from-misses", from, "example\\.org")}),
         github,
         {true, {"to", "subject", "body"}, {}}},
        {"disabled rules and blank patterns are not active",
         filter(true, false, allow,
                {rule("off", from, "nomatch", false), rule("blank", from, " \n\t "),
                 rule("empty", from, "")}),
         newsletter,
         {true, {}, {}}},
        {"a pattern is trimmed before compiling",
         filter(true, true, allow, {rule("r1", from, "  ^GitHub <  \n")}),
         github,
         {true, {"r1"}, {}}},
        {"allow: an invalid pattern is listed, still active, and matches nothing",
         filter(true, true, allow, {rule("bad", from, "(")}),
         github,
         {false, {}, {"bad"}}},
        {"deny: an invalid pattern refuses nothing beyond the verification test",
         filter(true, true, deny, {rule("bad", from, "(")}),
         github,
         {true, {}, {"bad"}}},
        {"a disabled invalid rule is in neither set",
         filter(true, true, allow, {rule("bad", from, "(", false)}),
         github,
         {true, {}, {}}},
        {"disabled filter still lists matched and invalid rules",
         filter(false, false, allow, {rule("bad", subject, "[a-"), rule("ok", subject, "code")}),
         github,
         {true, {"ok"}, {"bad"}}},
        {"allow: one valid match beside an invalid rule accepts",
         filter(true, true, allow, {rule("bad", from, "("), rule("ok", body, "sign in")}),
         github,
         {true, {"ok"}, {"bad"}}},
        {"a body rule searches the middle of a long body",
         filter(true, true, allow, {rule("r1", body, "abc-\\d{3}")}),
         longMail,
         {true, {"r1"}, {}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(evaluate(test.config, test.mail), test.expected);
    }
}

TEST(EmailFilterEvaluatorTest, RunawayPatternIsStoppedAndCountsAsInvalid) {
    // Nested quantifiers over a long run of "a" that fails at its end
    // backtrack without end; the time limit must stop each of them.
    const Mail mail{.subject = std::string(64, 'a') + "!", .isVerification = true};
    const EmailFilterRule runaway = rule("runaway", subject, "^(a+)+$");
    struct Case {
        const char* name;
        EmailFilterConfig config;
        EmailFilterEvaluation expected;
    };
    const Case cases[] = {
        {"allow: the runaway rule matches nothing",
         filter(true, true, allow, {runaway, rule("other", body, "sign in")}),
         {true, {"other"}, {"runaway"}}},
        {"deny: the runaway rule refuses nothing",
         filter(true, true, deny, {runaway}),
         {true, {}, {"runaway"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(evaluate(test.config, mail), test.expected);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }
}

} // namespace
} // namespace tovrin
