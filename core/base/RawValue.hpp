#pragma once

#include <optional>
#include <string_view>

namespace tovrin {

// Enumerations with text raw values specialise this with a table:
//
//   template <> struct EnumRawValues<CredentialKind> {
//       static constexpr std::pair<CredentialKind, std::string_view> values[] = {
//           {CredentialKind::kv, "kv"}, {CredentialKind::login, "login"}};
//   };
//
// The raw values are part of the file format: they are matched exactly.
template <class E> struct EnumRawValues;

template <class E>
concept RawValueEnum = requires {
    EnumRawValues<E>::values;
};

template <RawValueEnum E> constexpr std::string_view rawValue(E value) {
    for (const auto& [candidate, raw] : EnumRawValues<E>::values) {
        if (candidate == value) {
            return raw;
        }
    }
    return {};
}

template <RawValueEnum E> constexpr std::optional<E> fromRawValue(std::string_view raw) {
    for (const auto& [candidate, name] : EnumRawValues<E>::values) {
        if (name == raw) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace tovrin
