#pragma once

#include "core/base/RawValue.hpp"

#include <string_view>
#include <utility>

namespace tovrin {

// What a record must offer to end a wait for a code.
enum class MailWaitTargetType { code, link, any };

template <> struct EnumRawValues<MailWaitTargetType> {
    static constexpr std::pair<MailWaitTargetType, std::string_view> values[] = {
        {MailWaitTargetType::code, "code"},
        {MailWaitTargetType::link, "link"},
        {MailWaitTargetType::any, "any"}};
};

} // namespace tovrin
