#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace tovrin {

class L10n;

// The sections of the settings window, in the sidebar's order.
enum class SettingsSection { mail, ai, sync, general, audit, backupCli };

enum class SettingsSidebarGroup { core, securityAndTools };

namespace SettingsSections {

inline constexpr std::array allCases{SettingsSection::mail,  SettingsSection::ai,
                                     SettingsSection::sync,  SettingsSection::general,
                                     SettingsSection::audit, SettingsSection::backupCli};

std::string_view rawValue(SettingsSection section);
// Exactly the six raw values, case and all.
std::optional<SettingsSection> fromRawValue(std::string_view raw);
std::string_view title(SettingsSection section, const L10n& l10n);
// The symbol's name in the design system's table.
std::string_view symbol(SettingsSection section);
SettingsSidebarGroup group(SettingsSection section);

} // namespace SettingsSections

namespace SettingsSidebarGroups {

inline constexpr std::array allCases{SettingsSidebarGroup::core,
                                     SettingsSidebarGroup::securityAndTools};

std::string_view rawValue(SettingsSidebarGroup group);
std::optional<SettingsSidebarGroup> fromRawValue(std::string_view raw);
std::string_view title(SettingsSidebarGroup group, const L10n& l10n);
std::span<const SettingsSection> sections(SettingsSidebarGroup group);

} // namespace SettingsSidebarGroups

} // namespace tovrin
