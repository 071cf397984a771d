/*
 * Maps sections and sidebar groups to their raw names, titles, symbols and members. Fixed facts
 * about a section sit in one constant table that row() reads by position, while titles are looked
 * up in the given text table because they depend on the language. The sidebar's order within a
 * group comes from two separate lists, which have to agree with the group column of the table.
 */
#include "settings/SettingsSection.hpp"

#include "core/text/L10n.hpp"

namespace tovrin {

namespace {

struct SectionRow {
    SettingsSection section;
    std::string_view raw;
    std::string_view symbol;
    SettingsSidebarGroup group;
};

// Rows must stand in the order of the enum, because row() uses the enumerator's value as the
// index: sync is 2 and so finds the third row. A section inserted in the enum needs its row at the
// same place.
constexpr std::array sectionRows{
    SectionRow{SettingsSection::mail, "mail", "envelope.badge.shield.half.filled",
               SettingsSidebarGroup::core},
    SectionRow{SettingsSection::ai, "ai", "sparkles", SettingsSidebarGroup::core},
    SectionRow{SettingsSection::sync, "sync", "arrow.triangle.2.circlepath",
               SettingsSidebarGroup::core},
    SectionRow{SettingsSection::general, "general", "slider.horizontal.3",
               SettingsSidebarGroup::securityAndTools},
    SectionRow{SettingsSection::audit, "audit", "checkmark.shield",
               SettingsSidebarGroup::securityAndTools},
    SectionRow{SettingsSection::backupCli, "backupCli", "terminal",
               SettingsSidebarGroup::securityAndTools},
};

// There is no bounds check, so the section must be one of the enumerators.
const SectionRow& row(SettingsSection section) {
    return sectionRows[static_cast<std::size_t>(section)];
}

constexpr std::array coreSections{SettingsSection::mail, SettingsSection::ai,
                                  SettingsSection::sync};
constexpr std::array securitySections{SettingsSection::general, SettingsSection::audit,
                                      SettingsSection::backupCli};

} // namespace

namespace SettingsSections {

std::string_view rawValue(SettingsSection section) {
    return row(section).raw;
}

// Compares exactly: "backupCli" finds the last row, while "backupcli" or an empty text gives
// nullopt.
std::optional<SettingsSection> fromRawValue(std::string_view raw) {
    for (const SectionRow& candidate : sectionRows) {
        if (candidate.raw == raw) {
            return candidate.section;
        }
    }
    return std::nullopt;
}

std::string_view title(SettingsSection section, const L10n& l10n) {
    switch (section) {
    case SettingsSection::mail:
        return l10n.mail();
    case SettingsSection::ai:
        return l10n.ai();
    case SettingsSection::sync:
        return l10n.sync();
    case SettingsSection::general:
        return l10n.general();
    case SettingsSection::audit:
        return l10n.audit();
    case SettingsSection::backupCli:
        return l10n.backupAndCLI();
    }
    // Reached only by a value outside the enum, which gets an empty title.
    return {};
}

std::string_view symbol(SettingsSection section) {
    return row(section).symbol;
}

SettingsSidebarGroup group(SettingsSection section) {
    return row(section).group;
}

} // namespace SettingsSections

namespace SettingsSidebarGroups {

std::string_view rawValue(SettingsSidebarGroup group) {
    // Whatever is not core is named as the second group, so a third group would need its own
    // branch here, in title() and in sections().
    return group == SettingsSidebarGroup::core ? "core" : "securityAndTools";
}

std::optional<SettingsSidebarGroup> fromRawValue(std::string_view raw) {
    if (raw == "core") {
        return SettingsSidebarGroup::core;
    }
    if (raw == "securityAndTools") {
        return SettingsSidebarGroup::securityAndTools;
    }
    return std::nullopt;
}

std::string_view title(SettingsSidebarGroup group, const L10n& l10n) {
    return group == SettingsSidebarGroup::core ? l10n.core() : l10n.securityAndTools();
}

// The span points into a constant with static storage, so it stays valid after the call.
std::span<const SettingsSection> sections(SettingsSidebarGroup group) {
    if (group == SettingsSidebarGroup::core) {
        return coreSections;
    }
    return securitySections;
}

} // namespace SettingsSidebarGroups

} // namespace tovrin
