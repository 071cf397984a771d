/*
 * Checks the JSON form of the mail filter settings and their rules. Absent and null keys take
 * defaults at the top level, and rules fill in their own missing fields, including a newly made
 * id. Unknown enum texts and values of the wrong kind fail with the path of the offending field.
 */
#include "core/model/EmailFilterConfig.hpp"

#include "support/DecodingExpectations.hpp"
#include "support/ItemIdChecks.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::isNewItemId;

TEST(EmailFilterConfigTest, EmptyObjectsAndNullsDecodeToTheDefaults) {
    // In order: enabled, otpOnly, mode, rules. The filter is off by default, but otpOnly is on.
    const EmailFilterConfig expected{false, true, EmailFilterMode::allow, {}};
    EXPECT_EQ(EmailFilterConfig{}, expected);
    EXPECT_EQ(json::decodeDocument<EmailFilterConfig>("{}"), expected);
    EXPECT_EQ(json::decodeDocument<EmailFilterConfig>(R"({"rules":null,"mode":null})"), expected);
}

TEST(EmailFilterConfigTest, RulesWithoutAnIdGetANewOneOnEveryRead) {
    // The first two rules are identical and have no id, so their ids can differ only because each
    // one gets its own.
    const EmailFilterConfig config = json::decodeDocument<EmailFilterConfig>(
        R"({"enabled":true,"mode":"deny","rules":[{"pattern":"(?i)code"},{"pattern":"(?i)code"},)"
        R"({"id":"r1","field":"from","pattern":"[","enabled":false}]})");
    // Fatal, because the checks below index into the rules.
    ASSERT_EQ(config.rules.size(), 3u);
    EXPECT_TRUE(isNewItemId(config.rules[0].id)) << config.rules[0].id;
    EXPECT_NE(config.rules[0].id, config.rules[1].id);
    EXPECT_EQ(config.rules[0].field, EmailFilterField::subject);
    EXPECT_TRUE(config.rules[0].enabled);
    // An invalid pattern is kept; the evaluator reports it.
    EXPECT_EQ(config.rules[2], (EmailFilterRule{"r1", EmailFilterField::from, "[", false}));
    EXPECT_EQ(config.mode, EmailFilterMode::deny);
    // Once made, the new ids are written out with the rules, so reading the encoded text gives the
    // same ids instead of fresh ones.
    EXPECT_EQ(json::decodeDocument<EmailFilterConfig>(json::encodeDocument(config)), config);
    EXPECT_TRUE(isNewItemId(json::decodeDocument<EmailFilterRule>("{}").id));
}

TEST(EmailFilterConfigTest, EncodingWritesEveryFieldWithRawValues) {
    const EmailFilterConfig config{
        true, false, EmailFilterMode::deny, {{"r1", EmailFilterField::body, "a/b", true}}};
    // The encoder writes a slash as \/, which JSON allows; the pattern in memory is still "a/b".
    EXPECT_EQ(json::encodeDocument(config),
              R"({"enabled":true,"mode":"deny","otpOnly":false,)"
              R"("rules":[{"enabled":true,"field":"body","id":"r1","pattern":"a\/b"}]})");
}

TEST(EmailFilterConfigTest, UnknownRawValuesAndWrongTypesFail) {
    using json::DecodingErrorKind;
    // Paths count rules from 0, so the second rule is rules[1]. Null is accepted in place of the
    // whole list, but not as an element of it.
    const testing::DecodingFailureCase cases[] = {
        {"field of no case", R"({"rules":[{"field":"cc"}]})", DecodingErrorKind::dataCorrupted,
         "rules[0].field"},
        {"field in the wrong case", R"({"rules":[{"field":"Subject"}]})",
         DecodingErrorKind::dataCorrupted, "rules[0].field"},
        {"mode of no case", R"({"mode":"block"})", DecodingErrorKind::dataCorrupted, "mode"},
        {"truth value as text in the second rule", R"({"rules":[{},{"enabled":"yes"}]})",
         DecodingErrorKind::typeMismatch, "rules[1].enabled"},
        {"rules as an object", R"({"rules":{}})", DecodingErrorKind::typeMismatch, "rules"},
        {"null rule", R"({"rules":[null]})", DecodingErrorKind::valueNotFound, "rules[0]"},
        {"truth value as number", R"({"otpOnly":0})", DecodingErrorKind::typeMismatch, "otpOnly"},
    };
    testing::expectDecodingFailures<EmailFilterConfig>(cases);
}

} // namespace
} // namespace tovrin
