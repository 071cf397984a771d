/*
 * Feeds canned model replies to AIExtractor and compares the outcome with tables of expected
 * values, without a network. The first test fixes how the JSON is cut out of a reply. The filter
 * tests build on it: a reply that decodes becomes a configuration with a summary, and one that
 * does not raises an error carrying the cut-out text. The last test fixes the wording of the
 * errors. Adding a table row is enough to cover a new reply.
 */
#include "core/ai/AIExtractor.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

// The rows also fix an order of steps. Closed think blocks have to go before braces are searched,
// or the brace of "{maybe}" would count as the start of the object. After that the text runs from
// the first opening brace to the last closing one, which is why an unclosed "<think>" still
// vanishes when it stands before the object. Where that range does not exist, as in "} nothing
// here {", the trimmed text comes back whole.
TEST(AIReplyParsingTest, CleanJSONTextFindsTheObjectInsideAReply) {
    struct Case {
        const char* name;
        std::string reply;
        std::string expected;
    };
    const Case cases[] = {
        {"a clean object stays as it is", R"({"a":1})", R"({"a":1})"},
        {"white space around is trimmed", " \n {\"a\":1}\n\t", R"({"a":1})"},
        {"a think block before the object is removed",
         "<think>the code is {maybe} 123</think>\n{\"a\":1}", R"({"a":1})"},
        {"think blocks in any case, across lines, and more than one",
         "<THINK>first\n{x}</Think>{\"a\":1}<think>second}</think>", R"({"a":1})"},
        {"a json code fence with a think block before it",
         "<think>\nhmm\n</think>\n```json\n{\"a\": \"b\"}\n```", R"({"a": "b"})"},
        {"a fence without a language word", "```\n{\"a\":2}\n```", R"({"a":2})"},
        {"prose around the object is cut off",
         "Sure! Here it is: {\"a\":{\"b\":1}} Hope that helps.", R"({"a":{"b":1}})"},
        {"a fence that does not close keeps its content", "```JSON {\"a\":3}", R"({"a":3})"},
        {"an unclosed think block is left in place", "<think>{\"a\":1}", R"({"a":1})"},
        {"a last brace before the first is passed on unchanged", "} nothing here {",
         "} nothing here {"},
        {"no braces at all", "```text\nno json\n```", "no json"},
        {"only a fence", "```", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(AIExtractor::cleanJSONText(test.reply), test.expected);
    }
}

// Accepts the 8-4-4-4-12 form with lower-case hex digits. Capital letters are refused, and the
// version and variant digits are not looked at.
bool isItemId(const std::string& id) {
    if (id.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // At the four hyphen positions anything but '-' fails; at the others anything outside 0-9
        // and a-f fails. The size check above keeps both kinds of index in range.
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Fixes the fallbacks for keys a reply leaves out: enabled becomes true, while otpOnly and mode
// keep the values passed in. For example, {"mode":"sometimes"} with deny as the current mode stays
// deny, since the word is not a known mode. Modes and field words match in any case and with
// spaces around them.
TEST(AIReplyParsingTest, FilterReplyBecomesAConfiguration) {
    // Has no id, because the replies contain none; the loop below can check only the form of the
    // id each rule gets.
    struct ExpectedRule {
        EmailFilterField field;
        std::string pattern;
        bool enabled;
    };
    // The two current values are arguments of parseFilterReply; the members after them are the
    // expected result.
    struct Case {
        const char* name;
        std::string reply;
        bool currentOtpOnly;
        EmailFilterMode currentMode;
        bool enabled;
        bool otpOnly;
        EmailFilterMode mode;
        // Rules are expected in the order of the reply, without those whose pattern is missing or
        // blank.
        std::vector<ExpectedRule> rules;
        // Either the reply's own summary, trimmed, or a generated one that states how many rules
        // were kept. In the row with three rules, two have no usable pattern, so the text says 1.
        std::string summary;
    };
    using enum EmailFilterField;
    const auto allow = EmailFilterMode::allow;
    const auto deny = EmailFilterMode::deny;
    const Case cases[] = {
        {"a full reply in a fence",
         "```json\n{\"enabled\":true,\"otp_only\":false,\"mode\":\"deny\",\"rules\":[{\"field\":"
         "\"from\",\"pattern\":\"shop\\\\.example\",\"enabled\":true}],\"summary\":\" 屏蔽商店 "
         "\"}\n```",
         true,
         allow,
         true,
         false,
         deny,
         {{from, "shop\\.example", true}},
         "屏蔽商店"},
        {"mode Block in capitals gives deny",
         R"({"mode":" Block "})",
         true,
         allow,
         true,
         true,
         deny,
         {},
         "已生成 0 条规则"},
        {"mode whitelist gives allow",
         R"({"mode":"WHITELIST"})",
         false,
         deny,
         true,
         false,
         allow,
         {},
         "已生成 0 条规则"},
        {"another mode word keeps the current mode",
         R"({"mode":"sometimes"})",
         true,
         deny,
         true,
         true,
         deny,
         {},
         "已生成 0 条规则"},
        {"field words map to fields; unknown or missing gives subject",
         R"({"rules":[{"field":" Sender ","pattern":"a"},{"field":"recipient","pattern":"b"},
             {"field":"Content","pattern":"c"},{"field":"text","pattern":"d"},
             {"field":"cc","pattern":"e"},{"pattern":"f","enabled":false}]})",
         true,
         allow,
         true,
         true,
         allow,
         {{from, "a", true},
          {to, "b", true},
          {body, "c", true},
          {body, "d", true},
          {subject, "e", true},
          {subject, "f", false}},
         "已生成 6 条规则"},
        {"rules without a pattern are dropped and the summary counts what is kept",
         R"({"rules":[{"field":"from","pattern":"  "},{"field":"to"},{"pattern":" x|y "}],
             "summary":"  "})",
         true,
         allow,
         true,
         true,
         allow,
         {{subject, "x|y", true}},
         "已生成 1 条规则"},
        {"a pattern that does not compile is kept; the filter reports it",
         R"({"rules":[{"field":"body","pattern":"(unclosed"}]})",
         true,
         allow,
         true,
         true,
         allow,
         {{body, "(unclosed", true}},
         "已生成 1 条规则"},
        {"every rule dropped and no summary",
         R"({"rules":[{"pattern":""}]})",
         true,
         allow,
         true,
         true,
         allow,
         {},
         "已生成 0 条规则"},
        {"enabled false is kept; otp_only wins over otpOnly",
         R"({"enabled":false,"otp_only":true,"otpOnly":false})",
         false,
         allow,
         false,
         true,
         allow,
         {},
         "已生成 0 条规则"},
        {"otpOnly is read when otp_only is missing",
         R"({"otpOnly":false,"otp_only":null})",
         true,
         allow,
         true,
         false,
         allow,
         {},
         "已生成 0 条规则"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto generated =
            AIExtractor::parseFilterReply(test.reply, test.currentOtpOnly, test.currentMode);
        EXPECT_EQ(generated.config.enabled, test.enabled);
        EXPECT_EQ(generated.config.otpOnly, test.otpOnly);
        EXPECT_EQ(generated.config.mode, test.mode);
        EXPECT_EQ(generated.summary, test.summary);
        // Ends the test on a mismatch, so the loop below cannot index past the end of the shorter
        // list.
        ASSERT_EQ(generated.config.rules.size(), test.rules.size());
        for (std::size_t i = 0; i < test.rules.size(); ++i) {
            const EmailFilterRule& rule = generated.config.rules[i];
            EXPECT_EQ(rule.field, test.rules[i].field);
            EXPECT_EQ(rule.pattern, test.rules[i].pattern);
            EXPECT_EQ(rule.enabled, test.rules[i].enabled);
            EXPECT_TRUE(isItemId(rule.id)) << rule.id;
        }
    }
}

