// A request that starts on https stays on https, whoever redirects it, and
// its credentials stay with the server they were meant for.

#include "core/ai/AIExtractor.hpp"
#include "core/base/CoreError.hpp"
#include "core/sync/WebDavSyncService.hpp"
#include "net/LocalHttpServer.hpp"
#include "net/TestCertificates.hpp"
#include "support/TrustedTestCa.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::LocalHttpServer;

// Both secrets are distinctive strings, so that the redirect test can search error texts for them.
// The expected Authorization values below are written out from them and must change along with
// them.
constexpr const char* davPassword = "dav-password-1";
constexpr const char* apiKey = "sk-key-2";

// One operation of the product that carries a secret, started at `url`.
struct Operation {
    const char* name;
    // Adds its own path to `url`: started at ".../start", the download asks for
    // "/start/vault.tvk". The test servers therefore treat every target other than "/final" as the
    // start.
    std::function<void(const std::string& url)> run;
    // What its request carries in the Authorization header.
    const char* authorization;
};

// The url stays empty because each WebDAV call gets its full address as an argument.
const WebDavSyncConfig davLogin{.url = {}, .username = "ann", .password = davPassword};

// Covers a request without a body and two with one, under both Basic and Bearer authorization, so
// a redirect rule that holds for only one kind shows up.
const Operation operations[] = {
    {"WebDAV GET",
     [](const std::string& url) {
         WebDavSyncService::fetchRemote(url + "/vault.tvk", davLogin, "passphrase");
     },
     "Basic YW5uOmRhdi1wYXNzd29yZC0x"},
    {"WebDAV PUT",
     [](const std::string& url) {
         const std::vector<std::uint8_t> snapshot{'T', 'V', 'K', '1'};
         WebDavSyncService::upload(url + "/vault.tvk", snapshot, davLogin, std::nullopt);
     },
     "Basic YW5uOmRhdi1wYXNzd29yZC0x"},
    {"AI POST",
     [](const std::string& url) {
         AIConfig config;
         config.baseURL = url + "/v1";
         config.apiKey = apiKey;
         AIExtractor::testConnection(config);
     },
     "Bearer sk-key-2"},
};

// What a server that takes the request answers: no remote file yet for a
// GET, stored for a PUT, a chat reply for a POST.
std::string successFor(const LocalHttpServer::Request& request) {
    // Goes by the method, not the target, so the same answer serves on the first server and on the
    // one redirected to.
    if (request.method == "GET") {
        return LocalHttpServer::answer(404);
    }
    if (request.method == "PUT") {
        return LocalHttpServer::answer(201);
    }
    return LocalHttpServer::answer(200, {{"Content-Type", "application/json"}},
                                   R"({"choices":[{"message":{"content":"pong"}}]})");
}

// Makes the CA of its certificates trusted for the length of a test. Without it the https servers
// would be refused in the handshake and no redirect would ever be seen. googletest builds a new
// fixture for each test, so the certificates exist before SetUp and outlast TearDown.
class HttpsRedirectTest : public ::testing::Test {
protected:
    void SetUp() override { testing::setExtraTrustedCaFile(certificates.caFile()); }
    void TearDown() override { testing::setExtraTrustedCaFile(std::nullopt); }

    testing::TestCertificates certificates;
};

