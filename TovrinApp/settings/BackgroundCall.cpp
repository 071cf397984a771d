#include "settings/BackgroundCall.hpp"

#include "state/AppStoreInternals.hpp"

namespace tovrin {

std::string backgroundErrorText(std::exception_ptr error) {
    return errorDescription(std::move(error));
}

} // namespace tovrin
