/*
 * Keeps the description in what_, so that the pointer what() returns stays valid after the call.
 */
#include "core/base/CoreError.hpp"

namespace tovrin {

const char* CoreError::what() const noexcept {
    try {
        what_ = description();
    } catch (...) {
        // what() is noexcept, and building the text may throw.
        return "tovrin error";
    }
    return what_.c_str();
}

GenericError::GenericError(std::string domain, int code, std::string description)
    : domain_(std::move(domain)), code_(code), description_(std::move(description)) {}

} // namespace tovrin
