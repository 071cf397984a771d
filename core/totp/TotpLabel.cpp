/*
 * Cuts a label in two; later colons stay in the account, so "A: b:c" gives "A" and "b:c".
 */
#include "core/totp/TotpLabel.hpp"

#include "core/base/Text.hpp"

namespace tovrin::TotpEngine {

std::optional<TotpLabel> splitLabel(std::string_view label) {
    const std::size_t colon = label.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    return TotpLabel{text::trimmed(label.substr(0, colon)), text::trimmed(label.substr(colon + 1))};
}

} // namespace tovrin::TotpEngine
