/*
 * Converts between tabs, their raw positions and their titles in the interface's language.
 */
#include "state/MainTab.hpp"

#include "core/text/L10n.hpp"

namespace tovrin {

std::optional<MainTab> mainTabFromRawValue(int value) {
    // Checked before the cast, which would accept 3 and yield a tab that matches no enumerator.
    if (value < 0 || value > 2) {
        return std::nullopt;
    }
    return static_cast<MainTab>(value);
}

std::string_view localizedTitle(MainTab tab, const L10n& l10n) {
    switch (tab) {
    case MainTab::totp:
        return l10n.twoFA();
    case MainTab::email:
        return l10n.mail();
    case MainTab::secrets:
        return l10n.credentials();
    }
    return l10n.twoFA();
}

} // namespace tovrin
