/*
 * Checks a stored one-time-password entry from creation to display. The constructor cleans its
 * text and holds the numbers within limits, but decoding takes stored values unchanged, even out
 * of range, so that encoding gives back the same document. Display name, subtitle, search and
 * reference are then derived from the fields, with the reference built on the display name.
 */
#include "core/model/TotpItem.hpp"

#include "support/DecodingExpectations.hpp"
#include "support/JsonTree.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using json::DecodingErrorKind;

const Date created = dateFromSeconds(1714979289);
const Date updated = dateFromSeconds(1714979300);

// The defaults of 6 digits and 30 seconds reappear in the expected subtitle "6 位 · 30s", so
// changing them here breaks that case.
TotpItem makeItem(std::string_view issuer, std::string_view account, std::int64_t digits = 6,
                  std::int64_t period = 30) {
    return TotpItem("5b0c8e5e-7d6f-4a39-9a63-2f3c2f9b8d10", issuer, account, "JBFHX9CSUMMI2IFV",
                    digits, period, TotpAlgorithm::sha1, false, {}, created, updated);
}

// Values the constructor would alter are deliberate here: 12 digits, a period of 0, and untrimmed
// issuer and account. The keys are in ascending order so that the text can be compared directly
// with the encoder's output.
constexpr const char* storedItem =
    R"({"account":" alice ","algorithm":"SHA512","createdAt":"2024-05-06T07:08:09Z",)"
    R"("digits":12,"favorite":true,"id":"ID-1","issuer":"  GitHub\n","period":0,)"
    R"("secret":"mfr gg-1","tags":["work","dev"],"updatedAt":"2024-05-06T07:08:20Z"})";

