#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tovrin {

class L10n;

// The panel's three tabs; the raw values are their positions.
enum class MainTab { totp = 0, email = 1, secrets = 2 };

inline constexpr std::array<MainTab, 3> allMainTabs = {MainTab::totp, MainTab::email,
                                                       MainTab::secrets};

constexpr int rawValue(MainTab tab) {
    return static_cast<int>(tab);
}

// None outside 0...2.
std::optional<MainTab> mainTabFromRawValue(int value);

std::string_view localizedTitle(MainTab tab, const L10n& l10n);

} // namespace tovrin
