/*
 * Checks what a stored credential does with its text: cleaning on construction, reading and
 * writing as JSON, and what the list row, the search and the command line show of it. Two ways in
 * are contrasted. The constructor trims names, while decoding keeps text exactly as stored, so
 * later steps such as the subtitle have to cope with blanks themselves. Several tests loop over a
 * table of cases, tracing each row by name or query so that a failure can be placed. Masking shows
 * little of the value, and search ignores it.
 */
#include "core/model/SecretItem.hpp"

#include "support/DecodingExpectations.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using json::DecodingErrorKind;

// The same instant as 2024-05-06T07:08:09Z in the JSON below. The updatedAt in the decoding test
// is one second later, hence 1714979290 there.
const Date created = dateFromSeconds(1714979289);

// The value comes before domain and username here, unlike in the constructor, so a test about
// masking can stop after three arguments. Mind the order when adding a call: most parameters are
// text, and a swap would still compile.
SecretItem makeSecret(CredentialKind kind, std::string_view name, std::string value,
                      std::string_view domain = "", std::string_view username = "",
                      std::string note = "") {
    return SecretItem("c1", kind, name, domain, username, std::move(value), "",
                      AiAccessPolicy::deny, std::move(note), {}, false, created, created);
}

// The TOTP secret loses spaces, hyphens and padding and goes to upper case. Value and note keep
// their outer blanks, because a blank can be part of a password and trimming would change it
// unnoticed.
TEST(SecretItemTest, ConstructorTrimsNamesAndNormalisesTheTotpSecretOnly) {
    const SecretItem item("c1", CredentialKind::login, " GitHub\n", "\tgithub.com ", " alice ",
                          "  pass word  ", "jbsw y3dp-ehpk 3pxp==", AiAccessPolicy::prompt,
                          "  note  ", {"t"}, true, created, created);
    EXPECT_EQ(item.name, "GitHub");
    EXPECT_EQ(item.domain, "github.com");
    EXPECT_EQ(item.username, "alice");
    EXPECT_EQ(item.value, "  pass word  ");
    EXPECT_EQ(item.totpSecret, "JBFHX9CSUMMI2IFV");
    EXPECT_EQ(item.note, "  note  ");
    EXPECT_TRUE(item.hasTotp());
    EXPECT_FALSE(makeSecret(CredentialKind::login, "x", "v").hasTotp());
}

TEST(SecretItemTest, DecodingFillsMissingOptionalKeysAndKeepsPresentValuesAsStored) {
    // Floored so that a default date cut to whole seconds still passes the lower bound.
    const Date before = std::chrono::floor<std::chrono::seconds>(systemNow());
    // The name keeps the blanks that the constructor would have removed. A null note counts as a
    // missing one, whereas a null value is an error in the next test.
    const SecretItem minimal =
        json::decodeDocument<SecretItem>(R"({"id":"c1","name":" n ","value":"v","note":null})");
    const Date after = systemNow();
    EXPECT_EQ(minimal.kind, CredentialKind::kv);
    EXPECT_EQ(minimal.aiPolicy, AiAccessPolicy::deny);
    EXPECT_EQ(minimal.name, " n ");
    EXPECT_EQ(minimal.domain, "");
    EXPECT_EQ(minimal.username, "");
    EXPECT_EQ(minimal.totpSecret, "");
    EXPECT_EQ(minimal.note, "");
    EXPECT_TRUE(minimal.tags.empty());
    EXPECT_FALSE(minimal.favorite);
    EXPECT_GE(minimal.createdAt, before);
    EXPECT_LE(minimal.updatedAt, after);
    EXPECT_LE(minimal.createdAt, minimal.updatedAt);

    // The keys stand in ascending order without spaces, as the encoder writes them, so the same
    // text serves as input and as the expected output of the round trip.
    const std::string full =
        R"({"aiPolicy":"prompt","createdAt":"2024-05-06T07:08:09Z","domain":" d ",)"
        R"("favorite":true,"id":"c2","kind":"login","name":"n","note":"x",)"
        R"("tags":["a"],"totpSecret":"jbsw-y3dp","updatedAt":"2024-05-06T07:08:10Z",)"
        R"("username":"u","value":" p "})";
    const SecretItem login = json::decodeDocument<SecretItem>(full);
    EXPECT_EQ(login.kind, CredentialKind::login);
    EXPECT_EQ(login.aiPolicy, AiAccessPolicy::prompt);
    EXPECT_EQ(login.domain, " d ");
    EXPECT_EQ(login.totpSecret, "jbsw-y3dp");
    EXPECT_EQ(login.updatedAt, dateFromSeconds(1714979290));
    EXPECT_EQ(json::encodeDocument(login), full);
}

