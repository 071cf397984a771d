#include "core/totp/OtpauthUri.hpp"

#include "core/base/ItemId.hpp"
#include "core/base/Text.hpp"
#include "core/base/Wipe.hpp"
#include "core/totp/TotpEngine.hpp"
#include "core/totp/TotpLabel.hpp"

#include <charconv>

namespace tovrin {
namespace {

// RFC 3986 pchar without "%" and ";" (besides the unreserved characters,
// which are never escaped); "/" separates nothing here but is left readable.
constexpr std::string_view labelCharacters = "!$&'()*+,=:@/";
// Query values keep the same characters and ";" and "?", but not "&", "="
// or "+": those split the query, and most readers take "+" for a space.
constexpr std::string_view queryValueCharacters = "!$'()*,:@/;?";

std::string label(const TotpItem& item) {
    if (item.issuer.empty()) {
        return item.displayName();
    }
    // Readers split the label at its first ":", after percent-decoding, so an
    // issuer holding ":" cannot stand in front of the account: it goes in the
    // issuer parameter alone, and a leading ":" keeps an account that holds
    // ":" whole.
    if (item.issuer.find(':') != std::string::npos) {
        return item.account.find(':') == std::string::npos ? item.account : ":" + item.account;
    }
    // "Acme:" rather than "Acme" for an item without account: a label without
    // ":" beside an issuer parameter reads back as the account.
    return item.issuer + ":" + item.account;
}

[[noreturn]] void invalid(std::string detail) {
    throw TotpError::invalidURI(std::move(detail));
}

// An optional "+" or "-", then decimal digits only, within 64 bits.
std::optional<std::int64_t> decimalInteger(std::optional<std::string_view> text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    std::string_view digits = *text;
    const bool negative = digits.front() == '-';
    if (negative || digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string signedDigits = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const char* end = signedDigits.data() + signedDigits.size();
    const auto [stop, error] = std::from_chars(signedDigits.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string TotpItem::otpauthURI() const {
    // The URI holds the secret in the clear: the buffers it grows out of, and
    // the escaped secret, are wiped before they go.
    std::string uri;
    appendWiping(uri, "otpauth://totp/");
    appendWiping(uri, Url::percentEncoded(label(*this), labelCharacters));
    // A secret made by the constructor is Base32 letters only and comes out as
    // it is; the escape keeps a stored secret with stray characters readable.
    appendWiping(uri, "?secret=");
    appendWiping(uri, Wiped<std::string>{Url::percentEncoded(secret, queryValueCharacters)}.value);
    appendWiping(uri, "&digits=" + std::to_string(digits));
    appendWiping(uri, "&period=" + std::to_string(period));
    appendWiping(uri, "&algorithm=");
    appendWiping(uri, rawValue(algorithm));
    if (!issuer.empty()) {
        appendWiping(uri, "&issuer=");
        appendWiping(uri, Url::percentEncoded(issuer, queryValueCharacters));
    }
    return uri;
}

namespace TotpEngine {

std::optional<std::string> queryValue(std::string_view name,
                                      const std::vector<UrlQueryItem>& items) {
    for (const UrlQueryItem& item : items) {
        if (text::lowercased(item.name) == name) {
            return item.value;
        }
    }
    return std::nullopt;
}

TotpItem parseOtpauthURI(std::string_view text, const Clock& clock) {
    const std::optional<Url> url = Url::parse(text::trimmed(text));
    // A path whose escapes do not form UTF-8 has no label to read.
    const std::optional<std::string> path = url ? url->decodedPath() : std::nullopt;
    if (!path) {
        invalid("格式错误");
    }
    if (!url->scheme || text::lowercased(*url->scheme) != "otpauth") {
        invalid("scheme 必须为 otpauth://");
    }
    if (url->hasHost()) {
        const std::string host = text::lowercased(url->host);
        if (host != "totp") {
            invalid("暂仅支持 TOTP（收到 " + host + "）");
        }
    }

    const std::vector<UrlQueryItem> items = url->queryItems();
    const std::optional<std::string> secretValue = queryValue("secret", items);
    const std::string secret = secretValue ? text::trimmed(*secretValue) : std::string();
    if (secret.empty()) {
        invalid("缺少 secret 参数");
    }
    (void)validatedSecret(secret); // only checked; the item keeps the text

    // Some writers escape the label twice; a second decoding that fails (a
    // "%" that is not an escape) leaves the label as it was.
    std::string_view rest = *path;
    if (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
    }
    const std::string labelText = Url::percentDecoded(rest).value_or(std::string(rest));

    const std::optional<std::string> issuerValue = queryValue("issuer", items);
    const std::string issuerParameter = issuerValue ? text::trimmed(*issuerValue) : std::string();
    std::string issuer;
    std::string account;
    if (const std::optional<TotpLabel> parts = splitLabel(labelText)) {
        issuer = issuerParameter.empty() ? parts->issuer : issuerParameter;
        account = parts->account;
    } else if (!issuerParameter.empty()) {
        issuer = issuerParameter;
        account = labelText;
    } else {
        issuer = text::trimmed(labelText);
    }
    if (issuer.empty()) {
        issuer = "2FA";
    }

    const std::int64_t digits = decimalInteger(queryValue("digits", items)).value_or(6);
    const std::int64_t period = decimalInteger(queryValue("period", items)).value_or(30);
    const TotpAlgorithm algorithm = parseTotpAlgorithm(queryValue("algorithm", items));
    const Date now = clock();
    return TotpItem(newItemId(), issuer, account, secret, digits, period, algorithm, false, {}, now,
                    now);
}

} // namespace TotpEngine
} // namespace tovrin
