/*
 * Runs plaintext import and export end to end on small inputs. Import takes text through
 * parseImportText for line lists, parseTwoFASBackup for 2FAS JSON, or importPlaintext, which gets
 * whole file contents and finds the form itself; fieldsOf then reduces the results to what can be
 * compared. Export goes through makeItem and exportPlaintext, and its output is compared as text
 * and also read back. Where dates matter, fixedClock replaces the real time, so the values are
 * repeatable. Expected failures arrive as a TotpError from totpFailure.
 */
#include "core/totp/TotpPlaintext.hpp"

#include "core/base/Base64.hpp"
#include "core/base/Url.hpp"
#include "totp/ProtobufWriter.hpp"
#include "totp/TotpItemFields.hpp"
#include "totp/TypedSecrets.hpp"
#include "support/JsonTree.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::fieldsOf;
using testing::fixedClock;
using testing::makeItem;
using testing::ProtobufWriter;
using testing::totpFailure;
using testing::TotpItemFields;
using Items = std::vector<TotpItemFields>;

std::vector<TotpItemFields> imported(std::string_view text) {
    return fieldsOf(TotpEngine::parseImportText(text, fixedClock));
}

std::optional<TotpError> importFailure(std::string_view text) {
    return totpFailure([&] { TotpEngine::parseImportText(text); });
}

// A migration link holding one entry (secret "abc", name "bob", issuer "Mig").
std::string migrationLink() {
    // The chained calls return a reference to the temporary writer; storing the result by value
    // copies it before the temporary dies at the end of the statement.
    const ProtobufWriter entry =
        ProtobufWriter().bytesField(1, "abc").bytesField(2, "bob").bytesField(3, "Mig");
    // The entry is field 1 of the outer message. Base64 can contain +, / and =, which have
    // meanings of their own in a URL query, so the text is percent-encoded.
    return "otpauth-migration://offline?data=" +
           Url::percentEncoded(base64::encode(ProtobufWriter().messageField(1, entry).text()));
}

const std::string bom = "\xEF\xBB\xBF";

