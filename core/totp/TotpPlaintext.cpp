#include "core/totp/TotpPlaintext.hpp"

#include "core/base/ItemId.hpp"
#include "core/base/Text.hpp"
#include "core/base/Wipe.hpp"
#include "core/totp/MigrationPayload.hpp"
#include "core/totp/OtpauthUri.hpp"
#include "core/totp/TotpEngine.hpp"
#include "core/totp/TotpLabel.hpp"
#include "core/totp/TwoFASBackup.hpp"

#include <chrono>

namespace tovrin::TotpEngine {
namespace {

// 12 Base32 letters carry 60 bits; anything shorter on a line of its own is
// more likely a stray word than a secret.
constexpr std::size_t minimumBareSecretLength = 12;

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string withoutByteOrderMarks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, byteOrderMark.size()) == byteOrderMark) {
            at += byteOrderMark.size();
        } else {
            result += text[at++];
        }
    }
    return result;
}

struct ImportLine {
    std::size_t number; // from 1, as an editor counts lines
    std::string_view text;
};

// The UTF-8 length of the line break at the front of `text`, or 0: LF, VT,
// FF, CR, NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR.
std::size_t lineBreakLength(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte >= 0x0A && byte <= 0x0D) {
        return 1;
    }
    if (text.starts_with("\xC2\x85")) {
        return 2;
    }
    if (text.starts_with("\xE2\x80\xA8") || text.starts_with("\xE2\x80\xA9")) {
        return 3;
    }
    return 0;
}

// Splits at every line break. A CR LF pair ends one line, so the numbers
// match what the user sees in an editor.
std::vector<ImportLine> splitLines(std::string_view text) {
    std::vector<ImportLine> lines;
    std::size_t number = 1;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = lineBreakLength(text.substr(at));
        if (length == 0) {
            ++at;
            continue;
        }
        lines.push_back({number++, text.substr(start, at - start)});
        at += text.substr(at).starts_with("\r\n") ? 2 : length;
        start = at;
    }
    lines.push_back({number, text.substr(start)});
    return lines;
}

bool isBareSecret(std::string_view line) {
    try {
        return validatedSecret(line).size() >= minimumBareSecretLength;
    } catch (const TotpError&) {
        return false;
    }
}

TotpItem bareSecretItem(const ImportLine& line, Date now) {
    if (!isBareSecret(line.text)) {
        // The line may be a mistyped secret: the error names its place only.
        throw TotpError::invalidURI("第 " + std::to_string(line.number) + " 行");
    }
    return TotpItem(newItemId(), "2FA", "", line.text, 6, 30, TotpAlgorithm::sha1, false, {}, now,
                    now);
}

std::string trimmedOr(const std::optional<std::string>& text) {
    return text ? text::trimmed(*text) : std::string();
}

std::optional<TotpItem> serviceItem(const TwoFASService& service, Date now) {
    const std::string secret = trimmedOr(service.secret);
    if (secret.empty()) {
        return std::nullopt;
    }
    if (service.otp && service.otp->tokenType) {
        const std::string type = text::uppercased(text::trimmed(*service.otp->tokenType));
        if (!type.empty() && type != "TOTP") {
            return std::nullopt;
        }
    }
    try {
        (void)validatedSecret(secret);
    } catch (const TotpError&) {
        return std::nullopt; // not a usable entry; the file may hold others
    }

    const TwoFASOtp otp = service.otp.value_or(TwoFASOtp{});
    std::string issuer = trimmedOr(otp.issuer);
    std::string account = trimmedOr(otp.account);
    const std::string label = trimmedOr(otp.label);
    const std::string name = trimmedOr(service.name);
    if (const std::optional<TotpLabel> parts = splitLabel(label)) {
        if (issuer.empty()) {
            issuer = parts->issuer;
        }
        if (account.empty()) {
            account = parts->account;
        }
    }
    if (issuer.empty()) {
        issuer = !name.empty() ? name : !label.empty() ? label : "2FA";
    }
    return TotpItem(newItemId(), issuer, account, secret, otp.digits.value_or(6),
                    otp.period.value_or(30), parseTotpAlgorithm(otp.algorithm), false, {}, now,
                    now);
}

std::int64_t millisecondsSince1970(Date date) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

