/*
 * Runs AIExtractor against a local chat server and checks both what it sends and what it makes of
 * the answers. A test queues scripted replies first, because the call blocks until it is answered,
 * then calls extract, testConnection or generateFilterConfig. The result or the exception is
 * compared next, and the server's record shows which requests arrived. sent and checkBody turn
 * such a record into parts that can be compared, while makeConfig and extractSample supply the
 * common input.
 */
#include "core/ai/AIExtractor.hpp"

#include "ai/ChatStandIn.hpp"
#include "core/net/HttpClient.hpp"
#include "support/JsonTree.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace tovrin {
namespace {

using testing::ChatStandIn;
using RecordedRequest = testing::LocalHttpServer::Request;
using testing::ScriptedReply;
using Kind = AIExtractorError::Kind;

// Shared so that tests can look for it: it must appear in the Authorization header and must not
// appear in error texts or summaries.
const std::string apiKey = "sk-test-7Qw9eR2tY5uI8oP1";
// Handed to the extractor as its clock, so that extractedAt has a known value and whole results
// can be compared with one EXPECT_EQ.
const Date fixedNow = dateFromSeconds(1'790'000'000);

AIConfig makeConfig(std::string baseURL, std::string key = apiKey, std::int64_t timeout = 20) {
    AIConfig config;
    config.enabled = true;
    config.baseURL = std::move(baseURL);
    config.apiKey = std::move(key);
    // The space and the line break are part of the test: checkBody expects the bare name, so every
    // body it checks also shows that the model was trimmed.
    config.model = " gpt-4o-mini \n";
    config.autoExtractOnSync = true;
    // The default of 20 s is far more than a local reply needs. Only the time-out test passes
    // other values, 1 and 0.
    config.timeoutSeconds = timeout;
    return config;
}

// The parts of a recorded request the client controls.
struct SentRequest {
    std::string method;
    std::string target;
    // Empty when the header was not sent at all, which is what the connection test with a blank
    // key must show.
    std::optional<std::string> contentType;
    std::optional<std::string> authorization;
    nlohmann::json body;
};

SentRequest sent(const RecordedRequest& request) {
    // parse throws on a body that is not JSON, and that fails the calling test.
    return {request.method, request.target, request.header("Content-Type"),
            request.header("Authorization"), nlohmann::json::parse(request.body)};
}

// Checks the body's four keys and their JSON types, and gives the texts of
// the two messages.
std::pair<std::string, std::string> checkBody(const nlohmann::json& body, int maxTokens) {
    // With the four keys read below, a size of 4 leaves no room for a field nobody expects. ASSERT
    // macros cannot be used in a function that returns a value; at() takes their place by throwing
    // on a missing key or index.
    EXPECT_EQ(body.size(), 4u) << body.dump();
    EXPECT_EQ(body.at("model"), "gpt-4o-mini");
    // The type is checked apart from the value, because get<double>() would turn an integer 0 into
    // 0.0 and the next line would pass all the same.
    EXPECT_TRUE(body.at("temperature").is_number_float());
    EXPECT_EQ(body.at("temperature").get<double>(), 0.0);
    EXPECT_TRUE(body.at("max_tokens").is_number_integer());
    EXPECT_EQ(body.at("max_tokens").get<int>(), maxTokens);
    const auto& messages = body.at("messages");
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.at(0).size(), 2u);
    EXPECT_EQ(messages.at(0).at("role"), "system");
    EXPECT_EQ(messages.at(1).at("role"), "user");
    return {messages.at(0).at("content").get<std::string>(),
            messages.at(1).at("content").get<std::string>()};
}

// Gives one piece more than there are line breaks and keeps empty ones: "a\n\nb" gives "a", an
// empty line and "b", and a break at the very end adds an empty last line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // Without a further break, end is npos, and npos - start is still at least the length that
        // is left, so substr takes the whole rest.
        result.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return result;
        }
        start = end + 1;
    }
}

class AIExtractorTest : public ::testing::Test {
protected:
    // The cases expect codes other than the 482910 in this mail, since the result comes from the
    // scripted reply. The default stop token belongs to no stop source and so never asks for a
    // stop.
    AIEmailExtraction extractSample(const AIConfig& config, std::stop_token stop = {}) {
        return AIExtractor::extract("GitHub <noreply@github.com>", "github.com", "登录验证码",
                                    "Your code is 482910.", config, std::move(stop),
                                    [] { return fixedNow; });
    }

