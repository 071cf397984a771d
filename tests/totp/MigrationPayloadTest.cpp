/*
 * Builds migration payloads field by field, wraps them in otpauth-migration links and checks what
 * TotpEngine reads from them. An Entry is turned into a Protobuf message, the messages into a
 * payload and the payload into a link, which itemsOf or failureOf then parses. Since the tests
 * write the bytes themselves, they can also leave fields out, repeat them or break them off.
 * Unusable entries are dropped one by one, while a malformed link or message refuses the whole
 * import.
 */
#include "core/totp/MigrationPayload.hpp"

#include "core/base/Base64.hpp"
#include "core/base/Url.hpp"
#include "totp/ProtobufWriter.hpp"
#include "totp/TotpItemFields.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::fieldsOf;
using testing::fixedClock;
using testing::ProtobufWriter;
using testing::totpFailure;
using testing::TotpItemFields;

// One OTP entry as the exporter writes it; absent fields are left out.
struct Entry {
    // Present by default, so that a case names only the field it varies. An empty string writes an
    // empty field, whereas nullopt writes none. The members' order matters as well, because some
    // tests fill them by position.
    std::optional<std::string> secret = "abc"; // MFRGG in Base32
    std::optional<std::string> name = std::nullopt;
    std::optional<std::string> issuer = std::nullopt;
    // A code, not a name: 1 is SHA-1, 2 SHA-256 and 3 SHA-512. With 4, for MD5, the item falls
    // back to SHA-1.
    std::optional<std::uint64_t> algorithm = std::nullopt;
    // Also a code and not the number of digits: 1 means six and 2 means eight, while 0 or an
    // absent field gives six.
    std::optional<std::uint64_t> digits = std::nullopt;
    // 1 is HOTP and 2 is TOTP. An entry with 0 or without the field is read as TOTP, and any other
    // value tested drops it.
    std::optional<std::uint64_t> type = std::nullopt;
};

// Returns the writer rather than finished bytes, so that callers can append unknown, repeated or
// broken fields to a valid entry.
ProtobufWriter entryMessage(const Entry& entry) {
    ProtobufWriter message;
    if (entry.secret) {
        message.bytesField(1, *entry.secret);
    }
    if (entry.name) {
        message.bytesField(2, *entry.name);
    }
    if (entry.issuer) {
        message.bytesField(3, *entry.issuer);
    }
    if (entry.algorithm) {
        message.varintField(4, *entry.algorithm);
    }
    if (entry.digits) {
        message.varintField(5, *entry.digits);
    }
    if (entry.type) {
        message.varintField(6, *entry.type);
    }
    return message;
}

ProtobufWriter payloadOf(const std::vector<Entry>& entries) {
    ProtobufWriter payload;
    for (const Entry& entry : entries) {
        payload.messageField(1, entryMessage(entry));
    }
    return payload;
}

// The link as the exporter's QR code holds it: Base64 escaped in the query.
std::string linkTo(const ProtobufWriter& payload) {
    return "otpauth-migration://offline?data=" +
           Url::percentEncoded(base64::encode(payload.text()));
}

// Compares without the ids, so that two separate readings of one payload can be equal.
std::vector<TotpItemFields> itemsOf(const std::string& link) {
    return fieldsOf(TotpEngine::parseMigrationURI(link, fixedClock));
}

std::optional<TotpError> failureOf(const std::string& link) {
    // No clock is passed, since a refused link leaves no item whose times could be checked.
    return totpFailure([&] { TotpEngine::parseMigrationURI(link); });
}

