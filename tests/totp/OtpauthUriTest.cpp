#include "core/totp/OtpauthUri.hpp"

#include "core/base/Url.hpp"
#include "support/ItemIdChecks.hpp"
#include "totp/TotpItemFields.hpp"
#include "totp/TypedSecrets.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::fieldsOf;
using testing::fixedClock;
using testing::makeItem;
using testing::totpFailure;
using testing::TotpItemFields;

TEST(OtpauthUriTest, WritesParametersInFixedOrderWithEscapedLabelAndIssuer) {
    struct Case {
        const char* name;
        // Digits, period and algorithm may be left out, which means 6, 30 and SHA-1.
        TotpItemFields item;
        const char* uri;
    };
    // Label and query escape different characters, so an issuer can look different in its two
    // places. "A&B=C+D;E?F" is written as "A&B=C+D%3BE%3FF" in the label, where ";" and "?" are
    // escaped, but as "A%26B%3DC%2BD;E?F" in the parameter, where "&", "=" and "+" are. An issuer
    // holding a colon is kept out of the label; if the account has one too, the label starts with
    // a bare colon, ":x:y", so that "x" is not read as the issuer.
    const Case cases[] = {
        {"issuer and account",
         {"Acme", "bob", "MFRGG"},
         "otpauth://totp/Acme:bob?secret=MFRGG&digits=6&period=30&algorithm=SHA1&issuer=Acme"},
        {"no issuer: the account is the label",
         {"", "bob", "MFRGG", 8, 60, TotpAlgorithm::sha256},
         "otpauth://totp/bob?secret=MFRGG&digits=8&period=60&algorithm=SHA256"},
        {"neither issuer nor account",
         {"", "", "MFRGG", 6, 30, TotpAlgorithm::sha512},
         "otpauth://totp/2FA?secret=MFRGG&digits=6&period=30&algorithm=SHA512"},
        {"no account: the label keeps its colon",
         {"Acme", "", "MFRGG"},
         "otpauth://totp/Acme:?secret=MFRGG&digits=6&period=30&algorithm=SHA1&issuer=Acme"},
        {"space and semicolon in the label",
         {"My Bank", "a;b", "MFRGG"},
         "otpauth://totp/My%20Bank:a%3Bb?secret=MFRGG&digits=6&period=30&algorithm=SHA1"
         "&issuer=My%20Bank"},
        {"query delimiters in the issuer",
         {"A&B=C+D;E?F", "x", "MFRGG"},
         "otpauth://totp/A&B=C+D%3BE%3FF:x?secret=MFRGG&digits=6&period=30&algorithm=SHA1"
         "&issuer=A%26B%3DC%2BD;E?F"},
        {"percent and hash",
         {"100%", "#1", "MFRGG"},
         "otpauth://totp/100%25:%231?secret=MFRGG&digits=6&period=30&algorithm=SHA1"
         "&issuer=100%25"},
        {"Chinese as upper-case UTF-8 escapes",
         {"银行", "张三", "MFRGG"},
         "otpauth://totp/%E9%93%B6%E8%A1%8C:%E5%BC%A0%E4%B8%89?secret=MFRGG&digits=6&period=30"
         "&algorithm=SHA1&issuer=%E9%93%B6%E8%A1%8C"},
        {"colon in the issuer: only the parameter carries it",
         {"a:b", "bob", "MFRGG"},
         "otpauth://totp/bob?secret=MFRGG&digits=6&period=30&algorithm=SHA1&issuer=a:b"},
        {"colons in issuer and account",
         {"a:b", "x:y", "MFRGG"},
         "otpauth://totp/:x:y?secret=MFRGG&digits=6&period=30&algorithm=SHA1&issuer=a:b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(makeItem(c.item).otpauthURI(), c.uri);
    }
}

TEST(OtpauthUriTest, WrittenUrisReadBackToTheSameItem) {
    // Most pairs carry the awkward character in both issuer and account, since the account travels
    // only in the label and the issuer also as a parameter.
    const TotpItemFields items[] = {
        {"Acme", "bob@example.com", "MFRGGZDFMZTWQ2LK", 6, 30, TotpAlgorithm::sha1},
        {"Acme", "bob:work", "MFRGG", 8, 60, TotpAlgorithm::sha256},
        {"a:b", "bob", "MFRGG", 7, 45, TotpAlgorithm::sha512},
        {"a:b", "x:y", "MFRGG"},
        {"a/b", "c/d", "MFRGG"},
        {"What?", "Who?", "MFRGG"},
        {"#tag", "x#y", "MFRGG"},
        {"100%", "50% off", "MFRGG"},
        {"A&B", "c&d", "MFRGG"},
        {"A=B", "c=d", "MFRGG"},
        {"C++", "a+b", "MFRGG"},
        {"My Bank", "John Smith", "MFRGG"},
        {"a;b", "c;d", "MFRGG"},
        {"银行", "张三@例子.中国", "MFRGG"},
        {"Acme", "", "MFRGG"},
        {"a:b", "", "MFRGG"},
    };
    for (const TotpItemFields& fields : items) {
        const std::string uri = makeItem(fields).otpauthURI();
        SCOPED_TRACE(uri);
        const TotpItem read = TotpEngine::parseOtpauthURI(uri, fixedClock);
        EXPECT_EQ(fieldsOf(read), fields);
        // The URI carries no id and no times, so the item read gets a new id and takes both times
        // from the clock.
        EXPECT_TRUE(testing::isNewItemId(read.id)) << read.id;
        EXPECT_EQ(read.createdAt, fixedClock());
        EXPECT_EQ(read.updatedAt, fixedClock());
    }
}

// The exception to the round trip: the label "bob" has no colon and no issuer parameter stands
// beside it, so the name moves from the account to the issuer.
TEST(OtpauthUriTest, ItemsWithoutIssuerReadBackWithTheLabelAsIssuer) {
    const TotpItem read =
        TotpEngine::parseOtpauthURI(makeItem({"", "bob", "MFRGG"}).otpauthURI(), fixedClock);
    EXPECT_EQ(fieldsOf(read), (TotpItemFields{"bob", "", "MFRGG"}));
}

// The scheme, the type and the parameter names are read in either case, and a non-blank issuer
// parameter beats the label's prefix. The label is decoded twice: "%2541" becomes "%41" and then
// "A", while "%25zz" stays at "%zz" because that is no valid escape. A label of ":bob" gives the
// issuer "2FA" and keeps bob as the account, unlike the same name in a migration entry.
TEST(OtpauthUriTest, ReadsLabelsParametersAndDefaults) {
    struct Case {
        const char* uri;
        TotpItemFields item;
    };
    // Numbers out of range are clamped, and unreadable ones give the default. Digits of 2 or -3
    // become 4, and periods of 0 and 999 become 5 and 300; "abc", "-+1" and a number too large to
    // hold give 6 digits or 30 seconds. "+45" is read as 45. When a parameter is repeated the
    // first one counts, so digits=9 beats digits=5.
    const Case cases[] = {
        {"OTPAUTH://TOTP/x?SECRET=MFRGG", {"x", "", "MFRGG"}},
        {"  otpauth://totp/Acme:bob?secret=mfrg-gq&Issuer=Other\n", {"Other", "bob", "MFRGGQ"}},
        {"otpauth://totp/%20Acme%20:%20bob%20?secret=MFRGG", {"Acme", "bob", "MFRGG"}},
        {"otpauth://totp/bob?secret=MFRGG&issuer=Acme", {"Acme", "bob", "MFRGG"}},
        {"otpauth://totp/?secret=MFRGG", {"2FA", "", "MFRGG"}},
        {"otpauth://totp/:bob?secret=MFRGG", {"2FA", "bob", "MFRGG"}},
        {"otpauth:Acme:bob?secret=MFRGG", {"Acme", "bob", "MFRGG"}},
        {"otpauth://totp/%2541?secret=MFRGG", {"A", "", "MFRGG"}},
        {"otpauth://totp/%25zz?secret=MFRGG", {"%zz", "", "MFRGG"}},
        {"otpauth://totp/x?secret=MFRGG&issuer=%20", {"x", "", "MFRGG"}},
        {"otpauth://totp/x?secret=MFRGG&digits=8&period=+45&algorithm=sha-512",
         {"x", "", "MFRGG", 8, 45, TotpAlgorithm::sha512}},
        {"otpauth://totp/x?secret=MFRGG&digits=abc&period=%2030&algorithm=MD5",
         {"x", "", "MFRGG", 6, 30, TotpAlgorithm::sha1}},
        {"otpauth://totp/x?secret=MFRGG&digits=2&period=0", {"x", "", "MFRGG", 4, 5}},
        {"otpauth://totp/x?secret=MFRGG&digits=99999999999999999999&period=999",
         {"x", "", "MFRGG", 6, 300}},
        {"otpauth://totp/x?secret=MFRGG&digits=-3&period=-+1", {"x", "", "MFRGG", 4, 30}},
        {"otpauth://totp/x?secret=MFRGG&digits=9&digits=5&unknown=1", {"x", "", "MFRGG", 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(fieldsOf(TotpEngine::parseOtpauthURI(c.uri, fixedClock)), c.item);
    }
}

TEST(OtpauthUriTest, RefusesWhatIsNoTotpUri) {
    struct Case {
        const char* uri;
        TotpError error;
    };
    const TotpError missingSecret = TotpError::invalidURI("缺少 secret 参数");
    const TotpError malformed = TotpError::invalidURI("格式错误");
    const TotpError wrongScheme = TotpError::invalidURI("scheme 必须为 otpauth://");
    // The type is reported in lower case, so "HOTP" and "hotp" give the same error. A first secret
    // without a value counts as missing even if a second one has a value. "MFRG1" fails because 1
    // is not in the Base32 alphabet, and "A" because one character holds five bits, less than a
    // byte.
    const Case cases[] = {
        {"otpauth://totp/a b?secret=MFRGG", malformed},
        {"otpauth://totp/x?secret=MFRGG%G1", malformed},
        {"otpauth://totp/%FF?secret=MFRGG", malformed},
        {"", wrongScheme},
        {"totp/x?secret=MFRGG", wrongScheme},
        {"https://totp/x?secret=MFRGG", wrongScheme},
        {"otpauth://hotp/x?secret=MFRGG", TotpError::invalidURI("暂仅支持 TOTP（收到 hotp）")},
        {"otpauth://HOTP/x?secret=MFRGG", TotpError::invalidURI("暂仅支持 TOTP（收到 hotp）")},
        {"otpauth://totp/x", missingSecret},
        {"otpauth://totp/x?secret=", missingSecret},
        {"otpauth://totp/x?secret=%20%20", missingSecret},
        {"otpauth://totp/x?secret&secret=MFRGG", missingSecret},
        {"otpauth://totp/x?secret=MFRG1", TotpError::invalidBase32()},
        {"otpauth://totp/x?secret=A", TotpError::invalidBase32()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(totpFailure([&] { TotpEngine::parseOtpauthURI(c.uri); }), c.error);
    }
}

TEST(OtpauthUriTest, SecretsAreStoredAsTypedOrRefused) {
    for (const testing::TypedSecret& c : testing::typedSecrets()) {
        SCOPED_TRACE(c.name);
        // Escaped, so that whatever was typed reaches the parser as one value and is not cut at a
        // query delimiter.
        const std::string uri = "otpauth://totp/x?secret=" + Url::percentEncoded(c.typed);
        // An entry without a stored form is one that must be refused as invalid Base32.
        if (c.stored) {
            EXPECT_EQ(TotpEngine::parseOtpauthURI(uri, fixedClock).secret, *c.stored);
        } else {
            EXPECT_EQ(totpFailure([&] { TotpEngine::parseOtpauthURI(uri); }),
                      TotpError::invalidBase32());
        }
    }
}

TEST(OtpauthUriTest, QueryValueTakesTheFirstItemOfTheName) {
    const std::vector<UrlQueryItem> items = {
        {"Secret", std::nullopt}, {"secret", "B"}, {"ISSUER", "A"}, {"issuer", "C"}};
    // "Secret" matches regardless of case and has no value, so the later "B" is not used. The
    // result is the same as for "digits" below, which is not in the list at all; a caller cannot
    // tell the two apart.
    EXPECT_EQ(TotpEngine::queryValue("secret", items), std::nullopt);
    EXPECT_EQ(TotpEngine::queryValue("issuer", items), "A");
    EXPECT_EQ(TotpEngine::queryValue("digits", items), std::nullopt);
}

} // namespace
} // namespace tovrin
