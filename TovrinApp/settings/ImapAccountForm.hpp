#pragma once

#include "core/model/ImapAccount.hpp"
#include "core/model/ImapProviderPreset.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

class L10n;
struct SettingsViewState;

// The add-account form's rules over the view state: what a provider pill,
// a typed address or a typed host does to the other fields, and the account
// a test is run with.
namespace ImapAccountForm {

inline constexpr std::array presets{ImapProviderPreset::gmail,      ImapProviderPreset::qq,
                                    ImapProviderPreset::netease163, ImapProviderPreset::netease126,
                                    ImapProviderPreset::icloud,     ImapProviderPreset::outlook,
                                    ImapProviderPreset::custom};

// The pill's title, which is also a new account's label when none is typed.
std::string presetTitle(ImapProviderPreset preset, const L10n& l10n);

// Address, password and host filled (blanks count) and no test running.
bool isComplete(const SettingsViewState& state);

void choosePreset(SettingsViewState& state, ImapProviderPreset preset);
void emailEdited(SettingsViewState& state, std::string email);
void hostEdited(SettingsViewState& state, std::string host);

// The port field read as an optionally signed decimal number; 993 for an
// empty field or anything else; none for a number outside 1...65535, which
// the form refuses rather than connect somewhere the user did not ask for.
std::optional<std::int64_t> port(std::string_view field);

// The account the form's fields describe, with a new id.
ImapAccount account(const SettingsViewState& state, std::int64_t port, const L10n& l10n);

} // namespace ImapAccountForm
} // namespace tovrin
