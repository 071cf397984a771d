#pragma once

#include "core/base/RawValue.hpp"

#include <string>
#include <string_view>

namespace tovrin {

// Mail providers the settings page offers, with their IMAP hosts.
enum class ImapProviderPreset { gmail, qq, netease163, netease126, icloud, outlook, custom };

template <> struct EnumRawValues<ImapProviderPreset> {
    static constexpr std::pair<ImapProviderPreset, std::string_view> values[] = {
        {ImapProviderPreset::gmail, "gmail"},
        {ImapProviderPreset::qq, "qq"},
        {ImapProviderPreset::netease163, "netease163"},
        {ImapProviderPreset::netease126, "netease126"},
        {ImapProviderPreset::icloud, "icloud"},
        {ImapProviderPreset::outlook, "outlook"},
        {ImapProviderPreset::custom, "custom"}};
};

// The provider whose mail domain the address ends in ("@" directly before
// it, any letter case); `custom` for every other address. The address is not
// trimmed: a trailing blank means no match.
ImapProviderPreset detectImapProviderPreset(std::string_view emailAddress);

std::string displayName(ImapProviderPreset preset);
// The provider's public IMAP host; empty for `custom`.
std::string host(ImapProviderPreset preset);
std::string passwordHint(ImapProviderPreset preset);
} // namespace tovrin