TEST(TotpPlaintextTest, ReadsUriListsWithLinksSecretsCommentsAndByteOrderMarks) {
    // Byte order marks appear both at the very start and in the middle of a secret, and both must
    // vanish: the last URI still gives MFRGG. Its upper-case scheme and the spaces around the
    // first URI must not matter either.
    const std::string text = bom +
                             "# exported list\n"
                             "\n"
                             "  otpauth://totp/Acme:bob?secret=MFRGG&issuer=Acme  \n" +
                             migrationLink() + "\n" + "  # indented comment\n" +
                             "mfrg gzdf-mztw q2lk\n"
                             "OTPAUTH://TOTP/x?secret=MF" +
                             bom + "RGG&digits=8\n\n";
    // A bare secret has no names, so it gets the issuer "2FA" and an empty account. The link
    // carries the raw bytes "abc", which are stored as their Base32 form MFRGG.
    const Items expected = {{"Acme", "bob", "MFRGG"},
                            {"Mig", "bob", "MFRGG"},
                            {"2FA", "", "MFRGGZDFMZTWQ2LK"},
                            {"x", "", "MFRGG", 8}};
    EXPECT_EQ(imported(text), expected);

    std::string crlf;
    for (const char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(imported(crlf), expected);
    std::string separators = text;
    for (std::size_t at = 0; (at = separators.find('\n', at)) != std::string::npos;) {
        separators.replace(at, 1, "\xE2\x80\xA8"); // LINE SEPARATOR
    }
    EXPECT_EQ(imported(separators), expected);

    const std::vector<TotpItem> items = TotpEngine::parseImportText(text, fixedClock);
    EXPECT_EQ(items[2].createdAt, fixedClock());
    EXPECT_NE(items[0].id, items[2].id);
}

TEST(TotpPlaintextTest, TextsWithoutEntriesGiveNoItems) {
    // Having no entries is a valid outcome for a line list, not an error. Blank and comment lines
    // are mixed with LF and CR LF, and the last comment has no line end.
    const std::string texts[] = {"", bom, " \r\n\t\n", "# one\n  # two\r\n#three", bom + "\n#x"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(imported(text), Items{});
    }
}

TEST(TotpPlaintextTest, BareSecretsNeedTwelveBase32Letters) {
    struct Case {
        const char* line;
        std::optional<std::string> secret; // nothing: refused
    };
    // Letters are counted after clean-up: "mfrg gzdf-mzt" has 13 characters but 11 letters and is
    // refused. One character outside Base32 refuses the line even when twelve good letters precede
    // it. "#" starts a comment only at the beginning of a line, so a trailing note spoils the
    // secret.
    const Case cases[] = {
        {"MFRGGZDFMZT", std::nullopt},
        {"MFRGGZDFMZTW", "MFRGGZDFMZTW"},
        {"mfrg gzdf-mzt", std::nullopt},
        {"mfrg gzdf-mztw", "MFRGGZDFMZTW"},
        {"MFRGGZDFMZTW=", "MFRGGZDFMZTW"},
        {"MFRGGZDFMZTW0", std::nullopt},
        {"MFRGGZDFMZTW1Q", std::nullopt},
        {"MFRGGZDFMZTW # note", std::nullopt},
        {"[\"MFRGGZDFMZTWQ2LK\"]", std::nullopt},
        {"https://totp/x?secret=MFRGGZDFMZTWQ2LK", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.secret) {
            EXPECT_EQ(imported(c.line), (Items{{"2FA", "", *c.secret}}));
        } else {
            EXPECT_EQ(importFailure(c.line), TotpError::invalidURI("第 1 行"));
        }
    }
}

TEST(TotpPlaintextTest, SecretsAreStoredAsTypedOrRefused) {
    for (const testing::TypedSecret& c : testing::typedSecrets()) {
        SCOPED_TRACE(c.name);
        // Percent-encoding carries the typed characters through the URI unchanged, so both routes
        // judge the same secret; without it a character such as & would end the parameter.
        const std::string uri = "otpauth://totp/x?secret=" + Url::percentEncoded(c.typed);
        if (c.stored) {
            EXPECT_EQ(imported(c.typed), (Items{{"2FA", "", *c.stored}}));
            EXPECT_EQ(imported(uri), (Items{{"x", "", *c.stored}}));
        } else {
            // A bare line that is no secret is no entry at all.
            EXPECT_EQ(importFailure(c.typed), TotpError::invalidURI("第 1 行"));
            EXPECT_EQ(importFailure(uri), TotpError::invalidBase32());
        }
    }
}

TEST(TotpPlaintextTest, TheFirstBadLineFailsTheWholeImport) {
    const std::string uri = "otpauth://totp/Acme:bob?secret=MFRGG";
    struct Case {
        const char* name;
        std::string text;
        TotpError error;
    };
    const Case cases[] = {
        // The refused line may be a mistyped secret: only its number is named.
        {"bare line after a URI", uri + "\n\n# c\nMFRGGZDFMZT\n" + uri,
         TotpError::invalidURI("第 4 行")},
        {"numbers count CR LF once", uri + "\r\n\r\nnot a secret\r\n",
         TotpError::invalidURI("第 3 行")},
        {"leading blank lines count", "\n\n  \nnope", TotpError::invalidURI("第 4 行")},
        {"bad URI as the URI reader says", uri + "\notpauth://hotp/x?secret=MFRGG",
         TotpError::invalidURI("暂仅支持 TOTP（收到 hotp）")},
        {"bad secret in a URI", uri + "\notpauth://totp/x?secret=MFRG1",
         TotpError::invalidBase32()},
        {"bad migration link", uri + "\nOTPAUTH-MIGRATION://offline?data=%21",
         TotpError::invalidMigrationPayload("Base64 解码失败")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(importFailure(c.text), c.error);
    }
}

TEST(TotpPlaintextTest, ImportedFilesMustBeUtf8) {
    // C3 opens a two-byte UTF-8 sequence that "(" cannot complete. The valid secret on the first
    // line does not save the file.
    EXPECT_EQ(totpFailure([] { TotpEngine::importPlaintext("MFRGGZDFMZTW\n\xC3("); }),
              TotpError::invalidURI("文件不是有效的 UTF-8 文本"));
    EXPECT_EQ(fieldsOf(TotpEngine::importPlaintext(bom + "MFRGGZDFMZTW\n", fixedClock)),
              (Items{{"2FA", "", "MFRGGZDFMZTW"}}));
}

TEST(TotpPlaintextTest, ReadsUsableServicesOfTwoFASBackups) {
    struct Case {
        const char* name;
        const char* json;
        Items items;
    };
    // The issuer comes from the first of these that is not blank: the otp issuer, the service
    // name, then the label, with "2FA" as the last resort. A label with a colon is split into
    // trimmed issuer and account. Digits 1 becomes 4 and period 1000 becomes 300. Unusable
    // services are left out without failing the rest, and a missing or empty tokenType counts as
    // TOTP.
    const Case cases[] = {
        {"label split into issuer and account",
         R"({"services":[{"secret":" MFRGG ","otp":{"label":" Acme : bob "}}]})",
         {{"Acme", "bob", "MFRGG"}}},
        {"issuer field over the label",
         R"({"services":[{"secret":"MFRGG","otp":{"label":"Acme:bob","issuer":"Other"}}]})",
         {{"Other", "bob", "MFRGG"}}},
        {"account field over the label",
         R"({"services":[{"secret":"MFRGG","otp":{"label":"Acme:bob","account":"al"}}]})",
         {{"Acme", "al", "MFRGG"}}},
        {"no otp and no name", R"({"services":[{"secret":"MFRGG"}]})", {{"2FA", "", "MFRGG"}}},
        {"name before the label",
         R"({"services":[{"name":"Named","secret":"MFRGG","otp":{"label":"plain"}}]})",
         {{"Named", "", "MFRGG"}}},
        {"label without colon as issuer",
         R"({"services":[{"secret":"MFRGG","otp":{"label":"plain","issuer":" "}}]})",
         {{"plain", "", "MFRGG"}}},
        {"digits, period and algorithm",
         R"({"services":[{"secret":"mfrgg","otp":{"digits":8,"period":60,"algorithm":"sha-256"}}]})",
         {{"2FA", "", "MFRGG", 8, 60, TotpAlgorithm::sha256}}},
        {"values held to their ranges",
         R"({"services":[{"secret":"MFRGG","otp":{"digits":1,"period":1000}}]})",
         {{"2FA", "", "MFRGG", 4, 300}}},
        {"token types",
         R"({"services":[{"secret":"MFRGG","name":"a","otp":{"tokenType":"HOTP"}},
                         {"secret":"MFRGG","name":"b","otp":{"tokenType":" totp "}},
                         {"secret":"MFRGG","name":"c","otp":{"tokenType":""}},
                         {"secret":"MFRGG","name":"d","otp":{"tokenType":"STEAM"}},
                         {"secret":"MFRGG","name":"e","otp":{}}]})",
         {{"b", "", "MFRGG"}, {"c", "", "MFRGG"}, {"e", "", "MFRGG"}}},
        {"unusable secrets skipped",
         R"({"services":[{"name":"a"},{"name":"b","secret":"  "},{"name":"c","secret":"MFRG1"},
                         {"name":"d","secret":"MFRGG"}]})",
         {{"d", "", "MFRGG"}}},
        {"services beside an encrypted part",
         R"({"servicesEncrypted":"abc","services":[{"secret":"MFRGG"}]})",
         {{"2FA", "", "MFRGG"}}},
        {"unread fields",
         R"({"schemaVersion":99,"appOrigin":"a","updatedAt":1,"groups":[{"id":"1","name":"g"}],
             "extra":[1],"services":[{"secret":"MFRGG","updatedAt":5,"otp":{"source":"Manual"}}]})",
         {{"2FA", "", "MFRGG"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fieldsOf(TotpEngine::parseTwoFASBackup(c.json, fixedClock)), c.items);
    }
}

