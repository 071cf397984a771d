/*
 * Runs HttpClient::send against LocalHttpServer instances and checks both ends: the response or
 * HttpTransportError the caller gets, and the requests the server recorded. Tests that need only
 * the kind of a failure go through failureOf; the two size-cap tests catch the error themselves,
 * because they also compare its text and the time taken. Servers live inside a single test, and
 * often a single case, so recorded requests never mix between tests. The last test talks to a
 * server described by serverEnvironment instead and changes the extra trusted CA, which it resets
 * at its end.
 */
#include "core/net/HttpClient.hpp"

#include "net/LocalHttpServer.hpp"
#include "support/ServerEnvironment.hpp"
#include "support/TrustedTestCa.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace tovrin {
namespace {

using testing::LocalHttpServer;
using Kind = HttpTransportError::Kind;
using namespace std::chrono_literals;

// Sends a request that must fail and returns the kind of its error. If it succeeds, the test is
// marked failed and Kind::other comes back, which no caller here expects. Exceptions of other
// types pass through.
HttpTransportError::Kind failureOf(const HttpRequest& request, std::stop_token stop = {}) {
    try {
        HttpClient::send(request, stop);
    } catch (const HttpTransportError& error) {
        EXPECT_FALSE(error.description().empty());
        return error.kind();
    }
    ADD_FAILURE() << "the request did not fail";
    return Kind::other;
}

TEST(HttpClientTest, SendsTheRequestAsGivenAndReadsTheWholeAnswer) {
    // The length is given because the first byte is NUL: without it the string would end up empty.
    // The ten bytes are three non-text ones, a blank, "body" and CR LF.
    const std::string binary("\x00\xff\x01 body\r\n", 10);
    struct Case {
        const char* name;
        std::string method;
        std::optional<std::string> body;
        std::vector<HttpHeader> headers;
        std::optional<HttpBasicCredentials> credentials;
        // An empty optional means the header must be absent altogether, not merely empty. With
        // credentials it is "Basic " and the base64 of name, colon and password, so "ann" with an
        // empty password still encodes "ann:".
        std::optional<std::string> expectedAuthorization;
        std::optional<std::string> expectedContentType;
    };
    const Case cases[] = {
        {"get without credentials",
         "GET",
         std::nullopt,
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"put of binary bytes with basic credentials",
         "PUT",
         binary,
         {{"Content-Type", "application/octet-stream"}, {"If-Match", "\"abc\""}},
         HttpBasicCredentials{"ann", "pa:ss"},
         "Basic YW5uOnBhOnNz",
         "application/octet-stream"},
        {"user name with an empty password",
         "MKCOL",
         std::nullopt,
         {},
         HttpBasicCredentials{"ann", ""},
         "Basic YW5uOg==",
         std::nullopt},
        {"body without a content type gets none",
         "POST",
         std::string("{}"),
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer carries the same binary bytes as the upload, so one string checks both
        // directions. X-Empty is there to tell a header without a value, read as "", from a
        // missing one, read as nullopt.
        LocalHttpServer server([&](const LocalHttpServer::Request&) {
            return LocalHttpServer::answer(207, {{"ETag", "\"v1\""}, {"X-Empty", ""}}, binary);
        });
        HttpRequest request{.method = c.method,
                            .url = server.url("/dav/vault.tvk?x=1"),
                            .headers = c.headers,
                            .body = c.body,
                            .basicCredentials = c.credentials};
        request.headers.push_back({"User-Agent", "Tovrin/0.1"});

        const HttpResponse response = HttpClient::send(request);

        EXPECT_EQ(response.statusCode, 207);
        EXPECT_EQ(response.body, binary);
        // Asked for in lower case although the server sent "ETag": the lookup ignores case.
        EXPECT_EQ(response.header("etag"), "\"v1\"");
        EXPECT_EQ(response.header("x-empty"), "");
        EXPECT_EQ(response.header("X-Missing"), std::nullopt);
        const auto requests = server.requests();
        // An ASSERT, since requests[0] below needs an element.
        ASSERT_EQ(requests.size(), 1u);
        const auto& seen = requests[0];
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.target, "/dav/vault.tvk?x=1");
        // The server records an empty string when no body came, so "no body" and "" look alike
        // here.
        EXPECT_EQ(seen.body, c.body.value_or(""));
        EXPECT_EQ(seen.header("Authorization"), c.expectedAuthorization);
        EXPECT_EQ(seen.header("Content-Type"), c.expectedContentType);
        EXPECT_EQ(seen.header("User-Agent"), "Tovrin/0.1");
        // LocalHttpServer never sends an interim 100 answer, so a client that asked for one would
        // only lose time waiting.
        EXPECT_EQ(seen.header("Expect"), std::nullopt);
        for (const auto& header : c.headers) {
            EXPECT_EQ(seen.header(header.name), header.value);
        }
    }
}

TEST(HttpClientTest, RefusesRequestsThatAreNotPlainHttpBeforeSendingAnything) {
    // Its only job is to stay unused: the cases with a bad header or method point at it, so a
    // request let through would be recorded.
    LocalHttpServer server([](const auto&) { return LocalHttpServer::answer(200); });
    struct Case {
        const char* name;
        HttpRequest request;
        Kind expected;
    };
    // The line breaks matter: written out unchecked, the method "GET /other HTTP/1.1\r\nX:" would
    // form a valid request line for another target, with the rest of the real line pushed into a
    // header.
    const Case cases[] = {
        {"ftp URL",
         {.url = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/"},
         Kind::unsupportedScheme},
        {"file URL", {.url = "file:///etc/passwd"}, Kind::unsupportedScheme},
        {"no host", {.url = "http:///vault.tvk"}, Kind::invalidRequest},
        {"empty host with a port", {.url = "http://:8080/vault.tvk"}, Kind::invalidRequest},
        {"nothing after the scheme", {.url = "https://"}, Kind::invalidRequest},
        {"not a URL", {.url = "vault.tvk"}, Kind::invalidRequest},
        {"line break in a header value",
         {.method = "PUT",
          .url = server.url(),
          .headers = {{"If-Match", "\"a\"\r\nX-Injected: 1"}}},
         Kind::invalidRequest},
        {"colon in a header name",
         {.url = server.url(), .headers = {{"X-A: b", "c"}}},
         Kind::invalidRequest},
        {"blank in the method",
         {.method = "GET /other HTTP/1.1\r\nX:", .url = server.url()},
         Kind::invalidRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(c.request), c.expected);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClientTest, FollowsRedirectsButKeepsCredentialsWithTheFirstServer) {
    // Outlives the cases, so its request list keeps growing from one to the next; the checks below
    // therefore count from `before`.
    LocalHttpServer other([](const auto&) { return LocalHttpServer::answer(200, {}, "other"); });
    const std::string otherPort = std::to_string(other.port());
    struct Case {
        const char* name;
        std::string location; // relative to the first server when it starts with "/"
        bool credentialsFollow;
    };
    // The second case differs from the first server in its port alone, which is enough to make it
    // another server and drop the credentials.
    const Case cases[] = {
        {"same server", "/final", true},
        {"another port", "http://127.0.0.1:" + otherPort + "/final", false},
        {"another host name", "http://localhost:" + otherPort + "/final", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer first([&](const LocalHttpServer::Request& request) {
            if (request.target == "/final") {
                return LocalHttpServer::answer(200, {}, "first");
            }
            return LocalHttpServer::answer(307, {{"Location", c.location}});
        });
        const auto before = other.requests().size();
        HttpRequest request{.url = first.url("/start"),
                            .basicCredentials = HttpBasicCredentials{"ann", "secret"}};

        const HttpResponse response = HttpClient::send(request);

        EXPECT_EQ(response.statusCode, 200);
        const auto seenByOther = other.requests();
        // Copied by value, because first.requests() returns a temporary that is gone after this
        // statement.
        const auto finalRequest =
            c.credentialsFollow ? first.requests().back() : seenByOther.back();
        EXPECT_EQ(finalRequest.target, "/final");
        EXPECT_EQ(finalRequest.header("Authorization").has_value(), c.credentialsFollow);
        EXPECT_EQ(seenByOther.size(), before + (c.credentialsFollow ? 0 : 1));
    }
}

TEST(HttpClientTest, ARedirectedUploadKeepsItsMethodAndBody) {
    // 303 is in the list on purpose: HTTP lets a client go on with GET after it, but an upload
    // turned into a GET would store nothing.
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        LocalHttpServer server([&](const LocalHttpServer::Request& request) {
            if (request.target == "/final") {
                return LocalHttpServer::answer(201);
            }
            return LocalHttpServer::answer(status, {{"Location", "/final"}});
        });

        const HttpResponse response = HttpClient::send(
            {.method = "PUT", .url = server.url("/start"), .body = std::string("snapshot")});

        EXPECT_EQ(response.statusCode, 201);
        const auto requests = server.requests();
        // Each hop is a connection and a recorded request of its own: [0] is /start, [1] is
        // /final.
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].method, "PUT");
        EXPECT_EQ(requests[1].body, "snapshot");
    }
}

TEST(HttpClientTest, RefusesARedirectToAnotherScheme) {
    LocalHttpServer server([](const auto&) {
        return LocalHttpServer::answer(302, {{"Location", "ftp://127.0.0.1/vault.tvk"}});
    });
    // The same kind as for an ftp URL given directly, so callers need not tell the two apart.
    EXPECT_EQ(failureOf({.url = server.url()}), Kind::unsupportedScheme);
}

TEST(HttpClientTest, TimeOutAndCancellationEndATransferThatHangs) {
    // Returning nothing makes the server keep the connection open, so connecting and sending
    // succeed and only the answer never comes.
    LocalHttpServer silent([](const auto&) { return std::nullopt; });

    auto started = std::chrono::steady_clock::now();
    HttpRequest slow{.method = "PUT", .url = silent.url(), .body = std::string(100, 'x')};
    slow.timeout = 300ms;
    EXPECT_EQ(failureOf(slow), Kind::timedOut);
    // Far above the 300 ms limit to allow for a slow machine, yet low enough to show that the
    // request's own time-out ended the transfer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);

    std::stop_source stopSource;
    // The 200 ms give the request time to reach the server, so that the stop meets a transfer
    // already waiting.
    std::jthread canceller([&] {
        std::this_thread::sleep_for(200ms);
        stopSource.request_stop();
    });
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf({.url = silent.url()}, stopSource.get_token()), Kind::cancelled);
    // The poll is woken by the stop itself, well before its own one-second tick.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);

