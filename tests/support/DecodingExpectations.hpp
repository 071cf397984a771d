#pragma once

#include "core/base/Json.hpp"
#include "support/JsonTree.hpp"

#include <gtest/gtest.h>
#include <span>
#include <string>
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

// Expects decoding `text` as a T to fail with `kind` at `path`.
template <class T>
void expectDecodingFailure(std::string_view text, json::DecodingErrorKind kind,
                           std::string_view path) {
    const json::DecodingError error = decodingFailure<T>(text);
    EXPECT_EQ(error.kind(), kind);
    EXPECT_EQ(error.path(), path);
}

// A stored text that must fail to decode, and how it fails.
struct DecodingFailureCase {
    const char* name;
    std::string text;
    json::DecodingErrorKind kind;
    std::string path;
};

// Expects every case's text to fail to decode as a T with its kind at its
// path.
template <class T> void expectDecodingFailures(std::span<const DecodingFailureCase> cases) {
    for (const DecodingFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectDecodingFailure<T>(c.text, c.kind, c.path);
    }
}

// Takes each key out of a stored object in turn and expects the decoding to
// fail for that missing key.
template <class T> void expectEveryKeyRequired(std::string_view storedObject) {
    const json::Json stored = json::parse(storedObject);
    for (const auto& [key, value] : stored.items()) {
        SCOPED_TRACE(key);
        json::Json without = stored;
        without.erase(key);
        expectDecodingFailure<T>(json::write(without), json::DecodingErrorKind::keyNotFound, key);
    }
}

} // namespace tovrin::testing
