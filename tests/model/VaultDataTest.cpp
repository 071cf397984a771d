/*
 * Checks the whole vault document as one unit: defaults for absent parts, the exact text written,
 * and what happens when a nested record is bad. A sample with its collections filled is encoded,
 * sometimes edited as text or as a JSON tree, and decoded again, so the tests compare both values
 * and bytes. Absent or null top-level keys are tolerated and unknown keys are dropped, but one
 * invalid record makes the entire load fail. Dates are written to the second, which is why the
 * sample uses whole seconds.
 */
#include "core/model/VaultData.hpp"

#include "support/DecodingExpectations.hpp"
#include "support/JsonComparison.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using json::DecodingErrorKind;
using std::chrono::milliseconds;

const Date when = dateFromSeconds(1714979289); // 2024-05-06T07:08:09Z

// A complete, valid record. Its keys are not in the encoder's order, which does no harm because it
// serves as decoding input and is not compared with written text.
const char* const totpJson =
    R"({"id":"t1","issuer":"Acme","account":"bob","secret":"MFRGG","digits":6,"period":30,)"
    R"("algorithm":"SHA1","favorite":false,"tags":[],"createdAt":"2024-05-06T07:08:09Z",)"
    R"("updatedAt":"2024-05-06T07:08:09Z"})";

// Reads the clock on both sides of decoding, so a date stamped while decoding can be checked
// against a range, as its exact value cannot be known. Unlike in the credential tests, the lower
// bound is not floored, so the stamp must keep the clock's precision.
VaultData decodedAt(std::string_view text, Date& before, Date& after) {
    before = systemNow();
    VaultData vault = json::decodeDocument<VaultData>(text);
    after = systemNow();
    return vault;
}

// Puts one entry in each list and sets optional values such as the last sync result, so a field
// lost by the codec shows up as a difference. Tests that need an absent optional reset it on their
// own copy.
VaultData sampleVault() {
    VaultData vault;
    vault.version = 3;
    vault.totps.push_back(TotpItem("t1", "Acme", "bob", "MFRGG", 8, 60, TotpAlgorithm::sha256, true,
                                   {"work"}, when, when));
    vault.secrets.push_back(SecretItem("s1", CredentialKind::login, "GitHub", "github.com", "bob",
                                       "p/w", "", AiAccessPolicy::prompt, "note", {}, false, when,
                                       when));
    vault.imapAccounts.push_back(
        ImapAccount{"a1", "", "imap.example.org", 993, true, "bob", "pw", true, 12, when, "失败"});
    vault.emails.push_back(EmailOtpRecord{.id = "a1:12",
                                          .accountId = "a1",
                                          .accountEmail = "bob",
                                          .uid = 12,
                                          .from = "x",
                                          .senderDomain = "x.example",
                                          .subject = "code",
                                          .bodyPreview = "p",
                                          .bodyText = "b",
                                          .receivedAt = when,
                                          .regexOtpCode = "123456",
                                          .aiAttempted = true});
    vault.aiConfig.apiKey = "sk-test";
    vault.settings.language = AppLanguage::en;
    vault.auditLog.push_back(AuditEvent{"e1", when, "cli", "GitHub", "read", "allowed", ""});
    vault.syncConfig.url = "https://dav.example.org/";
    vault.emailFilter.rules.push_back({"r1", EmailFilterField::from, "x", true});
    // The second time is 24 hours earlier, which writes as 2024-05-05T07:08:09Z. The test on
    // distant years searches for exactly these two dates, so a third date added to this sample
    // must be added there too.
    vault.deletedIds = {{"gone", when}, {"中文", when - std::chrono::hours(24)}};
    vault.updatedAt = when;
    return vault;
}

TEST(VaultDataTest, EmptyObjectDecodesToTheDefaultDocumentStampedAtDecoding) {
    Date before, after;
    VaultData vault = decodedAt("{}", before, after);
    EXPECT_GE(vault.updatedAt, before);
    EXPECT_LE(vault.updatedAt, after);

    // The stamp is copied over first; otherwise the comparison would fail on the one field that
    // depends on the clock.
    VaultData expected;
    expected.updatedAt = vault.updatedAt;
    EXPECT_EQ(vault, expected);
    EXPECT_EQ(vault.version, 1);
    EXPECT_EQ(vault.aiConfig, AIConfig{});
    EXPECT_EQ(vault.settings, AppSettings{});
    EXPECT_EQ(vault.syncConfig, WebDavSyncConfig{});
    EXPECT_EQ(vault.emailFilter, EmailFilterConfig{});
}

TEST(VaultDataTest, NullKeysTakeTheirDefaults) {
    const char* const keys[] = {"version",    "totps",       "secrets",   "imapAccounts",
                                "emails",     "aiConfig",    "settings",  "auditLog",
                                "syncConfig", "emailFilter", "deletedIds"};
    // Giving updatedAt a fixed value in both the input and the expected vault leaves the key set
    // to null as the only thing under test. updatedAt itself is missing from the list because its
    // default is the current time, and it is checked by range at the end.
    VaultData expected;
    expected.updatedAt = when;
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const std::string text =
            std::string(R"({"updatedAt":"2024-05-06T07:08:09Z",")") + key + R"(":null})";
        EXPECT_EQ(json::decodeDocument<VaultData>(text), expected);
    }
    Date before, after;
    const VaultData stamped = decodedAt(R"({"updatedAt":null})", before, after);
    EXPECT_GE(stamped.updatedAt, before);
    EXPECT_LE(stamped.updatedAt, after);
}

