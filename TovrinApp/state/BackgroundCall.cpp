/*
 * Turns a caught exception into its description, then into text through the given L10n.
 */
#include "state/BackgroundCall.hpp"

#include "state/AppStoreInternals.hpp"

namespace tovrin {

std::string backgroundErrorText(std::exception_ptr error, const L10n& text) {
    return text.coreError(errorDescription(std::move(error)));
}

} // namespace tovrin