// Covers text that is not JSON at all as well as valid JSON of the wrong shape: a string for a
// flag, an object for the rule list, null for a rule, a number for a pattern, and an array at the
// top. A wrong type is thus an error, unlike an unknown mode or field word, which falls back.
TEST(AIReplyParsingTest, FilterReplyThatDoesNotDecodeCarriesTheCleanedText) {
    const std::string cases[] = {
        "<think>x</think>```json\n{\"rules\": [oops]}\n```",
        R"({"enabled":"yes"})",
        R"({"rules":{"pattern":"a"}})",
        R"({"rules":[null]})",
        R"({"rules":[{"pattern":5}]})",
        "} reversed {",
        "[1, 2]",
    };
    for (const std::string& reply : cases) {
        SCOPED_TRACE(reply);
        try {
            AIExtractor::parseFilterReply(reply, true, EmailFilterMode::allow);
            // Reached only when no exception came. It records a failure without leaving the loop,
            // so the remaining replies are still tried.
            ADD_FAILURE() << "decoded";
        } catch (const AIExtractorError& error) {
            EXPECT_EQ(error.kind(), AIExtractorError::Kind::invalidJSON);
            // For the first reply this is {"rules": [oops]}, with the think block and the fence
            // gone.
            EXPECT_EQ(error.text(), AIExtractor::cleanJSONText(reply));
            // Holds in full because these replies are short; the next test shows that a long text
            // is cut.
            EXPECT_EQ(error.description(), "AI 返回的 JSON 无法解析：" + error.text());
        }
    }
}

// The long row pins the limit at 160 characters rather than bytes: three Chinese characters and
// 157 of the 200 x's remain. Those three take nine bytes in UTF-8, so a limit in bytes would keep
// fewer x's and might split a character.
TEST(AIReplyParsingTest, ErrorDescriptions) {
    const std::string longText(200, 'x');
    struct Case {
        AIExtractorError error;
        std::string expected;
    };
    const Case cases[] = {
        {AIExtractorError::httpError(401, "bad key"), "AI 接口请求失败 (HTTP 401)：bad key"},
        {AIExtractorError::invalidJSON("验证码" + longText),
         "AI 返回的 JSON 无法解析：验证码" + std::string(157, 'x')},
        {AIExtractorError::notConfigured(),
         "未配置 AI 接口（请在设置或 CLI 中配置 Base URL、Model 与 API Key）"},
        {AIExtractorError::invalidURL(), "AI 接口地址格式无效"},
        {AIExtractorError::emptyResponse(), "AI 未返回内容"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.error.description(), test.expected);
        // what() has to give the same text as description(), so code that catches only
        // std::exception reports the same message.
        EXPECT_STREQ(test.error.what(), test.expected.c_str());
    }
}

} // namespace
} // namespace tovrin
