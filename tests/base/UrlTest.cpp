#include "core/base/Url.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using Text = std::optional<std::string>;

TEST(UrlTest, SplitsReferencesIntoTheirComponentsAsWritten) {
    struct Case {
        const char* text;
        Text scheme;
        Text authority;
        Text userInfo;
        const char* host;
        Text port;
        const char* path;
        Text query;
        Text fragment;
    };
    const Text none;
    const Case cases[] = {
        {"otpauth://totp/Acme:bob?secret=MFRGG&issuer=A%20b", "otpauth", "totp", none, "totp", none,
         "/Acme:bob", "secret=MFRGG&issuer=A%20b", none},
        {"OTPAUTH://TOTP/x?SECRET=MFRGG", "OTPAUTH", "TOTP", none, "TOTP", none, "/x",
         "SECRET=MFRGG", none},
        // No "//": no authority and no host, the rest is the path.
        {"otpauth:totp/x?secret=A", "otpauth", none, none, "", none, "totp/x", "secret=A", none},
        // An empty authority has no host; dot segments are kept.
        {"http:///a/../b", "http", "", none, "", none, "/a/../b", none, none},
        {"https://user:p%40ss@dav.example.org:8443/dav/?x#frag", "https",
         "user:p%40ss@dav.example.org:8443", "user:p%40ss", "dav.example.org", "8443", "/dav/", "x",
         "frag"},
        {"http://[::1]:8080/x", "http", "[::1]:8080", none, "[::1]", "8080", "/x", none, none},
        {"http://[v7.fe:80]", "http", "[v7.fe:80]", none, "[v7.fe:80]", none, "", none, none},
        {"http://host:", "http", "host:", none, "host", "", "", none, none},
        {"otpauth-migration://offline?data=ab%2Bc/d?e", "otpauth-migration", "offline", none,
         "offline", none, "", "data=ab%2Bc/d?e", none},
        // Relative references: a ":" after the first segment is fine.
        {"a/b:c?", none, none, none, "", none, "a/b:c", "", none},
        {"//host", none, "host", none, "host", none, "", none, none},
        {"", none, none, none, "", none, "", none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Url> url = Url::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->authority, c.authority);
        EXPECT_EQ(url->userInfo, c.userInfo);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->path, c.path);
        EXPECT_EQ(url->query, c.query);
        EXPECT_EQ(url->fragment, c.fragment);
        EXPECT_EQ(url->text(), c.text);
    }
}

TEST(UrlTest, RefusesTextThatIsNoUriReference) {
    const char* const cases[] = {
        "otpauth://totp/a b?secret=A",   // raw space
        "otpauth://totp/x?secret=A B",   // raw space in the query
        "otpauth://totp/a%zzb?secret=A", // "%" without two hex digits
        "otpauth://totp/x?secret=A%2",   // escape cut short at the end
        "http://h/%",                    //
        "https://例子.cn/dav/",          // non-ASCII must be escaped
        "http://h/a|b",                  // "|" is outside the character set
        "http://ho st/",                 // space in the host
        "http://h:8o/",                  // port with a letter
        "http://[::1/",                  // unclosed IP literal
        "http://[1:2:3:4:5:6:7:8:9]/",   // too many pieces
        "http://[1::2::3]/",             // two gaps
        "http://[::1]x/",                // junk after the literal
        "http://a@b@c/",                 // "@" in the host
        "1http://h/",                    // scheme starting with a digit
        ":foo",                          // empty scheme
        "a_b:c",                         // "_" is not a scheme character
        "http://h/#a#b",                 // "#" inside the fragment
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Url::parse(text));
    }
}

TEST(UrlTest, QueryItemsAreSplitAtTheFirstEqualsSignAndDecoded) {
    const Url url =
        *Url::parse("otpauth://totp/x?secret=MF%52GG&issuer=A%26B%3Dc+d&flag&k==v&&%E4%B8%AD=%FF");
    const std::vector<UrlQueryItem> expected = {
        {"secret", "MFRGG"}, {"issuer", "A&B=c+d"}, {"flag", std::nullopt},
        {"k", "=v"},         {"", std::nullopt},    {"中", "\xEF\xBF\xBD"},
    };
    EXPECT_EQ(url.queryItems(), expected);
    EXPECT_TRUE(Url::parse("otpauth://totp/x")->queryItems().empty());
    EXPECT_TRUE(Url::parse("otpauth://totp/x?")->queryItems().empty());
}

TEST(UrlTest, PercentDecodingNeedsWellFormedEscapesAndUtf8) {
    EXPECT_EQ(Url::parse("otpauth://totp/Acme%3Abob%20%E5%B0%8F")->decodedPath(), "/Acme:bob 小");
    EXPECT_EQ(Url::percentDecoded("%2541"), "%41"); // decoded once only
    EXPECT_EQ(Url::percentDecoded("100%"), std::nullopt);
    EXPECT_EQ(Url::percentDecoded("%G1"), std::nullopt);
    EXPECT_EQ(Url::percentDecoded("%FF"), std::nullopt);
    EXPECT_EQ(Url::percentDecoded("a+b"), "a+b");
}

TEST(UrlTest, PercentEncodingKeepsUnreservedAndChosenCharacters) {
    EXPECT_EQ(Url::percentEncoded("a b;c/小~", "/"), "a%20b%3Bc/%E5%B0%8F~");
    EXPECT_EQ(Url::percentEncoded("&=+", "&="), "&=%2B");
    const std::string encoded = Url::percentEncoded("Ünïcode & 50%", "");
    EXPECT_EQ(Url::percentDecoded(encoded), "Ünïcode & 50%");
}

TEST(UrlTest, WebLinksAreHttpOrHttpsWithAHost) {
    struct Case {
        const char* text;
        bool isWebLink;
    };
    const Case cases[] = {
        {"https://example.com/verify?token=abc", true},
        {"HTTP://Example.com", true},
        {"https://例子.cn/登录?a=b|c&d={e}", true}, // unescaped characters of mail links
        {"https://example.com/100%", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"tovrin://totp/x", false},
        {"https:///path", false},
        {"https:example.com", false},
        {"//example.com/x", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nx", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Url::isWebLink(c.text), c.isWebLink);
    }
}

TEST(UrlTest, UnencryptedRemoteMeansPlainHttpToAnotherMachine) {
    struct Case {
        const char* text;
        bool unencryptedRemote;
    };
    const Case cases[] = {
        {"http://nas.example:5005/dav", true},
        {"http://192.168.1.10/dav", true},
        {"  HTTP://Example.com/  ", true},
        {"http://[2001:db8::1]:8080/", true},
        // Just outside the loopback network, and names that only look local.
        {"http://128.0.0.1/", true},
        {"http://127.0.0.1.example.com/", true},
        {"http://localhost.example.com/", true},
        {"http://localhost:8080/v1", false},
        {"http://LOCALHOST./v1", false},
        {"http://dav.localhost/", false},
        {"http://127.0.0.1:11434/v1", false},
        {"http://127.8.9.10/", false},
        {"http://user:secret@127.0.0.1/", false},
        {"http://[::1]:8080/", false},
        {"http://[::ffff:127.0.0.1]/", false},
        {"https://example.com/", false},
        {"ftp://example.com/", false},
        {"example.com/dav", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Url::isUnencryptedRemote(c.text), c.unencryptedRemote);
    }
}

} // namespace
} // namespace tovrin