TEST_F(HttpsRedirectTest, ARedirectToPlainHttpFailsBeforeAnythingIsSentThere) {
    // Would answer with success if it were reached, so the expected error can only come from the
    // client refusing the redirect.
    LocalHttpServer plain([](const auto& request) { return successFor(request); });
    const std::string plainPort = std::to_string(plain.port());
    for (const int status : {301, 302, 307, 308}) {
        // Tries the name the request started with as well as another one: staying on the same host
        // does not make plain HTTP acceptable.
        for (const std::string host : {"127.0.0.1", "localhost"}) {
            for (const Operation& operation : operations) {
                SCOPED_TRACE(std::to_string(status) + " to " + host + ", " + operation.name);
                // User name, password and token in the address must not
                // reach the error either.
                const std::string location =
                    "http://eve:pw-in-link@" + host + ":" + plainPort + "/dav?token=tok-in-link";
                // New for each of the 24 combinations, so its request count below starts from
                // zero.
                LocalHttpServer https(
                    [&](const auto&) {
                        return LocalHttpServer::answer(status, {{"Location", location}});
                    },
                    certificates.serverContext());
                try {
                    operation.run(https.url("/start"));
                    ADD_FAILURE() << "the operation succeeded";
                } catch (const CoreError& error) {
                    const std::string text = error.description();
                    // The text names the host right after the message, without the
                    // "eve:pw-in-link@" that precedes it in the address.
                    EXPECT_NE(text.find("服务器将 HTTPS 请求重定向到了不加密的 HTTP 地址：" + host),
                              std::string::npos)
                        << text;
                    for (const char* secret : {"pw-in-link", "tok-in-link", davPassword, apiKey}) {
                        EXPECT_EQ(text.find(secret), std::string::npos) << text;
                    }
                }
                // Exactly one request: the operation reached the server and did not try again
                // after the refusal.
                EXPECT_EQ(https.requests().size(), 1u);
                // `plain` is shared by all combinations, so one stray request would fail this
                // check from then on.
                EXPECT_TRUE(plain.requests().empty());
            }
        }
    }
}

TEST_F(HttpsRedirectTest, RedirectsWithinHttpsAreFollowedAndCredentialsStayHome) {
    // Uses the same certificates as the first server but is addressed as localhost, so the
    // certificate must cover that name too or the second case fails in its handshake.
    LocalHttpServer otherHost([](const auto& request) { return successFor(request); },
                              certificates.serverContext());
    struct Case {
        const char* name;
        std::string location;
        bool credentialsFollow;
    };
    const Case cases[] = {
        {"same server", "/final", true},
        {"https on another host", otherHost.url("/final", "localhost"), false},
    };
    // Only the two codes by which HTTP obliges the client to repeat method and body, which the
    // comparison of `start` and `final` relies on.
    for (const int status : {307, 308}) {
        for (const Case& c : cases) {
            for (const Operation& operation : operations) {
                SCOPED_TRACE(std::to_string(status) + ", " + c.name + ", " + operation.name);
                LocalHttpServer first(
                    [&](const LocalHttpServer::Request& request) -> std::optional<std::string> {
                        if (request.target == "/final") {
                            return successFor(request);
                        }
                        return LocalHttpServer::answer(status, {{"Location", c.location}});
                    },
                    certificates.serverContext());
                const auto otherBefore = otherHost.requests().size();

                // The operation must accept the answer from /final as its own result, including
                // the 404 that stands for a missing remote file.
                EXPECT_NO_THROW(operation.run(first.url("/start")));

                // Kept in named copies because `start` and `final` are references into them.
                const auto firstRequests = first.requests();
                const auto otherRequests = otherHost.requests();
                // Asserted before front() and back() are used: two requests when the first server
                // also serves /final, otherwise one here and one more on the other host.
                ASSERT_EQ(firstRequests.size(), c.credentialsFollow ? 2u : 1u);
                ASSERT_EQ(otherRequests.size(), otherBefore + (c.credentialsFollow ? 0 : 1));
                const auto& start = firstRequests.front();
                const auto& final =
                    c.credentialsFollow ? firstRequests.back() : otherRequests.back();
                EXPECT_EQ(start.header("Authorization"), operation.authorization);
                EXPECT_EQ(final.target, "/final");
                EXPECT_EQ(final.method, start.method);
                EXPECT_EQ(final.body, start.body);
                // Checks presence only; on the other host the header must be missing entirely.
                EXPECT_EQ(final.header("Authorization").has_value(), c.credentialsFollow);
            }
        }
    }
}

} // namespace
} // namespace tovrin