TEST(TotpItemTest, ConstructorTrimsNormalisesTheSecretAndHoldsDigitsAndPeriod) {
    struct Case {
        const char* name;
        std::int64_t digits, period, storedDigits, storedPeriod;
    };
    // Digits are held to 4 through 10 and the period to 5 through 300 seconds. For example, 3
    // digits become 4 and a period of 1000 becomes 300, while negative numbers end at the lower
    // limits.
    const Case cases[] = {
        {"in range", 8, 60, 8, 60},
        {"below", 3, 1000, 4, 300},
        {"above", 11, 0, 10, 5},
        {"negative", -7, -30, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The account starts with an ideographic space, so trimming has to cover Unicode blanks
        // and not just ASCII ones.
        const TotpItem item("id", "  GitHub\n", "\u3000alice@example.com\t",
                            "jbsw y3dp-ehpk 3pxp==", c.digits, c.period, TotpAlgorithm::sha256,
                            true, {"a"}, created, updated);
        EXPECT_EQ(item.issuer, "GitHub");
        EXPECT_EQ(item.account, "alice@example.com");
        EXPECT_EQ(item.secret, "JBFHX9CSUMMI2IFV");
        EXPECT_EQ(item.digits, c.storedDigits);
        EXPECT_EQ(item.period, c.storedPeriod);
    }
}

TEST(TotpItemTest, DecodingTakesValuesAsStoredAndEncodingRoundTrips) {
    const TotpItem item = json::decodeDocument<TotpItem>(storedItem);
    EXPECT_EQ(item.issuer, "  GitHub\n");
    EXPECT_EQ(item.account, " alice ");
    EXPECT_EQ(item.secret, "mfr gg-1");
    EXPECT_EQ(item.digits, 12);
    EXPECT_EQ(item.period, 0);
    EXPECT_EQ(item.algorithm, TotpAlgorithm::sha512);
    EXPECT_TRUE(item.favorite);
    EXPECT_EQ(item.tags, (std::vector<std::string>{"work", "dev"}));
    EXPECT_EQ(item.createdAt, created);
    EXPECT_EQ(item.updatedAt, dateFromSeconds(1714979300));
    // Comparing the text as well as the item shows that nothing is repaired on the way out: 12
    // digits and a period of 0 are written back as they were read.
    EXPECT_EQ(json::encodeDocument(item), storedItem);
    EXPECT_EQ(json::decodeDocument<TotpItem>(json::encodeDocument(item)), item);
}

TEST(TotpItemTest, DecodingRequiresEveryKeyAndExactValues) {
    testing::expectEveryKeyRequired<TotpItem>(storedItem);
    const json::Json stored = json::parse(storedItem);
    struct Case {
        const char* key;
        json::Json value;
        DecodingErrorKind kind;
    };
    // Each row replaces one key of a valid document, so the reported error can come from that key
    // alone. Raw algorithm names must match exactly, and a date with fractional seconds is refused
    // even though it is otherwise well formed.
    const Case cases[] = {
        {"algorithm", "sha256", DecodingErrorKind::dataCorrupted},
        {"algorithm", "SHA-256", DecodingErrorKind::dataCorrupted},
        {"tags", nullptr, DecodingErrorKind::valueNotFound},
        {"digits", "6", DecodingErrorKind::typeMismatch},
        {"createdAt", "2024-05-06T07:08:09.5Z", DecodingErrorKind::dataCorrupted},
        {"updatedAt", 1714979289, DecodingErrorKind::typeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh copy for each row keeps one bad value from carrying over into the next.
        json::Json changed = stored;
        changed[c.key] = c.value;
        testing::expectDecodingFailure<TotpItem>(json::write(changed), c.kind, c.key);
    }
}

TEST(TotpItemTest, AlgorithmRawValuesAreExactWhileParsingIsLenient) {
    EXPECT_EQ(fromRawValue<TotpAlgorithm>("SHA256"), TotpAlgorithm::sha256);
    EXPECT_EQ(fromRawValue<TotpAlgorithm>("sha256"), std::nullopt);
    EXPECT_EQ(rawValue(TotpAlgorithm::sha512), "SHA512");
    struct Case {
        std::optional<std::string_view> name;
        TotpAlgorithm expected;
    };
    // Parsing trims, ignores case and drops hyphens, so " sha-256 " is read as SHA256. A space
    // inside the name is not dropped, so "SHA 256" counts as unknown. Unknown, empty and absent
    // names fall back to SHA1 instead of failing, unlike the raw values above.
    const Case cases[] = {
        {std::nullopt, TotpAlgorithm::sha1}, {" sha-256 ", TotpAlgorithm::sha256},
        {"SHA256", TotpAlgorithm::sha256},   {"\tSha512\n", TotpAlgorithm::sha512},
        {"SHA-512", TotpAlgorithm::sha512},  {"SHA1", TotpAlgorithm::sha1},
        {"", TotpAlgorithm::sha1},           {"MD5", TotpAlgorithm::sha1},
        {"SHA 256", TotpAlgorithm::sha1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        EXPECT_EQ(parseTotpAlgorithm(c.name), c.expected);
    }
}

TEST(TotpItemTest, DisplayNameAndSubtitle) {
    struct Case {
        const char* name;
        TotpItem item;
        const char* displayName;
        const char* subtitle;
    };
    // Built empty and filled field by field to bypass the constructor's trimming, which gives the
    // state a decoded item can have.
    TotpItem blankIssuer;
    blankIssuer.issuer = "  ";
    blankIssuer.account = "bob";
    // The display name is the issuer, else the account, else "2FA". Once the account has served as
    // the name, the subtitle shows digits and period instead of repeating it. The test for an
    // issuer is emptiness, not blankness, so two spaces still count as one.
    const Case cases[] = {
        {"issuer and account", makeItem("GitHub", "alice"), "GitHub", "alice"},
        {"account only", makeItem("", "alice", 8, 60), "alice", "8 位 · 60s"},
        {"neither", makeItem("", ""), "2FA", "6 位 · 30s"},
        {"decoded blank issuer counts", blankIssuer, "  ", "bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.displayName(), c.displayName);
        EXPECT_EQ(c.item.subtitle(), c.subtitle);
    }
}

TEST(TotpItemTest, MatchesIssuerAccountTagsOrTheWholeId) {
    TotpItem item = makeItem("GitHub", "alice@example.com");
    item.tags = {"Work"};
    item.id = "5b0c8e5e-7d6f-4a39-9a63-2f3c2f9b8d10";
    struct Case {
        const char* query;
        bool matches;
    };
    // Query text is trimmed and compared without regard to case, and a blank query matches.
    // Issuer, account and tags match on a part.
    const Case cases[] = {
        {"", true},
        {" \n", true},
        {"hub", true},
        {"  GITHUB ", true},
        {"ALICE@", true},
        {"work", true},
        {"5B0C8E5E-7D6F-4A39-9A63-2F3C2F9B8D10", true},
        {"5b0c8e5e", false}, // the id matches only as a whole
        {"jbswy3dp", false}, // the secret is never searched
        {"gitlab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(item.matches(c.query), c.matches);
    }
}

TEST(TotpItemTest, ReferenceCarriesTheDisplayNameUnescaped) {
    EXPECT_EQ(makeItem("GitHub", "alice").referenceURI(), "tovrin://totp/GitHub");
    // With issuer and account both empty, the fallback name goes into the reference, so such items
    // share one reference.
    EXPECT_EQ(makeItem("", "").referenceURI(), "tovrin://totp/2FA");
    EXPECT_EQ(makeItem("My Bank/EU", "x").referenceURI(), "tovrin://totp/My Bank/EU");
    EXPECT_EQ(makeItem("GitHub", "alice").cliCommand(), "tovrin get tovrin://totp/GitHub");
    // Quotes appear because of the space in the name.
    EXPECT_EQ(makeItem("My Bank", "x").cliCommand(), "tovrin get \"tovrin://totp/My Bank\"");
}

} // namespace
} // namespace tovrin
