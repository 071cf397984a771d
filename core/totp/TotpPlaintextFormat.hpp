#pragma once

#include "core/base/RawValue.hpp"

#include <string_view>
#include <utility>

namespace tovrin {

// The plaintext forms in which TOTP secrets leave and enter the program
// besides the sealed vault.
enum class TotpPlaintextFormat {
    twofas,  // the 2FAS app's unencrypted JSON backup
    uriList, // one otpauth:// URI per line
};

inline constexpr TotpPlaintextFormat allTotpPlaintextFormats[] = {TotpPlaintextFormat::twofas,
                                                                  TotpPlaintextFormat::uriList};

template <> struct EnumRawValues<TotpPlaintextFormat> {
    static constexpr std::pair<TotpPlaintextFormat, std::string_view> values[] = {
        {TotpPlaintextFormat::twofas, "2fas"}, {TotpPlaintextFormat::uriList, "uri"}};
};

// The extension of a file in this format, without the dot.
constexpr std::string_view fileExtension(TotpPlaintextFormat format) {
    return format == TotpPlaintextFormat::twofas ? "2fas" : "txt";
}

constexpr std::string_view displayName(TotpPlaintextFormat format) {
    return format == TotpPlaintextFormat::twofas ? "2FAS 格式 (.2fas)"
                                                 : "标准 otpauth:// 文本 (.txt)";
}

} // namespace tovrin
