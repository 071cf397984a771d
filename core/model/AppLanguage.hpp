#pragma once

#include "core/base/RawValue.hpp"

#include <string_view>

namespace tovrin {

// Language of the user interface; `system` leaves the choice to the
// application's text table.
enum class AppLanguage { system, zh, en };

template <> struct EnumRawValues<AppLanguage> {
    static constexpr std::pair<AppLanguage, std::string_view> values[] = {
        {AppLanguage::system, "system"}, {AppLanguage::zh, "zh"}, {AppLanguage::en, "en"}};
};

} // namespace tovrin
