#pragma once

#include "core/base/Json.hpp"
#include "core/model/AppLanguage.hpp"

#include <cstdint>

namespace tovrin {

// General options of the application. Stored as given: the readers apply
// their own limits (no polling below 1 minute, at least 20 stored mails).
struct AppSettings {
    std::int64_t mailPollIntervalMinutes = 2;
    std::int64_t clipboardClearSeconds = 30; // 0 or less keeps the clipboard
    bool autoCopyNewEmailOtp = false;
    bool showNewOtpInMenuBar = true;
    bool notifyOnNewEmailOtp = true;
    bool globalHotkeyEnabled = false;
    bool requireTouchID = false;
    std::int64_t maxStoredEmails = 60;
    AppLanguage language = AppLanguage::system;

    bool operator==(const AppSettings&) const = default;
};

// Every key is optional: a missing or null key takes its default.
template <> struct json::Codec<AppSettings> {
    static AppSettings decode(const Value& value);
    static void encode(Writer& writer, const AppSettings& settings);
};

} // namespace tovrin