TEST(TotpPlaintextTest, RefusesTwoFASBackupsWithoutUsableEntries) {
    const TotpError none = TotpError::invalidURI("未在 2FAS 文件中找到有效的 TOTP 条目");
    const TotpError encrypted = TotpError::encryptedBackupUnsupported(
        "这是加密的 2FAS 备份，请先在 2FAS 中导出无密码明文文件");
    struct Case {
        const char* name;
        const char* json;
        std::optional<TotpError> error; // nothing: a JSON failure
    };
    // A filled servicesEncrypted gives the encrypted error when services is empty or absent; a
    // blank one falls back to the general error. A value of the wrong type fails the whole file,
    // unlike a bad secret of the right type, which only drops its service.
    const Case cases[] = {
        {"encrypted", R"({"services":[],"servicesEncrypted":"c2VjcmV0"})", encrypted},
        {"encrypted without services", R"({"servicesEncrypted":"c2VjcmV0"})", encrypted},
        {"blank encrypted part", R"({"services":[],"servicesEncrypted":" \n"})", none},
        {"no services", R"({})", none},
        {"only unusable services", R"({"services":[{"secret":"MFRG1"}]})", none},
        {"malformed JSON", R"({"services":[{"secret":"MFRGGZDFMZTWQ2LK"})", std::nullopt},
        {"not an object", R"(["MFRGGZDFMZTWQ2LK"])", std::nullopt},
        {"secret of the wrong type", R"({"services":[{"secret":5}]})", std::nullopt},
        {"digits of the wrong type",
         R"({"services":[{"secret":"MFRGGZDFMZTWQ2LK","otp":{"digits":"6"}}]})", std::nullopt},
        {"group without name", R"({"groups":[{"id":"MFRGGZDFMZTWQ2LK"}],"services":[]})",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TotpError> error =
            totpFailure([&] { TotpEngine::parseTwoFASBackup(c.json); });
        ASSERT_TRUE(error);
        if (c.error) {
            EXPECT_EQ(*error, *c.error);
        } else {
            // Says what was wrong, never what was read.
            EXPECT_EQ(error->kind(), TotpError::Kind::invalidURI);
            EXPECT_TRUE(error->detail().starts_with("无法解析 2FAS JSON 文件："))
                << error->detail();
            EXPECT_GT(error->detail().size(), std::string("无法解析 2FAS JSON 文件：").size());
            EXPECT_EQ(error->description().find("MFRGG"), std::string::npos);
        }
    }
}

// The three items cover a slash, quotes with non-ASCII text, and a missing issuer; trailing fields
// left out take the defaults of TotpItemFields.
const Items exportedItems = {{"a/b", "bob", "MFRGG", 8, 60, TotpAlgorithm::sha256},
                             {"银行 \"1\"", "", "MZXW6YTBOI", 6, 30, TotpAlgorithm::sha512},
                             {"", "alice", "MFRGG"}};

std::vector<TotpItem> itemsToExport() {
    std::vector<TotpItem> items;
    for (const TotpItemFields& fields : exportedItems) {
        // The 789 milliseconds show whether export keeps fractions of a second: 1600000000 s
        // becomes updatedAt 1600000000789.
        items.push_back(
            makeItem(fields, dateFromSeconds(1'600'000'000) + std::chrono::milliseconds(789)));
    }
    return items;
}

TEST(TotpPlaintextTest, ExportsUriListsWithOneLineFeedAfterEachUri) {
    const std::vector<TotpItem> items = itemsToExport();
    EXPECT_EQ(TotpEngine::exportPlaintext(items, TotpPlaintextFormat::uriList),
              items[0].otpauthURI() + "\n" + items[1].otpauthURI() + "\n" + items[2].otpauthURI() +
                  "\n");
    EXPECT_EQ(TotpEngine::exportPlaintext({}, TotpPlaintextFormat::uriList), "");
}

TEST(TotpPlaintextTest, ExportsTwoFASBackupsWithSortedKeysAndUnescapedSlashes) {
    const std::vector<TotpItem> items = {itemsToExport()[0], itemsToExport()[2]};
    // The whole text is compared, so indentation, key order, the unescaped slash and the final
    // line feed all count. Without an issuer, the display name "alice" fills name, issuer and the
    // first half of the label. The clock sets only the outer updatedAt, in milliseconds; each
    // service keeps its item's own date.
    EXPECT_EQ(TotpEngine::exportPlaintext(items, TotpPlaintextFormat::twofas, fixedClock),
              R"({
  "appOrigin": "tovrin",
  "groups": [],
  "schemaVersion": 4,
  "services": [
    {
      "name": "a/b",
      "otp": {
        "account": "bob",
        "algorithm": "SHA256",
        "digits": 8,
        "issuer": "a/b",
        "label": "a/b:bob",
        "period": 60,
        "source": "Link",
        "tokenType": "TOTP"
      },
      "secret": "MFRGG",
      "updatedAt": 1600000000789
    },
    {
      "name": "alice",
      "otp": {
        "account": "alice",
        "algorithm": "SHA1",
        "digits": 6,
        "issuer": "alice",
        "label": "alice:alice",
        "period": 30,
        "source": "Link",
        "tokenType": "TOTP"
      },
      "secret": "MFRGG",
      "updatedAt": 1600000000789
    }
  ],
  "updatedAt": 1700000000000
}
)");
    const std::string empty =
        TotpEngine::exportPlaintext({}, TotpPlaintextFormat::twofas, fixedClock);
    EXPECT_EQ(json::parse(empty), json::parse(R"({"appOrigin":"tovrin","groups":[],
        "schemaVersion":4,"services":[],"updatedAt":1700000000000})"));
    // Reading an empty 2FAS export back is an error, whereas an empty URI list reads as no items.
    EXPECT_EQ(totpFailure([&] { TotpEngine::importPlaintext(empty); }),
              TotpError::invalidURI("未在 2FAS 文件中找到有效的 TOTP 条目"));
}

TEST(TotpPlaintextTest, ExportsReadBackToTheSameItems) {
    // An item without issuer comes back with its display name as issuer; the
    // 2FAS form also keeps its account.
    const std::pair<TotpPlaintextFormat, TotpItemFields> withoutIssuer[] = {
        {TotpPlaintextFormat::twofas, {"alice", "alice", "MFRGG"}},
        {TotpPlaintextFormat::uriList, {"alice", "", "MFRGG"}}};
    // No format is passed on import, so importPlaintext has to tell the two apart by content, with
    // a byte order mark in front. Only the third item differs after the round trip; the other two
    // must come back exactly.
    for (const auto& [format, readBack] : withoutIssuer) {
        SCOPED_TRACE(rawValue(format));
        const std::string exported = TotpEngine::exportPlaintext(itemsToExport(), format);
        const std::vector<TotpItem> read = TotpEngine::importPlaintext(bom + exported, fixedClock);
        EXPECT_EQ(fieldsOf(read), (Items{exportedItems[0], exportedItems[1], readBack}));
    }
}

TEST(TotpPlaintextTest, FormatsAreKnownByTheirRawValues) {
    EXPECT_EQ(fromRawValue<TotpPlaintextFormat>("2fas"), TotpPlaintextFormat::twofas);
    EXPECT_EQ(fromRawValue<TotpPlaintextFormat>("uri"), TotpPlaintextFormat::uriList);
    // "txt" is the file extension of the URI list, not its raw value "uri", so the two can't be
    // swapped.
    EXPECT_EQ(fromRawValue<TotpPlaintextFormat>("txt"), std::nullopt);
    EXPECT_EQ(fileExtension(TotpPlaintextFormat::twofas), "2fas");
    EXPECT_EQ(fileExtension(TotpPlaintextFormat::uriList), "txt");
}

} // namespace
} // namespace tovrin