    // googletest builds a new fixture for every test, so the queue and the record start empty and
    // request counts hold for one test alone.
    ChatStandIn server;
};

TEST_F(AIExtractorTest, ExtractionSendsTheExtractorPromptAndReadsTheReply) {
    server.enqueue(ChatStandIn::completion(
        R"({"is_verification":true,"issuer":" GitHub ","otp_code":" 482 910 ","magic_link":null,)"
        R"("summary":"GitHub 登录验证码","expires_hint":""})"));
    // 3600 characters, each of several bytes; only the first 3500 go out.
    std::string body;
    // The last 100 characters differ from the rest, so a cut made too late shows up as a foreign
    // character. One counted in bytes would come far too early: at three bytes each, 3500 bytes
    // end inside the 1167th character.
    for (int i = 0; i < 3600; ++i) {
        body += i < 3500 ? "码" : "尾";
    }
    // Address and key are both padded, and the address ends in several slashes. The target and
    // Authorization checked below come out right only if all of that is removed; a line break must
    // not get into a header or a URL.
    const AIConfig config = makeConfig(" " + server.baseURL() + "///\n", "  " + apiKey + "\t");
    const AIEmailExtraction extraction =
        AIExtractor::extract("GitHub <noreply@github.com>", "github.com", "[GitHub] 登录验证码",
                             body, config, {}, [] { return fixedNow; });

    // Fields not named here must have their default values. The issuer loses its outer spaces, and
    // the code its inner one too: " 482 910 " becomes "482910".
    EXPECT_EQ(extraction, (AIEmailExtraction{.isVerification = true,
                                             .issuer = "GitHub",
                                             .otpCode = "482910",
                                             .summary = "GitHub 登录验证码",
                                             .extractedAt = fixedNow}));

    const auto requests = server.requests();
    // An ASSERT, because requests[0] is read next and must exist.
    ASSERT_EQ(requests.size(), 1u);
    const SentRequest request = sent(requests[0]);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/v1/chat/completions");
    EXPECT_EQ(request.contentType, "application/json");
    EXPECT_EQ(request.authorization, "Bearer " + apiKey);
    // The limit on the reply's length depends on the call: 280 here, 40 for the connection test
    // and 450 for filter generation.
    const auto [systemText, userText] = checkBody(request.body, 280);
    // substr counts bytes, hence the factor: 3500 characters of three bytes make 10500.
    EXPECT_EQ(userText, "From: GitHub <noreply@github.com>\nSenderDomain: github.com\nSubject: "
                        "[GitHub] 登录验证码\n\nBody:\n" +
                            body.substr(0, 3500 * std::string("码").size()));
    const auto systemLines = lines(systemText);
    // Counted in bytes, so the Chinese examples in the prompt weigh more than their number of
    // characters. An intended change to the prompt has to bring this number and the line count
    // along.
    EXPECT_EQ(systemText.size(), 1113u);
    // Must hold before the lines are indexed, the last of them being 16.
    ASSERT_EQ(systemLines.size(), 17u);
    EXPECT_EQ(systemLines[0], "You are a precise email verification-code & magic-link extractor.");
    EXPECT_EQ(systemLines[3], R"(  "is_verification": boolean,)");
    EXPECT_EQ(systemLines[8], R"(  "expires_hint": string or null)");
    EXPECT_EQ(systemLines[13], R"(- "otp_code": exact verification code without spaces )"
                               R"((e.g., "482910" or "A7K9P2"), or null if none.)");
    EXPECT_EQ(
        systemLines[16],
        R"(- "expires_hint": short expiry hint if mentioned (e.g., "10分钟内有效"), or null.)");
}