TwoFASService exportedService(const TotpItem& item) {
    const std::string trimmedIssuer = text::trimmed(item.issuer);
    const std::string issuer = trimmedIssuer.empty() ? item.displayName() : trimmedIssuer;
    TwoFASOtp otp;
    otp.label = item.account.empty() ? issuer : issuer + ":" + item.account;
    otp.account = item.account;
    otp.issuer = issuer;
    otp.digits = item.digits;
    otp.period = item.period;
    otp.algorithm = std::string(rawValue(item.algorithm));
    otp.tokenType = "TOTP";
    otp.source = "Link";
    return TwoFASService{item.displayName(), item.secret, millisecondsSince1970(item.updatedAt),
                         std::move(otp)};
}

} // namespace

std::vector<TotpItem> importPlaintext(std::string_view bytes, const Clock& clock) {
    if (!text::isValidUtf8(bytes)) {
        throw TotpError::invalidURI("文件不是有效的 UTF-8 文本");
    }
    return parseImportText(bytes, clock);
}

std::vector<TotpItem> parseImportText(std::string_view text, const Clock& clock) {
    const std::string content = withoutByteOrderMarks(text);
    const std::string trimmedContent = text::trimmed(content);
    if (trimmedContent.empty()) {
        return {};
    }
    if (trimmedContent.front() == '{') {
        return parseTwoFASBackup(trimmedContent, clock);
    }

    const Date now = clock();
    std::vector<TotpItem> items;
    for (const ImportLine& rawLine : splitLines(content)) {
        const std::string line = text::trimmed(rawLine.text);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string lower = text::lowercased(line);
        if (lower.starts_with("otpauth-migration://")) {
            std::vector<TotpItem> migrated = parseMigrationURI(line, clock);
            items.insert(items.end(), std::make_move_iterator(migrated.begin()),
                         std::make_move_iterator(migrated.end()));
        } else if (lower.starts_with("otpauth://")) {
            items.push_back(parseOtpauthURI(line, clock));
        } else {
            items.push_back(bareSecretItem({rawLine.number, line}, now));
        }
    }
    return items;
}

std::vector<TotpItem> parseTwoFASBackup(std::string_view text, const Clock& clock) {
    TwoFASBackupDocument document;
    try {
        document = json::decodeDocument<TwoFASBackupDocument>(text);
    } catch (const json::DecodingError& error) {
        // The decoder names what was wrong and where, never the bytes read.
        throw TotpError::invalidURI("无法解析 2FAS JSON 文件：" + error.description());
    }
    const std::vector<TwoFASService> services =
        document.services.value_or(std::vector<TwoFASService>{});
    if (services.empty() && !trimmedOr(document.servicesEncrypted).empty()) {
        throw TotpError::encryptedBackupUnsupported(
            "这是加密的 2FAS 备份，请先在 2FAS 中导出无密码明文文件");
    }
    const Date now = clock();
    std::vector<TotpItem> items;
    for (const TwoFASService& service : services) {
        if (std::optional<TotpItem> item = serviceItem(service, now)) {
            items.push_back(std::move(*item));
        }
    }
    if (items.empty()) {
        throw TotpError::invalidURI("未在 2FAS 文件中找到有效的 TOTP 条目");
    }
    return items;
}

std::string exportPlaintext(const std::vector<TotpItem>& items, TotpPlaintextFormat format,
                            const Clock& clock) {
    // Every secret passes through here in the clear: the texts made on the
    // way, and each buffer the result grows out of, are wiped.
    std::string text;
    if (format == TotpPlaintextFormat::uriList) {
        for (const TotpItem& item : items) {
            const Wiped<std::string> uri{item.otpauthURI()};
            appendWiping(text, uri.value);
            appendWiping(text, "\n");
        }
        return text;
    }
    TwoFASBackupDocument document;
    document.schemaVersion = 4;
    document.appOrigin = "tovrin";
    document.updatedAt = millisecondsSince1970(clock());
    document.groups.emplace();
    document.services.emplace();
    for (const TotpItem& item : items) {
        document.services->push_back(exportedService(item));
    }
    // Indented with sorted keys and "/" as it stands, the form these exports
    // have always had. A stored text that is not UTF-8 is written with U+FFFD
    // rather than failing the export.
    text = json::encodeDocument(document, {.indent = 2, .escapeSlashes = false});
    for (TwoFASService& service : *document.services) {
        wipe(service.secret);
    }
    appendWiping(text, "\n");
    return text;
}

} // namespace tovrin::TotpEngine