TEST(VaultDataTest, EncodesExactlyTheTwelveKeysInAscendingOrder) {
    VaultData vault;
    vault.updatedAt = when;
    const std::string text = json::encodeDocument(vault);
    const json::Json object = json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    // An exact list, so a key added to the document fails here until it is entered in its sorted
    // place.
    const std::vector<std::string> expected = {
        "aiConfig", "auditLog", "deletedIds", "emailFilter", "emails",    "imapAccounts",
        "secrets",  "settings", "syncConfig", "totps",       "updatedAt", "version"};
    EXPECT_EQ(keys, expected);
    // Written in that order too, compact, empty collections included.
    EXPECT_TRUE(text.starts_with(R"({"aiConfig":{"apiKey":"","autoExtractOnSync":true,)"
                                 R"("baseURL":"https:\/\/api.openai.com\/v1",)"))
        << text;
    EXPECT_TRUE(text.ends_with(R"("totps":[],"updatedAt":"2024-05-06T07:08:09Z","version":1})"))
        << text;
    EXPECT_NE(text.find(R"("auditLog":[],"deletedIds":{},)"), std::string::npos) << text;
}

TEST(VaultDataTest, RoundTripsEveryFieldAndDropsUnknownKeys) {
    const VaultData vault = sampleVault();
    const std::string text = json::encodeDocument(vault);
    EXPECT_EQ(json::decodeDocument<VaultData>(text), vault);

    json::Json withExtras = json::parse(text);
    // The nested braces form an object with one member, not a list. Unknown keys are placed both
    // at the top level and inside a record, since each level is decoded separately.
    withExtras["futureFeature"] = {{"a", 1}};
    withExtras["totps"][0]["color"] = "red";
    // A version other than the default 1 is accepted and kept, not reset on writing.
    withExtras["version"] = 7;
    const VaultData decoded = json::decodeDocument<VaultData>(withExtras.dump());
    EXPECT_EQ(decoded.version, 7);
    const std::string rewritten = json::encodeDocument(decoded);
    EXPECT_EQ(rewritten.find("futureFeature"), std::string::npos);
    EXPECT_EQ(rewritten.find("color"), std::string::npos);
    EXPECT_NE(rewritten.find(R"("version":7})"), std::string::npos);
}

TEST(VaultDataTest, EncodingIsTheTextNlohmannWritesForTheSameTree) {
    // Every optional present, and text that needs escaping or repair.
    VaultData full = sampleVault();
    // Covers each kind of trouble in one string: slash, quote, backslash, newline, a control
    // character, DEL, a byte that cannot occur in UTF-8, and a three-byte sequence cut off after
    // two bytes.
    const std::string awkward = "a/\"b\\\n\x01\x7f\xFF 中文 😀 \xE4\xB8";
    full.totps[0].issuer = awkward;
    full.secrets[0].tags = {awkward, ""};
    full.emails[0].regexMagicLink = "https://x.example/verify?t=1&u=/a";
    full.emails[0].aiExtraction =
        AIEmailExtraction{true, "Acme", "123456", "https://x/", "摘要", "10 minutes", when};
    full.emails[0].usedAt = when;
    full.syncConfig.lastSyncAt = when;
    full.syncConfig.lastError = awkward;
    // Map keys go through the same escaping as values, so the string is used as a key too.
    full.deletedIds[awkward] = when;
    // Every optional absent.
    VaultData bare = sampleVault();
    bare.imapAccounts[0].lastSyncAt.reset();
    bare.imapAccounts[0].lastError.reset();
    bare.emails[0].regexOtpCode.reset();
    for (const VaultData& vault : {full, bare, VaultData{}}) {
        const std::string text = json::encodeDocument(vault);
        // The tree is parsed from the text just written, so bad bytes have already been replaced
        // on both sides. This proves formatting and escaping, not the repair itself, which the
        // check after the loop pins down.
        EXPECT_EQ(text, testing::nlohmannText(json::parse(text)));
    }
    // The invalid byte becomes one U+FFFD, and the two leftover bytes at the end become a single
    // one together. DEL is written raw, whereas the control character 1 is escaped.
    EXPECT_NE(json::encodeDocument(full).find(
                  "a\\/\\\"b\\\\\\n\\u0001\x7f\xEF\xBF\xBD 中文 😀 \xEF\xBF\xBD"),
              std::string::npos);
}