TEST_F(AIExtractorTest, ConnectionTestAndFilterGenerationSendTheirPrompts) {
    // The prompt asks for JSON, but a reply in any form proves the connection, so the text is
    // given back trimmed and unparsed.
    server.enqueue(ChatStandIn::completion("  connected, not JSON at all \n"));
    const std::string reply =
        AIExtractor::testConnection(makeConfig(server.baseURL() + "/chat/completions/", "  \t "));
    EXPECT_EQ(reply, "connected, not JSON at all");

    // The JSON has to be found behind a think block and inside a code fence. Its wording differs
    // from the program's own as well: "Whitelist" must be read as allow and "sender" as from.
    server.enqueue(ChatStandIn::completion(
        "<think>\nThe user wants GitHub only.\n</think>\n```json\n"
        R"({"enabled":true,"otp_only":true,"mode":"Whitelist","rules":[)"
        R"({"field":"sender","pattern":" github\\.com "}],"summary":"只保留 GitHub"})"
        "\n```"));
    // Set to the opposite of the reply in enabled, otp_only and mode, so a value carried over from
    // here instead of read from the reply fails below.
    EmailFilterConfig current;
    current.enabled = false;
    current.otpOnly = false;
    current.mode = EmailFilterMode::deny;
    current.rules = {
        EmailFilterRule{.id = "r1",
                        .field = EmailFilterField::from,
                        .pattern = "shop\\.example",
                        .enabled = true},
        EmailFilterRule{
            .id = "r2", .field = EmailFilterField::body, .pattern = " sale ", .enabled = false}};
    const auto generated = AIExtractor::generateFilterConfig("\n 只要 GitHub 的验证码邮件  ",
                                                             current, makeConfig(server.baseURL()));
    EXPECT_EQ(generated.summary, "只保留 GitHub");
    EXPECT_TRUE(generated.config.enabled);
    EXPECT_TRUE(generated.config.otpOnly);
    EXPECT_EQ(generated.config.mode, EmailFilterMode::allow);
    // One rule, not three: the reply's list replaces the two current ones instead of being added
    // to them.
    ASSERT_EQ(generated.config.rules.size(), 1u);
    EXPECT_EQ(generated.config.rules[0].field, EmailFilterField::from);
    EXPECT_EQ(generated.config.rules[0].pattern, "github\\.com");

    const auto requests = server.requests();
    // The record keeps the order of the calls, so the ping comes first and the generation second.
    ASSERT_EQ(requests.size(), 2u);

    // The connection test: an address that already ends in the endpoint's
    // path is not extended, and a blank key sends no Authorization.
    const SentRequest ping = sent(requests[0]);
    EXPECT_EQ(ping.target, "/v1/chat/completions");
    EXPECT_EQ(ping.contentType, "application/json");
    EXPECT_EQ(ping.authorization, std::nullopt);
    const auto [pingSystem, pingUser] = checkBody(ping.body, 40);
    EXPECT_EQ(pingSystem,
              R"(Respond with a short JSON object: {"ok": true, "reply": "connected"}.)");
    EXPECT_EQ(pingUser, "ping");

    const SentRequest generation = sent(requests[1]);
    EXPECT_EQ(generation.target, "/v1/chat/completions");
    EXPECT_EQ(generation.authorization, "Bearer " + apiKey);
    const auto [filterSystem, filterUser] = checkBody(generation.body, 450);
    // Current rules go out as stored, the switched-off one included, and " sale " keeps its
    // spaces. Only the user's own request is trimmed.
    EXPECT_EQ(filterUser, "Current config:\nenabled=false, otp_only=false, mode=deny\nrules:\n"
                          "  - [on] from: shop\\.example\n  - [off] body:  sale \n\n"
                          "User request:\n只要 GitHub 的验证码邮件");
    const auto filterLines = lines(filterSystem);
    // Guards the indexes below, which go up to 14.
    ASSERT_EQ(filterLines.size(), 19u);
    EXPECT_EQ(filterLines[0],
              "You are an email regex filter rule generator for a 2FA verification-code manager.");
    EXPECT_EQ(filterLines[13], "Rules:");
    EXPECT_EQ(filterLines[14], "- Use valid case-insensitive ICU regular expressions (no "
                               "leading/trailing slashes like /foo/).");
}

