#pragma once

#include "core/base/RawValue.hpp"

#include <string_view>

namespace tovrin {

// How the rules that match a mail decide about it.
enum class EmailFilterMode { allow, deny };

template <> struct EnumRawValues<EmailFilterMode> {
    static constexpr std::pair<EmailFilterMode, std::string_view> values[] = {
        {EmailFilterMode::allow, "allow"}, {EmailFilterMode::deny, "deny"}};
};

} // namespace tovrin