TEST(SecretItemTest, DecodingFailures) {
    // For a required key, absence and null are different errors. Text that is no accepted value is
    // corrupted data, while the wrong JSON type, such as "true" in quotes for a flag, is a
    // mismatch.
    const testing::DecodingFailureCase cases[] = {
        {"no id", R"({"name":"n","value":"v"})", DecodingErrorKind::keyNotFound, "id"},
        {"no name", R"({"id":"c","value":"v"})", DecodingErrorKind::keyNotFound, "name"},
        {"null value", R"({"id":"c","name":"n","value":null})", DecodingErrorKind::valueNotFound,
         "value"},
        {"unknown kind", R"({"id":"c","name":"n","value":"v","kind":"Login"})",
         DecodingErrorKind::dataCorrupted, "kind"},
        {"unknown policy", R"({"id":"c","name":"n","value":"v","aiPolicy":"ask"})",
         DecodingErrorKind::dataCorrupted, "aiPolicy"},
        {"date with offset",
         R"({"id":"c","name":"n","value":"v","createdAt":"2024-05-06T07:08:09+01:00"})",
         DecodingErrorKind::dataCorrupted, "createdAt"},
        {"favorite as text", R"({"id":"c","name":"n","value":"v","favorite":"true"})",
         DecodingErrorKind::typeMismatch, "favorite"},
    };
    testing::expectDecodingFailures<SecretItem>(cases);
}

TEST(SecretItemTest, LabelsAndRawValues) {
    EXPECT_EQ(rawValue(CredentialKind::login), "login");
    EXPECT_EQ(fromRawValue<AiAccessPolicy>("allow"), AiAccessPolicy::allow);
    // Raw values are compared with case, so a capital letter gives no policy instead of a near
    // match.
    EXPECT_EQ(fromRawValue<AiAccessPolicy>("Allow"), std::nullopt);
    EXPECT_EQ(displayName(CredentialKind::kv), "KV 密钥");
    EXPECT_EQ(displayName(CredentialKind::login), "账号密码");
    EXPECT_EQ(displayName(AiAccessPolicy::deny), "禁止 AI");
    EXPECT_EQ(displayName(AiAccessPolicy::prompt), "需本机审批");
    EXPECT_EQ(displayName(AiAccessPolicy::allow), "允许自动注入");
    EXPECT_EQ(shortName(AiAccessPolicy::deny), "禁止");
    EXPECT_EQ(shortName(AiAccessPolicy::prompt), "需审批");
    EXPECT_EQ(shortName(AiAccessPolicy::allow), "自动");
}

