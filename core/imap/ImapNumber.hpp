#pragma once

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace tovrin::ImapNumber {

// A number as IMAP writes one: decimal digits only, no sign, no blanks; a
// value too large for T is no number.
template <typename T> std::optional<T> parse(std::string_view digits) {
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    T value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace tovrin::ImapNumber
