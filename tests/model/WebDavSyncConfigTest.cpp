/*
 * Checks the sync settings: when the typed address leads to a usable remote file, when the
 * settings count as complete, and how they are cleaned and stored. Address and username are
 * trimmed both by make and by decoding, unlike the credential and TOTP items, which decode text as
 * stored. The password and passphrase are left alone.
 */
#include "core/model/WebDavSyncConfig.hpp"

#include "support/DecodingExpectations.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(WebDavSyncConfigTest, RemoteVaultUrlIsAnHttpFileWithAHost) {
    struct Case {
        const char* url;
        std::optional<std::string> remote;
    };
    const std::optional<std::string> none;
    // An address ending in a slash is taken as a folder and gets the file name appended; any other
    // is used as the file itself. The test is on the last character of the text, so a slash ending
    // a query counts too. The scheme may be in any case and keeps its spelling, but it must be
    // HTTP or HTTPS and a host must follow. Inner spaces and malformed percent escapes give no
    // address.
    const Case cases[] = {
        {"https://dav.example.org/tovrin/", "https://dav.example.org/tovrin/vault.tvk"},
        {"https://dav.example.org/tovrin", "https://dav.example.org/tovrin"},
        {"  https://dav.example.org/a/b.tvk \n", "https://dav.example.org/a/b.tvk"},
        {"HTTPS://dav.example.org/", "HTTPS://dav.example.org/vault.tvk"},
        {"http://127.0.0.1:8080/dav/", "http://127.0.0.1:8080/dav/vault.tvk"},
        {"https://u:p@dav.example.org/", "https://u:p@dav.example.org/vault.tvk"},
        {"https://dav.example.org/?a=b/", "https://dav.example.org/?a=b/vault.tvk"},
        {"ftp://dav.example.org/", none},
        {"dav.example.org/tovrin/", none},
        {"http:///tovrin/", none},
        {"http:/tovrin/", none},
        {"http://:8080/", none},
        {"https://dav.example.org/my vault/", none},
        {"https://dav.example.org/%zz", none},
        {"   ", none},
        {"", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The fields are set directly, without make, so the outer blanks in one row show that this
        // method trims for itself.
        const std::optional<Url> remote = WebDavSyncConfig{.url = c.url}.remoteVaultURL();
        EXPECT_EQ(remote ? std::optional(remote->text()) : std::nullopt, c.remote);
    }
}

TEST(WebDavSyncConfigTest, IsConfiguredNeedsAUsableUrlAndAPassphraseOnly) {
    struct Case {
        const char* name;
        WebDavSyncConfig config;
        bool configured;
    };
    // Being switched on is not part of being configured, and neither is a login, since a server
    // may not ask for one. A passphrase of blanks counts as none, although it is stored exactly as
    // typed.
    const Case cases[] = {
        {"url and passphrase, sync off, no login",
         {.enabled = false, .url = "https://d.example/", .passphrase = "pw"},
         true},
        {"blank passphrase",
         {.enabled = true, .url = "https://d.example/", .passphrase = "  "},
         false},
        {"unusable url", {.enabled = true, .url = "ftp://d.example/", .passphrase = "pw"}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.config.isConfigured(), c.configured);
    }
}

TEST(WebDavSyncConfigTest, UrlAndUsernameAreTrimmedButSecretsKeptExactly) {
    const WebDavSyncConfig made = WebDavSyncConfig::make({.url = " https://d.example/ \n",
                                                          .username = " me ",
                                                          .password = " p ",
                                                          .passphrase = " q "});
    EXPECT_EQ(made.url, "https://d.example/");
    EXPECT_EQ(made.username, "me");
    EXPECT_EQ(made.password, " p ");
    EXPECT_EQ(made.passphrase, " q ");

    const WebDavSyncConfig decoded = json::decodeDocument<WebDavSyncConfig>(
        R"({"url":" https://d.example/ \n","username":"\tme","password":" p ","passphrase":" q "})");
    // The last field is true because automatic sync is on by default when its key is missing.
    EXPECT_EQ(decoded, (WebDavSyncConfig{false, "https://d.example/", "me", " p ", " q ", true}));
}

TEST(WebDavSyncConfigTest, CodecDefaultsMissingKeysAndWritesTheLastResultOnlyWhenPresent) {
    EXPECT_EQ(json::decodeDocument<WebDavSyncConfig>("{}"), WebDavSyncConfig{});
    // Null is treated as absent, for plain and for optional fields alike.
    EXPECT_EQ(json::decodeDocument<WebDavSyncConfig>(R"({"enabled":null,"lastError":null})"),
              WebDavSyncConfig{});
    // The last sync time and error are left out when empty, not written as null.
    EXPECT_EQ(json::encodeDocument(WebDavSyncConfig{}),
              R"({"autoSyncOnSave":true,"enabled":false,"passphrase":"","password":"",)"
              R"("url":"","username":""})");

    // Each field differs from its default, so one skipped by the codec would come back changed.
    const WebDavSyncConfig synced{true,  "https://d.example/",        "u",       "p", "q",
                                  false, dateFromSeconds(1714979289), "同步失败"};
    EXPECT_EQ(json::decodeDocument<WebDavSyncConfig>(json::encodeDocument(synced)), synced);
    EXPECT_EQ(testing::decodingFailure<WebDavSyncConfig>(R"({"autoSyncOnSave":"no"})").path(),
              "autoSyncOnSave");
    EXPECT_EQ(testing::decodingFailure<WebDavSyncConfig>(R"({"lastSyncAt":"yesterday"})").path(),
              "lastSyncAt");
}

} // namespace
} // namespace tovrin