TEST(MigrationPayloadTest, ReadsEntriesInOrderAndSkipsBatchInformationAndUnknownFields) {
    // The second entry carries an extra field of each skippable wire type: a varint, four bytes
    // after wire type 5, eight after wire type 1, and a length with its text. Skipping a wrong
    // number of bytes would misread what follows, so correct items also prove the skipping.
    ProtobufWriter payload;
    payload
        .varintField(2, 1) // version
        .messageField(1, entryMessage({"abc", "bob", "Acme", 1, 1, 2}))
        .varintField(3, 2) // batch size
        .messageField(1, entryMessage({"hello", "alice@example.com", "银行", 2, 2, 2})
                             .varintField(7, 42) // counter
                             .tag(8, 5)
                             .raw("abcd")
                             .tag(9, 1)
                             .raw("abcdefgh")
                             .bytesField(10, "note")
                             .varintField(0, 1))
        .varintField(4, 0)   // batch index
        .varintField(5, 777) // batch id
        .tag(1, 0)           // an entry field of the wrong wire type is skipped
        .varint(5);
    // Keeps the items themselves, because the ids and times checked below are not part of the
    // compared fields.
    const std::vector<TotpItem> items = TotpEngine::parseMigrationURI(linkTo(payload), fixedClock);
    // The codes 2 and 2 become SHA-256 and eight digits. The entries hold no period, so both items
    // get 30 seconds.
    EXPECT_EQ(fieldsOf(items),
              (std::vector<TotpItemFields>{
                  {"Acme", "bob", "MFRGG", 6, 30, TotpAlgorithm::sha1},
                  {"银行", "alice@example.com", "NBSWY3DP", 8, 30, TotpAlgorithm::sha256}}));
    EXPECT_NE(items[0].id, items[1].id);
    EXPECT_EQ(items[1].createdAt, fixedClock());
    EXPECT_EQ(items[1].updatedAt, fixedClock());
}

TEST(MigrationPayloadTest, AcceptsEveryBase64SpellingOfTheSamePayload) {
    // Five entries make a payload whose Base64 holds "+", "/" and padding.
    const ProtobufWriter payload = payloadOf({{"\xfb\xff\xfe"}, {"\xff\xfe"}, {"abc"}});
    const std::string standard = base64::encode(payload.text());
    // Guards the test's premise: without "+" or "/" and a closing "=", the standard and the
    // URL-safe spelling would be the same text and the comparison would show nothing.
    ASSERT_NE(standard.find_first_of("+/"), std::string::npos);
    ASSERT_EQ(standard.back(), '=');
    const std::string urlSafe = base64::encode(payload.text(), base64::Alphabet::urlSafe, false);
    std::string spaced = standard;
    // Decoding a query as form data turns "+" into a space, and the parser has to accept such a
    // space as the "+" it was.
    for (char& c : spaced) {
        c = c == '+' ? ' ' : c;
    }
    const std::vector<TotpItemFields> expected = itemsOf(linkTo(payload));
    ASSERT_EQ(expected.size(), 3u);
    // Besides the alphabets, these vary the link around the data: an upper-case scheme, no
    // "//offline", blanks around the link and the value, and a parameter in front. The trailing
    // "data=x" must be ignored, because the first data parameter counts.
    const std::string spellings[] = {
        "otpauth-migration://offline?data=" + standard,
        "OTPAUTH-MIGRATION://offline?data=" + urlSafe,
        "otpauth-migration://offline?other=1&data=" + Url::percentEncoded(spaced) + "&data=x",
        "  otpauth-migration:?data=%20" + urlSafe + "%20\n",
    };
    for (const std::string& link : spellings) {
        SCOPED_TRACE(link);
        EXPECT_EQ(itemsOf(link), expected);
    }
}