TEST_F(AIExtractorTest, FilterGenerationWithoutRulesSaysNone) {
    // An empty list of rules is a valid answer and not an error.
    server.enqueue(ChatStandIn::completion(R"({"rules":[]})"));
    const auto generated = AIExtractor::generateFilterConfig("block ads", EmailFilterConfig{},
                                                             makeConfig(server.baseURL()));
    // The reply has no summary, so one is made from the number of rules, here 0.
    EXPECT_EQ(generated.summary, "已生成 0 条规则");
    const auto [system, user] = checkBody(sent(server.requests().at(0)).body, 450);
    // Since the configuration passed in is a default one, this line also fixes the defaults of
    // EmailFilterConfig; changing one of them changes the expected text.
    EXPECT_EQ(user, "Current config:\nenabled=false, otp_only=true, mode=allow\nrules:\n  (none)"
                    "\n\nUser request:\nblock ads");
}

TEST_F(AIExtractorTest, ExtractionRepliesAndFailures) {
    const std::string longBody = std::string(300, 'e');
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. The description expected for this body
    // stops after the colon instead of carrying them on.
    const std::string notUtf8 = "\xff\xfe bad bytes";
    // An answer left open right before the value of content. Each case adds its own value and the
    // closing brackets, which allows a null there, where completion() is handed a text.
    const std::string chatWith = R"({"choices":[{"message":{"role":"assistant","content":)";
    struct Case {
        const char* name;
        ScriptedReply reply;
        // Each case sets either this or errorKind, never both; that tells the loop whether a
        // return or an exception is right.
        std::optional<AIEmailExtraction> expected;
        std::optional<Kind> errorKind;
        std::string description;
    };
    const auto ok = [](std::string content) { return ChatStandIn::completion(content); };
    // nullptr for a text that is absent.
    const auto extraction = [](bool verification, const char* issuer, const char* code,
                               const char* link) {
        const auto text = [](const char* value) {
            return value ? std::optional<std::string>(value) : std::nullopt;
        };
        return AIEmailExtraction{.isVerification = verification,
                                 .issuer = text(issuer),
                                 .otpCode = text(code),
                                 .magicLink = text(link),
                                 .extractedAt = fixedNow};
    };
    // The verdict comes from is_verification, then from has_otp, and without either from whether a
    // code or link was found. The think block holds a brace of its own, "{123456}", so it must be
    // gone before the JSON is looked for. The invalidJSON texts show what was tried: a fenced
    // reply appears without its fence, while "} {", whose last brace precedes the first, appears
    // whole. Wherever the key is echoed, in an error body or in a summary, it must come out as
    // "***".
    const Case cases[] = {
        {"a clean reply", ok(R"({"is_verification":true,"otp_code":"123456"})"),
         extraction(true, nullptr, "123456", nullptr), std::nullopt, ""},
        {"a reply in a think block and a code fence",
         ok("<think>It has a code {123456}.</think>\n```json\n{\"is_verification\": true, "
            "\"issuer\": \"Acme\", \"otp_code\": \"123456\"}\n```"),
         extraction(true, "Acme", "123456", nullptr), std::nullopt, ""},
        {"not a verification mail: code and link dropped",
         ok(R"({"is_verification":false,"issuer":"Shop","otp_code":"999999",)"
            R"("magic_link":"https://shop.example/deal"})"),
         extraction(false, "Shop", nullptr, nullptr), std::nullopt, ""},
        {"has_otp decides when is_verification is missing",
         ok(R"({"has_otp":false,"otp_code":"111111"})"),
         extraction(false, nullptr, nullptr, nullptr), std::nullopt, ""},
        {"no verdict but a link: a verification mail",
         ok(R"({"magic_link":" https://acme.example/login?t=abc "})"),
         extraction(true, nullptr, nullptr, "https://acme.example/login?t=abc"), std::nullopt, ""},
        {"no verdict and nothing found", ok(R"({"otp_code":"   ","summary":null})"),
         extraction(false, nullptr, nullptr, nullptr), std::nullopt, ""},
        {"reply that is no JSON", ok("Sorry, I cannot help with that."), std::nullopt,
         Kind::invalidJSON, "AI 返回的 JSON 无法解析：Sorry, I cannot help with that."},
        {"a key of the wrong type", ok(R"(```json {"is_verification":"yes"} ```)"), std::nullopt,
         Kind::invalidJSON, R"(AI 返回的 JSON 无法解析：{"is_verification":"yes"})"},
        {"last brace before the first", ok(R"(} {)"), std::nullopt, Kind::invalidJSON,
         "AI 返回的 JSON 无法解析：} {"},
        {"no choices",
         {.body = R"({"choices":[]})"},
         std::nullopt,
         Kind::emptyResponse,
         "AI 未返回内容"},
        {"a choice without content",
         {.body = chatWith + "null}}]}"},
         std::nullopt,
         Kind::emptyResponse,
         "AI 未返回内容"},
        {"a blank content",
         {.body = chatWith + "\" \\n \"}}]}"},
         std::nullopt,
         Kind::emptyResponse,
         "AI 未返回内容"},
        {"401 with its body",
         {.status = 401, .body = R"({"error":"invalid api key"})"},
         std::nullopt,
         Kind::httpError,
         R"(AI 接口请求失败 (HTTP 401)：{"error":"invalid api key"})"},
        {"500 with a long body keeps 240 characters",
         {.status = 500, .body = longBody},
         std::nullopt,
         Kind::httpError,
         "AI 接口请求失败 (HTTP 500)：" + std::string(240, 'e')},
        {"an error body that is not UTF-8",
         {.status = 502, .body = notUtf8},
         std::nullopt,
         Kind::httpError,
         "AI 接口请求失败 (HTTP 502)："},
        {"an error body that echoes the key",
         {.status = 401, .body = "Incorrect API key provided: " + apiKey + "."},
         std::nullopt,
         Kind::httpError,
         "AI 接口请求失败 (HTTP 401)：Incorrect API key provided: ***."},
        {"a reply that echoes the key", ok(R"({"summary":"key )" + apiKey + R"("})"),
         AIEmailExtraction{.summary = "key ***", .extractedAt = fixedNow}, std::nullopt, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        server.enqueue(test.reply);
        // Only AIExtractorError is caught; any other exception leaves the test body and googletest
        // reports it as a failure.
        try {
            const AIEmailExtraction result = extractSample(makeConfig(server.baseURL()));
            // Empty for the cases that should throw, so a return fails here before the value is
            // read. A failed ASSERT leaves the whole test, so the cases after it do not run.
            ASSERT_TRUE(test.expected) << "no error";
            EXPECT_EQ(result, *test.expected);
        } catch (const AIExtractorError& error) {
            // The reverse check: an error in a case that expected a result stops here and shows
            // its text.
            ASSERT_TRUE(test.errorKind) << error.description();
            EXPECT_EQ(error.kind(), *test.errorKind);
            EXPECT_EQ(error.description(), test.description);
        }
    }
}

TEST_F(AIExtractorTest, ChatAnswersThatAreNoChatCompletionPassTheDecodingErrorOn) {
    // Four ways to miss the shape of a chat completion: no JSON, no choices, a choice without a
    // message, and choices that is null. An empty choices array or a null content does have the
    // shape, and those end as emptyResponse in the test above.
    const std::string bodies[] = {"<html>gateway</html>", R"({"id":"x"})",
                                  R"({"choices":[{"index":0}]})", R"({"choices":null})"};
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        server.enqueue({.status = 200, .body = body});
        EXPECT_THROW(extractSample(makeConfig(server.baseURL())), json::DecodingError);
    }
}

TEST_F(AIExtractorTest, NothingIsSentWithoutAUsableConfiguration) {
    AIConfig disabled = makeConfig(server.baseURL());
    disabled.enabled = false;
    // The connection test sends its request to the local server with a key just as blank, so it is
    // the hosted address that makes a key necessary here.
    const AIConfig hostedWithoutKey = makeConfig("https://api.example.com/v1", "  ");
    AIConfig noModel = makeConfig(server.baseURL());
    noModel.model = " \n";
    struct Case {
        const char* name;
        AIConfig config;
        Kind kind;
    };
    // Only padding around an address is forgiven, so the space before the port makes it invalid.
    // In the last case "localhost" stands in the query and the host is empty; a search for that
    // word anywhere in the address would be misled.
    const Case cases[] = {
        {"disabled", disabled, Kind::notConfigured},
        {"a hosted endpoint without a key", hostedWithoutKey, Kind::notConfigured},
        {"no model", noModel, Kind::notConfigured},
        {"a space inside the address", makeConfig("http://127.0.0.1 :8/v1"), Kind::invalidURL},
        {"not a web address", makeConfig("ftp://127.0.0.1/v1"), Kind::invalidURL},
        {"no scheme", makeConfig("127.0.0.1:8080/v1"), Kind::invalidURL},
        {"no host", makeConfig("http:///v1?localhost"), Kind::invalidURL},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Generic, so that the three calls with their different return types share one check.
        // ADD_FAILURE records the failure without throwing, so the catch below does not swallow
        // it.
        const auto expectError = [&](auto call) {
            try {
                call();
                ADD_FAILURE() << "no error";
            } catch (const AIExtractorError& error) {
                EXPECT_EQ(error.kind(), test.kind);
            }
        };
        expectError([&] { AIExtractor::testConnection(test.config); });
        expectError([&] { extractSample(test.config); });
        expectError(
            [&] { AIExtractor::generateFilterConfig("x", EmailFilterConfig{}, test.config); });
    }
    // Seven cases with three calls each make 21 calls, and not one of them reached the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AIExtractorTest, AReplyFarLargerThanAChatAnswerIsRefused) {
    // The content alone fills 4 MiB, 4194304 bytes, so the JSON around it takes the whole response
    // over the limit.
    server.enqueue(ChatStandIn::completion(std::string(4 * 1024 * 1024, 'x')));
    try {
        extractSample(makeConfig(server.baseURL()));
        ADD_FAILURE() << "no error";
    } catch (const HttpTransportError& error) {
        EXPECT_EQ(error.description(), "服务器的回应过大（超过 4 MiB）");
    }
}

TEST_F(AIExtractorTest, ReplyThatNeverComesEndsAtTheTimeOutOrWhenStopped) {
    // A stored time-out is taken as it is; one second keeps the test short.
    server.enqueue({.neverAnswer = true});
    // A steady clock, because setting the system time during the wait must not change the measured
    // span.
    auto started = std::chrono::steady_clock::now();
    try {
        extractSample(makeConfig(server.baseURL(), apiKey, 1));
        ADD_FAILURE() << "no error";
    } catch (const HttpTransportError& error) {
        EXPECT_EQ(error.kind(), HttpTransportError::Kind::timedOut);
        // The text of a transport error must not carry the key either.
        EXPECT_EQ(error.description().find(apiKey), std::string::npos);
    }
    auto elapsed = std::chrono::steady_clock::now() - started;
    // The lower bound shows that the time-out ended the wait and not an early failure, with 100 ms
    // allowed for timer inaccuracy. The upper bound leaves room for a slow machine.
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));
    EXPECT_LT(elapsed, std::chrono::seconds(5));

    // A stored 0 would mean no limit at all; the configuration's minimum of
    // 5 s stands in.
    server.enqueue({.neverAnswer = true});
    started = std::chrono::steady_clock::now();
    EXPECT_THROW(extractSample(makeConfig(server.baseURL(), apiKey, 0)), HttpTransportError);
    elapsed = std::chrono::steady_clock::now() - started;
    // Nearly 5 s must pass, which tells the minimum from a stored 0 that ended the wait at once;
    // the bound of 10 s tells it from no limit.
    EXPECT_GE(elapsed, std::chrono::milliseconds(4900));
    EXPECT_LT(elapsed, std::chrono::seconds(10));

    server.enqueue({.neverAnswer = true});
    std::stop_source stop;
    started = std::chrono::steady_clock::now();
    // The stop has to come from another thread, as extractSample blocks this one. The 200 ms let
    // the request reach the server first, which the final count relies on. Being declared after
    // stop, the thread is joined before stop is destroyed.
    std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request_stop();
    });
    try {
        extractSample(makeConfig(server.baseURL()), stop.get_token());
        ADD_FAILURE() << "no error";
    } catch (const HttpTransportError& error) {
        EXPECT_EQ(error.kind(), HttpTransportError::Kind::cancelled);
    }
    // The configuration allows 20 s here, so an end within 5 s is owed to the stop and not to the
    // time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // One request for each of the three parts: neither a time-out nor a stop led to a second
    // attempt.
    EXPECT_EQ(server.requests().size(), 3u);
}

} // namespace
} // namespace tovrin
