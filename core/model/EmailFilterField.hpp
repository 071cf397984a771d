#pragma once

#include "core/base/RawValue.hpp"

#include <string_view>

namespace tovrin {

// The part of a mail that a filter rule's pattern is tested against.
enum class EmailFilterField { from, to, subject, body };

template <> struct EnumRawValues<EmailFilterField> {
    static constexpr std::pair<EmailFilterField, std::string_view> values[] = {
        {EmailFilterField::from, "from"},
        {EmailFilterField::to, "to"},
        {EmailFilterField::subject, "subject"},
        {EmailFilterField::body, "body"}};
};

} // namespace tovrin
