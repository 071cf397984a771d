// The WebDAV requests against a scripted server that records them and plays
// the answers a test needs (the real-server paths are in WebDavSyncTest).

#include "core/base/ItemId.hpp"
#include "core/sync/WebDavSyncService.hpp"
#include "core/vault/VaultCryptoError.hpp"
#include "core/vault/VaultRepository.hpp"
#include "net/LocalHttpServer.hpp"

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace tovrin {
namespace {

using testing::LocalHttpServer;
namespace Service = WebDavSyncService;

struct Answer {
    int status;
    std::string body = "";
    std::vector<HttpHeader> headers = {};
};

// A server that answers with the given answers in turn (and 500 after them).
class ScriptedServer {
public:
    explicit ScriptedServer(std::vector<Answer> answers)
        : answers_(answers.begin(), answers.end()),
          server_([this](const LocalHttpServer::Request&) { return next(); }) {}

    std::string url(std::string_view path) const { return server_.url(path); }
    std::vector<LocalHttpServer::Request> requests() const { return server_.requests(); }
    std::vector<std::string> requestLines() const {
        std::vector<std::string> lines;
        for (const auto& request : server_.requests()) {
            lines.push_back(request.method + " " + request.target);
        }
        return lines;
    }

private:
    std::optional<std::string> next() {
        std::lock_guard lock(mutex_);
        if (answers_.empty()) {
            return LocalHttpServer::answer(500);
        }
        Answer answer = answers_.front();
        answers_.pop_front();
        return LocalHttpServer::answer(answer.status, answer.headers, answer.body);
    }

    std::mutex mutex_;
    std::deque<Answer> answers_;
    LocalHttpServer server_;
};

WebDavSyncConfig configFor(std::string url, std::string passphrase = "correct horse") {
    WebDavSyncConfig config;
    config.url = std::move(url);
    config.username = "ann";
    config.password = "dav-password";
    config.passphrase = std::move(passphrase);
    return config;
}

std::string asText(const VaultCrypto::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

VaultCrypto::Bytes asBytes(std::string_view text) {
    return VaultCrypto::Bytes(text.begin(), text.end());
}

std::string failureOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const WebDavSyncError& error) {
        return error.description();
    }
    return "no error";
}

TEST(WebDavTransportTest, BodyExcerptIsTheFirst200BytesWhenTheyAreText) {
    struct Case {
        const char* name;
        std::string body;
        std::string expected;
    };
    const Case cases[] = {
        {"short text is trimmed", " \n Forbidden here\r\n", "Forbidden here"},
        {"300 bytes are cut to 200", std::string(300, 'x'), std::string(200, 'x')},
        {"not UTF-8", "\xff\xfe error", ""},
        {"byte 200 cuts a character", std::string(199, 'x') + "\xc3\xa9", ""},
        {"a character ending at byte 200 stays", std::string(198, 'x') + "\xc3\xa9",
         std::string(198, 'x') + "\xc3\xa9"},
        {"Unicode white space is trimmed", "\u3000\u6587\u4ef6\u2028", "\u6587\u4ef6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Service::bodyExcerpt(c.body), c.expected);
    }
}

TEST(WebDavTransportTest, UploadPutsTheSnapshotAndCreatesAMissingParentOnce) {
    const auto data = asBytes(std::string("TVK1\x00\x01 sealed", 13));
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> etag;
        std::vector<Answer> answers;
        std::vector<std::string> expectedRequests;
        std::optional<std::string> expectedIfMatch;
        std::optional<WebDavUploadOutcome> expectedOutcome; // none: an error
        std::string expectedError = "";
    };
    const WebDavUploadOutcome created{.stored = true, .created = true, .conflict = false};
    const WebDavUploadOutcome stored{.stored = true, .created = false, .conflict = false};
    const WebDavUploadOutcome conflict{.stored = false, .created = false, .conflict = true};
    const Case cases[] = {
        {"new file without an ETag",
         "/dav/vault.tvk",
         std::nullopt,
         {{201}},
         {"PUT /dav/vault.tvk"},
         std::nullopt,
         created},
        {"a blank ETag sends no If-Match",
         "/dav/vault.tvk",
         "   ",
         {{204}},
         {"PUT /dav/vault.tvk"},
         std::nullopt,
         stored},
        {"an ETag is sent trimmed",
         "/dav/vault.tvk",
         "  \"abc\"\n",
         {{204}},
         {"PUT /dav/vault.tvk"},
         "\"abc\"",
         stored},
        {"412 is a conflict",
         "/dav/vault.tvk",
         "\"old\"",
         {{412, "Precondition Failed"}},
         {"PUT /dav/vault.tvk"},
         "\"old\"",
         conflict},
        {"409 creates the parent and repeats the PUT",
         "/dav/sub/vault.tvk",
         std::nullopt,
         {{409}, {201}, {201}},
         {"PUT /dav/sub/vault.tvk", "MKCOL /dav/sub/", "PUT /dav/sub/vault.tvk"},
         std::nullopt,
         created},
        {"404 too, and a failed MKCOL is not reported",
         "/dav/vault.tvk",
         std::nullopt,
         {{404}, {405}, {204}},
         {"PUT /dav/vault.tvk", "MKCOL /dav/", "PUT /dav/vault.tvk"},
         std::nullopt,
         stored},
        {"the repeated PUT answered 412 is a conflict",
         "/dav/vault.tvk",
         "\"e\"",
         {{409}, {201}, {412}},
         {"PUT /dav/vault.tvk", "MKCOL /dav/", "PUT /dav/vault.tvk"},
         "\"e\"",
         conflict},
        {"the repeated PUT answered 409 again fails",
         "/dav/a/b/vault.tvk",
         std::nullopt,
         {{409}, {409}, {409, "Parent missing"}},
         {"PUT /dav/a/b/vault.tvk", "MKCOL /dav/a/b/", "PUT /dav/a/b/vault.tvk"},
         std::nullopt,
         std::nullopt,
         "WebDAV HTTP 409: Parent missing"},
        {"a file under the server root gets no MKCOL",
         "/vault.tvk",
         std::nullopt,
         {{404, "Not Found"}},
         {"PUT /vault.tvk"},
         std::nullopt,
         std::nullopt,
         "WebDAV HTTP 404: Not Found"},
        {"another status fails with the excerpt",
         "/dav/vault.tvk",
         std::nullopt,
         {{507, "\xff\xfe"}},
         {"PUT /dav/vault.tvk"},
         std::nullopt,
         std::nullopt,
         "WebDAV HTTP 507"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(c.answers);
        const WebDavSyncConfig config = configFor(server.url("/dav/"));
        std::optional<WebDavUploadOutcome> outcome;
        const std::string error =
            failureOf([&] { outcome = Service::upload(server.url(c.path), data, config, c.etag); });

        EXPECT_EQ(server.requestLines(), c.expectedRequests);
        EXPECT_EQ(outcome, c.expectedOutcome);
        if (!c.expectedOutcome) {
            EXPECT_EQ(error, c.expectedError);
        }
        for (const auto& request : server.requests()) {
            EXPECT_EQ(request.header("User-Agent"), "Tovrin/0.1");
            EXPECT_EQ(request.header("Authorization"), "Basic YW5uOmRhdi1wYXNzd29yZA==");
            if (request.method == "PUT") {
                EXPECT_EQ(request.body, asText(data));
                EXPECT_EQ(request.header("Content-Type"), "application/octet-stream");
                EXPECT_EQ(request.header("If-Match"), c.expectedIfMatch);
            } else {
                EXPECT_EQ(request.body, "");
                EXPECT_EQ(request.header("If-Match"), std::nullopt);
            }
        }
    }
}

TEST(WebDavTransportTest, FetchOpensTheRemoteFileOrSaysWhyNot) {
    VaultData vault;
    vault.updatedAt = dateFromSeconds(1'800'000'000);
    vault.totps.push_back(TotpItem{});
    vault.totps.back().id = "remote-item";
    const std::string sealed = asText(Service::sealedSnapshot(vault, "correct horse"));
    const std::string otherPassphrase = asText(Service::sealedSnapshot(vault, "other"));
    const std::string sealedNonsense =
        asText(VaultCrypto::sealWithPassphrase(asBytes("[1,2,3]"), "correct horse"));
    const std::string cause = "远端加密快照解析失败：";

    struct Case {
        const char* name;
        Answer answer;
        std::optional<Service::RemoteVault> expected; // none: an error
        std::string expectedError = "";
    };
    const Case cases[] = {
        {"404 is no remote file", {404, "Not Found"}, Service::RemoteVault{}},
        {"403 carries the body text",
         {403, "Forbidden here\n"},
         std::nullopt,
         "WebDAV HTTP 403: Forbidden here"},
        {"500 with an empty body", {500}, std::nullopt, "WebDAV HTTP 500"},
        {"an empty file gives its ETag and no vault",
         {200, "", {{"ETag", "\"e1\""}}},
         Service::RemoteVault{std::nullopt, "\"e1\""}},
        {"a sealed vault with its ETag as sent",
         {200, sealed, {{"etag", "W/\"e2\""}}},
         Service::RemoteVault{Service::snapshotDocument(vault), "W/\"e2\""}},
        {"not a snapshot",
         {200, "<html>hello</html>"},
         std::nullopt,
         cause + VaultCryptoError(VaultCryptoError::Code::invalidEnvelope).description()},
        {"sealed with another passphrase",
         {200, otherPassphrase},
         std::nullopt,
         cause + VaultCryptoError(VaultCryptoError::Code::decryptionFailed).description()},
        {"larger than any snapshot",
         {200, std::string(Service::maxAnswerSize + 1, 'x')},
         std::nullopt,
         "WebDAV 网络错误：服务器的回应过大（超过 64 MiB）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(std::vector<Answer>{c.answer});
        std::optional<Service::RemoteVault> remote;
        const std::string error = failureOf([&] {
            remote = Service::fetchRemote(server.url("/dav/vault.tvk"),
                                          configFor(server.url("/dav/")), "correct horse");
        });
        EXPECT_EQ(remote, c.expected);
        if (!c.expected) {
            EXPECT_EQ(error, c.expectedError);
        }
        EXPECT_EQ(server.requestLines(), std::vector<std::string>{"GET /dav/vault.tvk"});
    }

    ScriptedServer notAVault(std::vector<Answer>{{200, sealedNonsense}});
    const std::string error = failureOf([&] {
        Service::fetchRemote(notAVault.url("/dav/vault.tvk"), configFor(notAVault.url("/")),
                             "correct horse");
    });
    EXPECT_TRUE(error.starts_with(cause)) << error;
    EXPECT_GT(error.size(), cause.size());
}

TEST(WebDavTransportTest, CredentialsAreSentOnlyWhenConfigured) {
    struct Case {
        const char* name;
        std::string username;
        std::string password;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"neither", "", "", std::nullopt},
        {"user name with an empty password", "ann", "", "Basic YW5uOg=="},
        {"password only", "", "pw", "Basic OnB3"},
        {"kept as stored, not trimmed", " ann", "p w ", "Basic IGFubjpwIHcg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(std::vector<Answer>{{404}});
        WebDavSyncConfig config = configFor(server.url("/dav/"));
        config.username = c.username;
        config.password = c.password;
        Service::fetchRemote(server.url("/dav/vault.tvk"), config, "correct horse");
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].header("Authorization"), c.expected);
    }
}

TEST(WebDavTransportTest, ConnectionTestReportsWhatItFound) {
    VaultData vault;
    const std::string sealed = asText(Service::sealedSnapshot(vault, "correct horse"));
    const std::string otherPassphrase = asText(Service::sealedSnapshot(vault, "other"));
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::string url; // "SERVER" stands for the scripted server's folder
        std::string passphrase;
        bool ok;
        std::optional<int> status;
        bool remoteExists;
        std::string errorStart;
        bool contactsServer = true;
    };
    const Case cases[] = {
        {"no file yet", {{404}}, "SERVER", "correct horse", true, 404, false, ""},
        {"an empty file", {{200}}, "SERVER", "correct horse", true, 200, true, ""},
        {"a file that opens", {{200, sealed}}, "SERVER", "correct horse", true, 200, true, ""},
        {"another passphrase",
         {{200, otherPassphrase}},
         "SERVER",
         "correct horse",
         false,
         200,
         true,
         "远端加密快照解析失败："},
        {"wrong login",
         {{401, "Unauthorized"}},
         "SERVER",
         "correct horse",
         false,
         401,
         false,
         "WebDAV HTTP 401: Unauthorized"},
        {"empty URL field",
         {},
         "",
         "correct horse",
         false,
         std::nullopt,
         false,
         "无效的 WebDAV 地址：",
         false},
        {"not an http URL",
         {},
         "ftp://127.0.0.1/dav/",
         "correct horse",
         false,
         std::nullopt,
         false,
         "无效的 WebDAV 地址：ftp://127.0.0.1/dav/",
         false},
        {"blank passphrase",
         {},
         "SERVER",
         " \n ",
         false,
         std::nullopt,
         false,
         "WebDAV 同步未配置（需要地址与加密口令）",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(c.answers);
        const std::string url = c.url == "SERVER" ? server.url("/dav/") : c.url;
        const WebDavTestResult result = Service::testConnection(configFor(url, c.passphrase));

        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.statusCode, c.status);
        EXPECT_EQ(result.remoteExists, c.remoteExists);
        EXPECT_EQ(result.error.has_value(), !c.ok);
        EXPECT_TRUE(result.error.value_or("").starts_with(c.errorStart)) << *result.error;
        EXPECT_EQ(server.requestLines(), c.contactsServer
                                             ? std::vector<std::string>{"GET /dav/vault.tvk"}
                                             : std::vector<std::string>{});
    }

    // A server that is not there: no status, a network error.
    std::string goneUrl;
    {
        ScriptedServer gone(std::vector<Answer>{});
        goneUrl = gone.url("/dav/");
    }
    const WebDavTestResult unreachable = Service::testConnection(configFor(goneUrl));
    EXPECT_FALSE(unreachable.ok);
    EXPECT_EQ(unreachable.statusCode, std::nullopt);
    EXPECT_TRUE(unreachable.error.value_or("").starts_with("WebDAV 网络错误："));
}

TEST(WebDavTransportTest, CancellingASyncStopsTheTransferInProgress) {
    using namespace std::chrono_literals;
    LocalHttpServer silent([](const auto&) { return std::nullopt; });
    const auto directory =
        std::filesystem::temp_directory_path() / ("tovrin-cancel-" + newItemId());
    VaultRepository repository(directory);
    repository.mutate([&](VaultData& vault) { vault.syncConfig = configFor(silent.url("/dav/")); });

    std::stop_source stopSource;
    std::jthread canceller([&] {
        std::this_thread::sleep_for(200ms);
        stopSource.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    const std::string error = failureOf([&] {
        Service::sync(repository, WebDavSyncMode::bidirectional, std::nullopt,
                      stopSource.get_token());
    });

    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(error, "WebDAV 网络错误：" +
                         HttpTransportError(HttpTransportError::Kind::cancelled, "").description());
    EXPECT_EQ(repository.load().syncConfig.lastError, error);
    std::filesystem::remove_all(directory);
}

TEST(WebDavTransportTest, AnEditMadeWhileTheUploadRunsSurvivesTheCommit) {
    const auto directory = std::filesystem::temp_directory_path() / ("tovrin-edit-" + newItemId());
    VaultRepository repository(directory);
    const Date created = dateFromSeconds(secondsSinceEpoch(systemNow()) - 3600);
    TotpItem item;
    item.id = "a";
    item.issuer = "before";
    item.secret = "JBSWY3DPEHPK3PXP";
    item.createdAt = item.updatedAt = created;
    // The server answers the GET with 404 and, while it holds the PUT, the
    // user edits the item and adds another one.
    LocalHttpServer server([&](const LocalHttpServer::Request& request) {
        if (request.method == "PUT") {
            repository.mutate([&](VaultData& vault) {
                vault.totps[0].issuer = "edited meanwhile";
                vault.totps[0].updatedAt = created + std::chrono::seconds(60);
                TotpItem added = vault.totps[0];
                added.id = "b";
                added.secret = "GEZDGNBV";
                vault.totps.push_back(added);
            });
            return LocalHttpServer::answer(201);
        }
        return LocalHttpServer::answer(404);
    });
    repository.mutate([&](VaultData& vault) {
        vault.syncConfig = configFor(server.url("/dav/"));
        vault.totps = {item};
    });

    Service::sync(repository, WebDavSyncMode::bidirectional);

    const VaultData committed = repository.load();
    ASSERT_EQ(committed.totps.size(), 2u);
    EXPECT_EQ(committed.totps[0].issuer, "edited meanwhile");
    EXPECT_EQ(committed.totps[1].id, "b");
    EXPECT_TRUE(committed.syncConfig.lastSyncAt.has_value());
    std::filesystem::remove_all(directory);
}

TEST(WebDavTransportTest, ErrorTextsNeverShowAPasswordFromTheUrl) {
    struct Case {
        WebDavSyncError error;
        std::string expected;
    };
    const Case cases[] = {
        {WebDavSyncError::invalidURL(""), "无效的 WebDAV 地址："},
        {WebDavSyncError::invalidURL(" ftp://dav.example.com/ "),
         "无效的 WebDAV 地址： ftp://dav.example.com/ "},
        {WebDavSyncError::invalidURL("ftp://ann:s3cret@dav.example.com/x:y@z"),
         "无效的 WebDAV 地址：ftp://ann:***@dav.example.com/x:y@z"},
        {WebDavSyncError::invalidURL("ann:s3cret@dav.example.com"),
         "无效的 WebDAV 地址：ann:***@dav.example.com"},
        {WebDavSyncError::invalidURL("ftp://ann@dav.example.com/"),
         "无效的 WebDAV 地址：ftp://ann@dav.example.com/"},
        // Passwords typed as they are, with characters that end an authority
        // elsewhere, and a scheme with one slash.
        {WebDavSyncError::invalidURL("https://ann:pa/ss@dav.example.com/dav/"),
         "无效的 WebDAV 地址：https://ann:***@dav.example.com/dav/"},
        {WebDavSyncError::invalidURL("https://ann:p?a#ss@dav.example.com"),
         "无效的 WebDAV 地址：https://ann:***@dav.example.com"},
        {WebDavSyncError::invalidURL("https://ann:p@ss@dav.example.com:99999/"),
         "无效的 WebDAV 地址：https://ann:***@dav.example.com:99999/"},
        {WebDavSyncError::invalidURL("https:/ann:s3cret@dav.example.com/"),
         "无效的 WebDAV 地址：https:***@dav.example.com/"},
        {WebDavSyncError::httpError(403, "Forbidden"), "WebDAV HTTP 403: Forbidden"},
        {WebDavSyncError::httpError(500, ""), "WebDAV HTTP 500"},
        {WebDavSyncError::networkError("请求超时"), "WebDAV 网络错误：请求超时"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.description(), c.expected);
    }
    EXPECT_EQ(WebDavSyncError::httpError(403, "a"), WebDavSyncError::httpError(403, "a"));
    EXPECT_FALSE(WebDavSyncError::httpError(403, "a") == WebDavSyncError::httpError(404, "a"));
}

TEST(WebDavTransportTest, ResultsEncodeAsObjectsOfTheirFields) {
    const WebDavTestResult reached{
        .ok = true, .statusCode = std::nullopt, .remoteExists = false, .error = std::nullopt};
    EXPECT_EQ(json::encodeDocument(reached), R"({"ok":true,"remoteExists":false})");
    EXPECT_EQ(json::decodeDocument<WebDavTestResult>(
                  R"({"ok":false,"remoteExists":true,"statusCode":401,"error":"x"})"),
              (WebDavTestResult{false, 401, true, "x"}));
    EXPECT_THROW(json::decodeDocument<WebDavTestResult>(R"({"ok":true})"), json::DecodingError);

    const WebDavSyncResult result{.mode = "now",
                                  .totpCount = 2,
                                  .secretCount = 1,
                                  .imapAccountCount = 0,
                                  .uploaded = true,
                                  .downloaded = false,
                                  .remoteCreated = true,
                                  .syncedAt = dateFromSeconds(1'800'000'000)};
    const std::string text = json::encodeDocument(result);
    EXPECT_EQ(text, R"({"downloaded":false,"imapAccountCount":0,"mode":"now",)"
                    R"("remoteCreated":true,"secretCount":1,"syncedAt":"2027-01-15T08:00:00Z",)"
                    R"("totpCount":2,"uploaded":true})");
    EXPECT_EQ(json::decodeDocument<WebDavSyncResult>(text), result);
    EXPECT_THROW(json::decodeDocument<WebDavSyncResult>(R"({"mode":"now"})"), json::DecodingError);
    EXPECT_EQ(fromRawValue<WebDavSyncMode>("now"), WebDavSyncMode::bidirectional);
    EXPECT_EQ(fromRawValue<WebDavSyncMode>("Now"), std::nullopt);
}

} // namespace
} // namespace tovrin