TEST(VaultDataTest, DatesAreKeptToTheSecondOnly) {
    VaultData vault = sampleVault();
    // 750 milliseconds tells cutting from rounding: rounding would give the next second, but the
    // decoded date is the original one.
    vault.updatedAt = when + milliseconds(750);
    vault.deletedIds["gone"] = when + milliseconds(1);
    const VaultData decoded = json::decodeDocument<VaultData>(json::encodeDocument(vault));
    EXPECT_NE(decoded, vault);
    EXPECT_EQ(decoded.updatedAt, when);
    EXPECT_EQ(decoded.deletedIds.at("gone"), when);
}

TEST(VaultDataTest, DatesOfEveryWritableYearLoadAndRoundTripUnchanged) {
    // Another program sharing the vault may write "never" as the last
    // second of 9999, or any date far from now, in any date field.
    const std::string sample = json::encodeDocument(sampleVault());
    // The years 1 and 2300 lie outside what a signed 64-bit count of nanoseconds from 1970 can
    // hold, so a date type that fine would overflow here.
    for (const char* date : {"0001-01-01T00:00:00Z", "1700-03-01T00:00:00Z", "2300-01-01T00:00:00Z",
                             "9999-12-31T23:59:59Z"}) {
        SCOPED_TRACE(date);
        std::string text = sample;
        for (const char* stored : {"2024-05-06T07:08:09Z", "2024-05-05T07:08:09Z"}) {
            // Searching from the start again is fine because the new date never contains the old
            // one, so each pass leaves one match fewer and the loop ends.
            for (auto at = text.find(stored); at != std::string::npos; at = text.find(stored)) {
                text.replace(at, std::string_view(stored).size(), date);
            }
        }
        EXPECT_EQ(json::encodeDocument(json::decodeDocument<VaultData>(text)), text);
    }
}

TEST(VaultDataTest, OneBadRecordAnywhereFailsTheWholeDocument) {
    // Derived from the valid record by removing one key, so the missing digits are its sole
    // defect.
    const std::string totpWithoutDigits = [] {
        json::Json item = json::parse(totpJson);
        item.erase("digits");
        return item.dump();
    }();
    // Paths count list entries from zero: the first TOTP record is valid, so the error is reported
    // at totps[1]. Entries of the deletion map are named by their key after a dot. If the top
    // level has the wrong type or the text is not JSON, there is no key to name and the path is
    // empty.
    const testing::DecodingFailureCase cases[] = {
        {"TOTP item without digits",
         R"({"totps":[)" + std::string(totpJson) + "," + totpWithoutDigits + "]}",
         DecodingErrorKind::keyNotFound, "totps[1].digits"},
        {"credential kind in the wrong case",
         R"({"secrets":[{"id":"s","name":"n","value":"v","kind":"KV"}]})",
         DecodingErrorKind::dataCorrupted, "secrets[0].kind"},
        {"deletion time not a date", R"({"deletedIds":{"x":"yesterday"}})",
         DecodingErrorKind::dataCorrupted, "deletedIds.x"},
        {"deletion time as a number", R"({"deletedIds":{"x":1714979289}})",
         DecodingErrorKind::typeMismatch, "deletedIds.x"},
        {"fractional seconds", R"({"updatedAt":"2024-05-06T07:08:09.123Z"})",
         DecodingErrorKind::dataCorrupted, "updatedAt"},
        {"AI configuration without a time-out",
         R"({"aiConfig":{"enabled":true,"baseURL":"b","apiKey":"","model":"m","autoExtractOnSync":true}})",
         DecodingErrorKind::keyNotFound, "aiConfig.timeoutSeconds"},
        {"language of no case", R"({"settings":{"language":"fr"}})",
         DecodingErrorKind::dataCorrupted, "settings.language"},
        {"mail record deep inside", R"({"emails":[{"id":"a:1"}]})", DecodingErrorKind::keyNotFound,
         "emails[0].accountId"},
        {"audit event without a decision",
         R"({"auditLog":[{"id":"e","timestamp":"2024-05-06T07:08:09Z","actor":"a","targetName":"t","action":"x","detail":""}]})",
         DecodingErrorKind::keyNotFound, "auditLog[0].decision"},
        {"version as a fraction", R"({"version":1.5})", DecodingErrorKind::typeMismatch, "version"},
        {"list as an object", R"({"imapAccounts":{}})", DecodingErrorKind::typeMismatch,
         "imapAccounts"},
        {"top level an array", "[]", DecodingErrorKind::typeMismatch, ""},
        {"not JSON", R"({"totps":[)", DecodingErrorKind::dataCorrupted, ""},
    };
    testing::expectDecodingFailures<VaultData>(cases);
}

TEST(VaultDataTest, CredentialWithoutKindReadsAsKeyValueSecret) {
    const VaultData vault =
        json::decodeDocument<VaultData>(R"({"secrets":[{"id":"s","name":"n","value":"v"}]})");
    // An assertion instead of an expectation, because indexing an empty list on the next line
    // would be undefined behaviour.
    ASSERT_EQ(vault.secrets.size(), 1u);
    EXPECT_EQ(vault.secrets[0].kind, CredentialKind::kv);
    EXPECT_TRUE(json::decodeDocument<VaultData>(R"({"deletedIds":{}})").deletedIds.empty());
}

} // namespace
} // namespace tovrin