    // A stop source cannot be reset, so this token is already stopped when send begins; the
    // unchanged count shows that nothing went out.
    const auto requestsBefore = silent.requests().size();
    EXPECT_EQ(failureOf({.url = silent.url()}, stopSource.get_token()), Kind::cancelled);
    EXPECT_EQ(silent.requests().size(), requestsBefore);
}

TEST(HttpClientTest, ABodyBeyondTheRequestsCapIsRefusedWhileItArrives) {
    // A whole gibibyte is announced; the transfer ends at the cap, long
    // before the time-out, and the connection goes with it.
    const std::string announcedHuge =
        "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n" + std::string(1 << 20, 'x');
    struct Case {
        std::string answer;
        bool fits;
    };
    // The cap is inclusive: with maxBodySize 1000, a body of 1000 bytes is taken and one of 1001
    // refused. The third answer announces 1 GiB but delivers only 1 MiB of it.
    const Case cases[] = {
        {LocalHttpServer::answer(200, {}, std::string(1000, 'x')), true},
        {LocalHttpServer::answer(200, {}, std::string(1001, 'x')), false},
        {announcedHuge, false},
    };
    for (const Case& c : cases) {
        LocalHttpServer server([&](const auto&) { return c.answer; });
        HttpRequest request{.url = server.url(), .timeout = 20s, .maxBodySize = 1000};
        const auto started = std::chrono::steady_clock::now();
        if (c.fits) {
            EXPECT_EQ(HttpClient::send(request).body.size(), 1000u);
            continue;
        }
        try {
            HttpClient::send(request);
            ADD_FAILURE() << "the answer was taken";
        } catch (const HttpTransportError& error) {
            EXPECT_EQ(error.kind(), Kind::bodyTooLarge);
            EXPECT_EQ(error.description(), "服务器的回应过大（超过 1000 字节）");
        }
        // Half the request's 20 s time-out, so a transfer that merely ran into that limit would
        // fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    }
}

TEST(HttpClientTest, AnOversizedHeaderBlockIsReportedAsSuch) {
    // A line takes 53 bytes plus the digits of its index, so 1500 lines come to about 84 KB and
    // 60,000 to about 3.5 MB.
    const auto headerLines = [](int count) {
        std::string lines;
        for (int i = 0; i < count; ++i) {
            lines += "X-Filler-" + std::to_string(i) + ": " + std::string(40, 'h') + "\r\n";
        }
        return lines;
    };
    struct Case {
        std::string name;
        std::string answer;
        bool fits;
    };
    // The redirect case sends a block about as large as the accepted one, but its target answers
    // with the same redirect again. Only a limit that adds up the blocks of all hops reports it as
    // headersTooLarge.
    const Case cases[] = {
        {"a large but ordinary block",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n" + headerLines(1500) + "\r\nok", true},
        {"endless short lines", "HTTP/1.1 200 OK\r\n" + headerLines(60'000), false},
        {"one endless line", "HTTP/1.1 200 OK\r\nX-Endless: " + std::string(4 << 20, 'h'), false},
        {"spread over redirects",
         "HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\n" + headerLines(1500) +
             "\r\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server([&](const auto&) { return c.answer; });
        const HttpRequest request{.url = server.url(), .timeout = 20s};
        const auto started = std::chrono::steady_clock::now();
        if (c.fits) {
            const HttpResponse response = HttpClient::send(request);
            EXPECT_EQ(response.body, "ok");
            // The 1500 fillers and Content-Length.
            EXPECT_EQ(response.headers.size(), 1501u);
            continue;
        }
        try {
            HttpClient::send(request);
            ADD_FAILURE() << "the answer was taken";
        } catch (const HttpTransportError& error) {
            EXPECT_EQ(error.kind(), Kind::headersTooLarge);
            EXPECT_EQ(error.description(), "服务器的回应头过大");
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    }
}

TEST(HttpClientTest, AServerThatIsNotThereIsAConnectionFailure) {
    int port = 0;
    {
        // Binds a free port and gives it up at the end of the block, which leaves a port number
        // where nothing should be listening.
        LocalHttpServer gone([](const auto&) { return std::nullopt; });
        port = gone.port();
    }
    EXPECT_EQ(failureOf({.url = "http://127.0.0.1:" + std::to_string(port) + "/"}),
              Kind::connectionFailed);
}

TEST(HttpClientTest, VerifiesTheServerCertificateAndHostName) {
    const auto apache = testing::serverEnvironment("apache");
    const std::string port = apache.at("APACHE_TLS_PORT");
    const HttpRequest byAddress{.url = "https://127.0.0.1:" + port + "/dav/"};
    const HttpRequest byOtherName{.url = "https://localhost:" + port + "/dav/"};

    // Checked first without the CA, so that the success below can only come from adding it.
    testing::setExtraTrustedCaFile(std::nullopt);
    EXPECT_EQ(failureOf(byAddress), Kind::tlsFailure);

    testing::setExtraTrustedCaFile(apache.at("APACHE_CA_FILE"));
    // A 401 is enough: no credentials are sent, and an HTTP status can arrive only after the TLS
    // handshake has passed.
    EXPECT_EQ(HttpClient::send(byAddress).statusCode, 401);
    // The certificate names 127.0.0.1 only.
    EXPECT_EQ(failureOf(byOtherName), Kind::tlsFailure);
    // The setting belongs to no object of this test, so it would otherwise remain for the tests
    // that run after it.
    testing::setExtraTrustedCaFile(std::nullopt);
}

} // namespace
} // namespace tovrin