TEST(MigrationPayloadTest, MapsEntryFieldsAndDropsEntriesThatAreNoTotp) {
    struct Case {
        const char* name;
        Entry entry;
        // Empty when the entry is dropped, which is no error.
        std::optional<TotpItemFields> item;
    };
    // The byte 0xff never occurs in UTF-8. Such a name or issuer is treated as absent, and the
    // entry is still kept.
    const std::string notUtf8 = "\xff\xfe";
    // Shows how issuer and account are settled. A non-blank issuer field wins, and a prefix in the
    // name is then cut off: "Old:bob" with " Acme " gives Acme and bob. Otherwise the name is
    // split at its colon and trimmed, and a name with nothing before it becomes the issuer with an
    // empty account. With neither, the issuer is "2FA". Expected items that stop early rely on the
    // defaults of six digits, 30 seconds and SHA-1.
    const Case cases[] = {
        {"all absent but the secret", {}, TotpItemFields{"2FA", "", "MFRGG"}},
        {"algorithm SHA-512",
         {.algorithm = 3},
         TotpItemFields{"2FA", "", "MFRGG", 6, 30, TotpAlgorithm::sha512}},
        {"algorithm MD5", {.algorithm = 4}, TotpItemFields{"2FA", "", "MFRGG"}},
        {"digits unspecified", {.digits = 0}, TotpItemFields{"2FA", "", "MFRGG"}},
        {"digits six", {.digits = 1}, TotpItemFields{"2FA", "", "MFRGG"}},
        {"digits eight", {.digits = 2}, TotpItemFields{"2FA", "", "MFRGG", 8}},
        {"type unspecified", {.type = 0}, TotpItemFields{"2FA", "", "MFRGG"}},
        {"HOTP", {.type = 1}, std::nullopt},
        {"unknown type", {.type = 3}, std::nullopt},
        {"empty secret", {.secret = "", .name = "bob"}, std::nullopt},
        {"no secret", {.secret = std::nullopt, .name = "bob"}, std::nullopt},
        {"issuer in the name",
         {.name = " Acme : bob ", .issuer = ""},
         TotpItemFields{"Acme", "bob", "MFRGG"}},
        {"issuer field wins",
         {.name = "Old:bob", .issuer = " Acme "},
         TotpItemFields{"Acme", "bob", "MFRGG"}},
        {"name and issuer",
         {.name = "bob", .issuer = "Acme"},
         TotpItemFields{"Acme", "bob", "MFRGG"}},
        {"name alone is the issuer", {.name = "bob"}, TotpItemFields{"bob", "", "MFRGG"}},
        {"name after a bare colon", {.name = ":bob"}, TotpItemFields{"bob", "", "MFRGG"}},
        {"name that is not UTF-8",
         {.name = notUtf8, .issuer = "Acme"},
         TotpItemFields{"Acme", "", "MFRGG"}},
        {"issuer that is not UTF-8",
         {.name = "bob", .issuer = notUtf8},
         TotpItemFields{"bob", "", "MFRGG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Feeds a single entry's bytes to the parser, without the payload and link around them.
        const std::vector<std::uint8_t> bytes = entryMessage(c.entry).bytes();
        const std::optional<TotpItem> item = TotpEngine::parseOtpParameters(bytes, fixedClock);
        EXPECT_EQ(item ? std::optional(fieldsOf(*item)) : std::nullopt, c.item);
    }
    // A field given twice keeps its last value.
    const std::vector<std::uint8_t> repeated = entryMessage({"abc", "a", "b", 3, 2, 1})
                                                   .bytesField(1, "hello")
                                                   .bytesField(2, "bob")
                                                   .varintField(4, 2)
                                                   .varintField(5, 1)
                                                   .varintField(6, 2)
                                                   .bytes();
    // The first type was 1, for HOTP, so deciding on it at once would have dropped the entry; the
    // later 2 has to win. Likewise SHA-512 gives way to SHA-256 and eight digits to six, while the
    // issuer "b", written once, stays.
    EXPECT_EQ(fieldsOf(*TotpEngine::parseOtpParameters(repeated, fixedClock)),
              (TotpItemFields{"b", "bob", "NBSWY3DP", 6, 30, TotpAlgorithm::sha256}));
}

TEST(MigrationPayloadTest, HotpEntriesAreSkippedBesideTotpEntries) {
    // One HOTP entry does not spoil the link. Only when no entry at all is left is the link
    // refused, as the next test shows.
    EXPECT_EQ(itemsOf(linkTo(payloadOf({{.name = "hotp", .type = 1}, {.name = "totp"}}))),
              (std::vector<TotpItemFields>{{"totp", "", "MFRGG"}}));
}

TEST(MigrationPayloadTest, RefusesMalformedLinksAndPayloadsAsAWhole) {
    const auto error = [](const char* detail) {
        return TotpError::invalidMigrationPayload(detail);
    };
    const std::string valid = entryMessage({}).text();
    // Puts a good entry before the broken field, so each such case also shows that items already
    // read are not handed out. The breaks include "\x96", which announces a further byte that
    // never comes, a length of 9 with two bytes left, and ten bytes of 0x80, where a 64-bit varint
    // must have ended by the tenth.
    const auto afterValidEntry = [&](const ProtobufWriter& rest) {
        return linkTo(ProtobufWriter().bytesField(1, valid).raw(rest.text()));
    };
    // messageField writes a length that fits the entry, so the payload around it is sound and the
    // error has to come from reading the entry itself.
    const auto inEntry = [&](const ProtobufWriter& entry) {
        return linkTo(ProtobufWriter().messageField(1, entry));
    };
    struct Case {
        const char* name;
        std::string link;
        TotpError error;
    };
    // In the links, the first data parameter counts even without a value, and its name must be in
    // lower case. "CgNhY" fails because five characters leave one over, whose six bits cannot make
    // a byte. In the messages, fixed64 needs eight bytes and gets four, fixed32 needs four and
    // gets two, and wire types 3 and 4 are refused outright instead of being skipped.
    const Case cases[] = {
        {"no data", "otpauth-migration://offline", error("缺少 data 参数")},
        {"blank data", "otpauth-migration://offline?data=%20%20", error("缺少 data 参数")},
        {"data without value", "otpauth-migration://offline?data&data=CgA",
         error("缺少 data 参数")},
        {"data spelled otherwise", "otpauth-migration://offline?Data=CgA", error("缺少 data 参数")},
        {"other scheme", "otpauth://offline?data=CgA", error("缺少 data 参数")},
        {"not a URI", "otpauth-migration://offline?data=a b", error("缺少 data 参数")},
        {"five characters", "otpauth-migration://offline?data=CgNhY", error("Base64 解码失败")},
        {"foreign character", "otpauth-migration://offline?data=Cg*A", error("Base64 解码失败")},
        {"misplaced padding", "otpauth-migration://offline?data=C%3DgA", error("Base64 解码失败")},
        {"padding alone", "otpauth-migration://offline?data=%3D%3D%3D%3D",
         error("Base64 解码失败")},
        {"only entry without secret", linkTo(payloadOf({{.secret = ""}})),
         error("未找到有效的 TOTP 条目")},
        {"batch information only", linkTo(ProtobufWriter().varintField(2, 1)),
         error("未找到有效的 TOTP 条目")},
        {"ends inside a varint", afterValidEntry(ProtobufWriter().raw("\x96")),
         error("Protobuf 数据截断")},
        {"length beyond the end", afterValidEntry(ProtobufWriter().tag(1, 2).varint(9).raw("ab")),
         error("Protobuf 长度越界")},
        {"length with bit 63",
         afterValidEntry(ProtobufWriter().tag(2, 2).varint(std::uint64_t{1} << 63)),
         error("Protobuf 长度越界")},
        {"varint too long", afterValidEntry(ProtobufWriter().raw(std::string(10, '\x80'))),
         error("Protobuf varint 溢出")},
        {"group wire type", afterValidEntry(ProtobufWriter().tag(2, 3)),
         error("不支持的 wireType 3")},
        {"fixed64 running out", afterValidEntry(ProtobufWriter().tag(2, 1).raw("1234")),
         error("截断")},
        {"entry ends inside a varint", inEntry(entryMessage({}).tag(4, 0)),
         error("Protobuf 数据截断")},
        {"entry field too long", inEntry(entryMessage({}).tag(2, 2).varint(5).raw("ab")),
         error("Protobuf 长度越界")},
        {"entry group", inEntry(entryMessage({}).tag(7, 4)), error("不支持的 wireType 4")},
        {"entry fixed32 running out", inEntry(entryMessage({}).tag(7, 5).raw("ab")), error("截断")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the carried detail too, so a link refused for the wrong reason also fails.
        EXPECT_EQ(failureOf(c.link), c.error);
    }
}

} // namespace
} // namespace tovrin