TEST(SecretItemTest, MaskedValueHidesMostOfTheSecret) {
    struct Case {
        const char* name;
        std::string value;
        const char* masked;
    };
    // The length is counted after trimming. Below 24 characters only bullets appear, at least four
    // and at most eight: 3 gives 4, 6 gives 6, and 23 gives 8, so the bullets do not reveal a
    // longer length. From 24 on, the first and last four characters show around four bullets. A
    // letter with its combining accent counts as one character, so the cut cannot split them.
    const Case cases[] = {
        {"empty", "", "••••"},
        {"blank", " \n ", "••••"},
        {"three", "abc", "••••"},
        {"six, spaces not counted", "  abcdef\t", "••••••"},
        {"eight", "abcdefgh", "••••••••"},
        {"nine shows nothing", "abcdefghi", "••••••••"},
        {"twenty-three", "abcdefghijklmnopqrstuvw", "••••••••"},
        {"twenty-four", "abcdefghijklmnopqrstuvwx", "abcd••••uvwx"},
        {"characters, not bytes", "密码密码密码密码密码密码密码密码密码密码密码密码",
         "密码密码••••密码密码"},
        {"combining marks stay whole", "e\u0301bcd" + std::string(20, 'x') + "wxy\u00e9",
         "e\u0301bcd••••wxy\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(makeSecret(CredentialKind::kv, "n", c.value).maskedValue(), c.masked);
    }
}

TEST(SecretItemTest, Subtitle) {
    struct Case {
        const char* name;
        SecretItem item;
        const char* subtitle;
    };
    // The domain is set after construction because the constructor would trim it to empty. The
    // note needs no such step, as it is kept untrimmed.
    SecretItem blankLogin = makeSecret(CredentialKind::login, "n", "secret", "", "", " \n");
    blankLogin.domain = "  ";
    // A login joins whichever of domain and username is not blank, then falls back to the trimmed
    // note and last to the masked value: "secret" has six characters, so six bullets. A key-value
    // item skips straight to the note.
    const Case cases[] = {
        {"login with domain and user",
         makeSecret(CredentialKind::login, "n", "v", "github.com", "alice"), "github.com · alice"},
        {"login with user only", makeSecret(CredentialKind::login, "n", "v", "", "alice"), "alice"},
        {"login with domain only", makeSecret(CredentialKind::login, "n", "v", "github.com"),
         "github.com"},
        {"login with a note", makeSecret(CredentialKind::login, "n", "v", "", "", " remember "),
         "remember"},
        {"blank login", blankLogin, "••••••"},
        {"kv with note", makeSecret(CredentialKind::kv, "n", "v", "d", "u", "\tnote\n"), "note"},
        {"kv ignores domain and user", makeSecret(CredentialKind::kv, "n", "v", "d", "u"), "••••"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.subtitle(), c.subtitle);
    }
}

TEST(SecretItemTest, MatchesTextsButNeverTheSecrets) {
    SecretItem item("A1B2", CredentialKind::login, "GitHub", "github.com", "alice", "hunter2",
                    "JBSWY3DP", AiAccessPolicy::allow, "Personal", {"Dev"}, false, created,
                    created);
    struct Case {
        const char* query;
        bool matches;
    };
    // The query is trimmed and case is ignored; a blank query matches everything. The id must
    // match whole, so "a1b2" finds the item and "a1b" does not.
    const Case cases[] = {
        {"  ", true},       {"HUB", true},       {".com", true},    {"Ali", true},
        {"personal", true}, {"dev", true},       {"a1b2", true},    {"a1b", false},
        {"hunter2", false}, {"jbswy3dp", false}, {"gitlab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(item.matches(c.query), c.matches);
    }
}

TEST(SecretItemTest, ReferencesCarryTheNameUnescaped) {
    const SecretItem kv = makeSecret(CredentialKind::kv, "Open AI/key", "v");
    const SecretItem login = makeSecret(CredentialKind::login, "GitHub", "v");
    EXPECT_EQ(kv.referenceURI(), "tovrin://secret/Open AI/key");
    EXPECT_EQ(login.referenceURI(), "tovrin://login/GitHub");
    // The username, password and TOTP forms use the login path whatever the kind, as this
    // key-value item shows.
    EXPECT_EQ(kv.usernameReferenceURI(), "tovrin://login/Open AI/key/username");
    EXPECT_EQ(login.passwordReferenceURI(), "tovrin://login/GitHub/password");
    EXPECT_EQ(login.totpReferenceURI(), "tovrin://login/GitHub/totp");
    // The reference is quoted because its name holds a space, which a shell would split into two
    // arguments; the name without one stays bare.
    EXPECT_EQ(kv.cliCommand(), "tovrin get \"tovrin://secret/Open AI/key\"");
    EXPECT_EQ(login.cliCommand(), "tovrin get tovrin://login/GitHub");
}

} // namespace
} // namespace tovrin
