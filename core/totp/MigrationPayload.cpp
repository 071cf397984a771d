/*
 * Turns an authenticator export link into TOTP items. The link's data value is taken from the
 * query, repaired, decoded from Base64 and walked as a protobuf message; each entry found there is
 * handed to the entry parser, which reads a nested message the same way. An entry that is not
 * usable as TOTP is left out quietly, whereas a bad link, bad Base64 or a link with no usable
 * entry ends in an exception. Names and issuers are normalised on the way, so an item does not end
 * up without an issuer.
 */
#include "core/totp/MigrationPayload.hpp"

#include "core/base/Base64.hpp"
#include "core/base/ItemId.hpp"
#include "core/base/Text.hpp"
#include "core/base/Url.hpp"
#include "core/totp/ProtobufReader.hpp"
#include "core/totp/TotpEngine.hpp"
#include "core/totp/TotpLabel.hpp"

#include <string>

namespace tovrin::TotpEngine {
namespace {

using WireType = ProtobufReader::WireType;

// The details passed in are matched word for word by the translation table in L10nCoreErrors.cpp;
// rewording one here alone leaves it untranslated in the English interface.
[[noreturn]] void invalid(std::string detail) {
    throw TotpError::invalidMigrationPayload(std::move(detail));
}

// Field numbers of the exporter's messages.
constexpr std::uint64_t payloadEntryField = 1;
// Unscoped on purpose of use: the values compare directly with a tag's field number, without
// casts.
enum EntryField : std::uint64_t {
    secretField = 1,
    nameField = 2,
    issuerField = 3,
    algorithmField = 4,
    digitsField = 5,
    typeField = 6,
};

// Enumeration values of the exporter.
constexpr std::uint64_t algorithmSha256 = 2;
constexpr std::uint64_t algorithmSha512 = 3;
// An enumeration value, not a number of digits: 2 stands for eight digits.
constexpr std::uint64_t digitCountEight = 2;
constexpr std::uint64_t typeUnspecified = 0;
constexpr std::uint64_t typeTotp = 2;

// Bytes that are not UTF-8 give an empty text instead of an error, so a damaged name does not cost
// the user the entry.
std::string textOf(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return text::isValidUtf8(text) ? text::trimmed(text) : std::string();
}

// The data value as Base64: a "+" that reached us as a space, the URL-safe
// alphabet and missing padding are all repaired before the strict decoding.
std::string repairedBase64(std::string text) {
    for (char& c : text) {
        if (c == ' ' || c == '-') {
            c = '+';
        } else if (c == '_') {
            c = '/';
        }
    }
    // Pads to a multiple of four: 10 characters get (4 - 2) % 4 = 2 signs. The outer remainder
    // keeps a length of 8 at none instead of four.
    text.append((4 - text.size() % 4) % 4, '=');
    return text;
}

// The first item named exactly "data"; empty when there is none.
std::string dataValue(const Url& url) {
    for (const UrlQueryItem& item : url.queryItems()) {
        if (item.name == "data") {
            return item.value.value_or(std::string());
        }
    }
    return {};
}

} // namespace

std::optional<TotpItem> parseOtpParameters(std::span<const std::uint8_t> entry,
                                           const Clock& clock) {
    // Only a view: the buffer behind the entry must live until encodeBase32 has read it.
    std::span<const std::uint8_t> secret;
    std::string name;
    std::string issuer;
    TotpAlgorithm algorithm = TotpAlgorithm::sha1;
    std::int64_t digits = 6;
    std::uint64_t type = typeTotp;

    ProtobufReader reader(entry);
    // Each branch must consume its value, or the next readTag would start in the middle of one.
    // Wire type and number both have to match; a known number with another wire type is skipped. A
    // repeated field overwrites the earlier value, and an absent one keeps the default above.
    while (!reader.atEnd()) {
        const ProtobufReader::Tag tag = reader.readTag();
        if (tag.wireType == WireType::lengthDelimited && tag.fieldNumber == secretField) {
            secret = reader.readLengthDelimited();
        } else if (tag.wireType == WireType::lengthDelimited && tag.fieldNumber == nameField) {
            name = textOf(reader.readLengthDelimited());
        } else if (tag.wireType == WireType::lengthDelimited && tag.fieldNumber == issuerField) {
            issuer = textOf(reader.readLengthDelimited());
        } else if (tag.wireType == WireType::varint && tag.fieldNumber == algorithmField) {
            const std::uint64_t value = reader.readVarint();
            algorithm = value == algorithmSha256   ? TotpAlgorithm::sha256
                        : value == algorithmSha512 ? TotpAlgorithm::sha512
                                                   : TotpAlgorithm::sha1;
        } else if (tag.wireType == WireType::varint && tag.fieldNumber == digitsField) {
            // 2 gives 8 digits; any other value, even a literal 8, gives 6.
            digits = reader.readVarint() == digitCountEight ? 8 : 6;
        } else if (tag.wireType == WireType::varint && tag.fieldNumber == typeField) {
            type = reader.readVarint();
        } else {
            reader.skip(tag.wireType);
        }
    }
    if (secret.empty() || (type != typeUnspecified && type != typeTotp)) {
        return std::nullopt;
    }

    // An explicit issuer field wins over the label's: issuer "Work" with a label split into "Acme"
    // and "alice" gives "Work" and "alice".
    std::string account = name;
    if (const std::optional<TotpLabel> label = splitLabel(name)) {
        account = label->account;
        if (issuer.empty()) {
            issuer = label->issuer;
        }
    }
    // With no issuer at all, the account takes its place: "alice" becomes the issuer and the
    // account is emptied. parseOtpauthURI treats a bare label likewise.
    if (issuer.empty()) {
        issuer = account.empty() ? "2FA" : account;
        account.clear();
    }
    // Read once, so both timestamps of the item are equal.
    const Date now = clock();
    return TotpItem(newItemId(), issuer, account, encodeBase32(secret), digits, 30, algorithm,
                    false, {}, now, now);
}

std::vector<TotpItem> parseMigrationURI(std::string_view text, const Clock& clock) {
    const std::optional<Url> url = Url::parse(text::trimmed(text));
    // An unparsable link, another scheme and an empty value all end as empty data and share one
    // error. Trimming comes before the repair, which would turn surrounding spaces into "+".
    const std::string data =
        url && url->scheme && text::lowercased(*url->scheme) == "otpauth-migration"
            ? text::trimmed(dataValue(*url))
            : std::string();
    if (data.empty()) {
        invalid("缺少 data 参数");
    }
    const std::optional<std::vector<std::uint8_t>> payload =
        base64::decodeStrict(repairedBase64(data));
    if (!payload) {
        invalid("Base64 解码失败");
    }

    std::vector<TotpItem> result;
    ProtobufReader reader(*payload);
    while (!reader.atEnd()) {
        const ProtobufReader::Tag tag = reader.readTag();
        if (tag.wireType == WireType::lengthDelimited && tag.fieldNumber == payloadEntryField) {
            if (std::optional<TotpItem> item =
                    parseOtpParameters(reader.readLengthDelimited(), clock)) {
                result.push_back(std::move(*item));
            }
        } else {
            reader.skip(tag.wireType);
        }
    }
    if (result.empty()) {
        invalid("未找到有效的 TOTP 条目");
    }
    return result;
}

} // namespace tovrin::TotpEngine
