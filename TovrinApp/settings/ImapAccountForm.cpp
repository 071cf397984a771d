#include "settings/ImapAccountForm.hpp"

#include "core/base/ItemId.hpp"
#include "core/base/Text.hpp"
#include "core/imap/ImapClient.hpp"
#include "core/text/L10n.hpp"
#include "settings/SettingsViewState.hpp"

#include <algorithm>
#include <charconv>

namespace tovrin::ImapAccountForm {

std::string presetTitle(ImapProviderPreset preset, const L10n& l10n) {
    switch (preset) {
    case ImapProviderPreset::gmail:
        return "Gmail";
    case ImapProviderPreset::qq:
        return l10n.pick("QQ 邮箱", "QQ Mail");
    case ImapProviderPreset::netease163:
        return l10n.pick("网易 163", "NetEase 163");
    case ImapProviderPreset::netease126:
        return l10n.pick("网易 126", "NetEase 126");
    case ImapProviderPreset::icloud:
        return "iCloud";
    case ImapProviderPreset::outlook:
        return "Outlook";
    case ImapProviderPreset::custom:
        break;
    }
    return l10n.pick("自定义", "Custom");
}

bool isComplete(const SettingsViewState& state) {
    return !state.isTestingImap && !state.newEmail.empty() && !state.newPassword.empty() &&
           !state.newHost.empty();
}

void choosePreset(SettingsViewState& state, ImapProviderPreset preset) {
    state.newPreset = preset;
    if (preset == ImapProviderPreset::custom) {
        const std::string typed = text::trimmed(state.newHost);
        const bool isPresetHost = std::any_of(presets.begin(), presets.end(), [&](auto other) {
            return other != ImapProviderPreset::custom && host(other) == typed;
        });
        if (isPresetHost) {
            state.newHost.clear();
        }
    } else if (std::string presetHost = host(preset); !presetHost.empty()) {
        state.newHost = std::move(presetHost);
    }
    state.newPort = std::to_string(ImapClient::defaultPort);
}

void emailEdited(SettingsViewState& state, std::string email) {
    const ImapProviderPreset detected = detectImapProviderPreset(email);
    state.newEmail = std::move(email);
    if (detected != ImapProviderPreset::custom && detected != state.newPreset) {
        state.newPreset = detected;
        state.newHost = host(detected);
    }
}

void hostEdited(SettingsViewState& state, std::string typed) {
    if (state.newPreset != ImapProviderPreset::custom &&
        text::trimmed(typed) != host(state.newPreset)) {
        state.newPreset = ImapProviderPreset::custom;
    }
    state.newHost = std::move(typed);
}

std::optional<std::int64_t> port(std::string_view field) {
    std::string_view digits = field;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    const bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!allDigits) {
        return ImapClient::defaultPort;
    }
    if (negative) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 1 ||
        value > 65535) {
        return std::nullopt;
    }
    return value;
}

ImapAccount account(const SettingsViewState& state, std::int64_t port, const L10n& l10n) {
    ImapAccount fields;
    fields.id = newItemId();
    fields.label =
        text::trimmedNonEmpty(state.newLabel).value_or(presetTitle(state.newPreset, l10n));
    fields.host = state.newHost;
    fields.port = port;
    fields.useTLS = true;
    fields.username = state.newEmail;
    fields.password = state.newPassword;
    fields.enabled = true;
    return ImapAccount::make(std::move(fields));
}

} // namespace tovrin::ImapAccountForm
