#include "core/model/EmailFilterConfig.hpp"

#include "support/DecodingExpectations.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

bool isLowerCaseUuid(const std::string& id) {
    if (id.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = id[i];
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

TEST(EmailFilterConfigTest, EmptyObjectsAndNullsDecodeToTheDefaults) {
    const EmailFilterConfig expected{false, true, EmailFilterMode::allow, {}};
    EXPECT_EQ(EmailFilterConfig{}, expected);
    EXPECT_EQ(json::decodeDocument<EmailFilterConfig>("{}"), expected);
    EXPECT_EQ(json::decodeDocument<EmailFilterConfig>(R"({"rules":null,"mode":null})"), expected);
}

TEST(EmailFilterConfigTest, RulesWithoutAnIdGetANewOneOnEveryRead) {
    const EmailFilterConfig config = json::decodeDocument<EmailFilterConfig>(
        R"({"enabled":true,"mode":"deny","rules":[{"pattern":"(?i)code"},{"pattern":"(?i)code"},)"
        R"({"id":"r1","field":"from","pattern":"[","enabled":false}]})");
    ASSERT_EQ(config.rules.size(), 3u);
    EXPECT_TRUE(isLowerCaseUuid(config.rules[0].id)) << config.rules[0].id;
    EXPECT_NE(config.rules[0].id, config.rules[1].id);
    EXPECT_EQ(config.rules[0].field, EmailFilterField::subject);
    EXPECT_TRUE(config.rules[0].enabled);
    // An invalid pattern is kept; the evaluator reports it.
    EXPECT_EQ(config.rules[2], (EmailFilterRule{"r1", EmailFilterField::from, "[", false}));
    EXPECT_EQ(config.mode, EmailFilterMode::deny);
    EXPECT_EQ(json::decodeDocument<EmailFilterConfig>(json::encodeDocument(config)), config);
    EXPECT_TRUE(isLowerCaseUuid(json::decodeDocument<EmailFilterRule>("{}").id));
}

TEST(EmailFilterConfigTest, EncodingWritesEveryFieldWithRawValues) {
    const EmailFilterConfig config{
        true, false, EmailFilterMode::deny, {{"r1", EmailFilterField::body, "a/b", true}}};
    EXPECT_EQ(json::encodeDocument(config),
              R"({"enabled":true,"mode":"deny","otpOnly":false,)"
              R"("rules":[{"enabled":true,"field":"body","id":"r1","pattern":"a\/b"}]})");
}

TEST(EmailFilterConfigTest, UnknownRawValuesAndWrongTypesFail) {
    struct Case {
        const char* text;
        const char* path;
    };
    const Case cases[] = {
        {R"({"rules":[{"field":"cc"}]})", "rules[0].field"},
        {R"({"rules":[{"field":"Subject"}]})", "rules[0].field"},
        {R"({"mode":"block"})", "mode"},
        {R"({"rules":[{},{"enabled":"yes"}]})", "rules[1].enabled"},
        {R"({"rules":{}})", "rules"},
        {R"({"rules":[null]})", "rules[0]"},
        {R"({"otpOnly":0})", "otpOnly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(testing::decodingFailure<EmailFilterConfig>(c.text).path(), c.path);
    }
}

} // namespace
} // namespace tovrin
