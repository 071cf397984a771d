#pragma once

#include "core/base/Json.hpp"

#include <gtest/gtest.h>
#include <string_view>

namespace tovrin::testing {

// The error that decoding `text` as a T fails with; a test failure when it
// decodes.
template <class T> json::DecodingError decodingFailure(std::string_view text) {
    try {
        json::decodeDocument<T>(text);
    } catch (const json::DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoded without error";
    return json::DecodingError(json::DecodingErrorKind::dataCorrupted, "<none>");
}

} // namespace tovrin::testing
