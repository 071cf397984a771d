#include "core/model/AppSettings.hpp"

namespace tovrin {

AppSettings json::Codec<AppSettings>::decode(const Value& value) {
    const ObjectReader reader(value);
    const AppSettings defaults;
    return AppSettings{
        .mailPollIntervalMinutes =
            reader.valueOr("mailPollIntervalMinutes", defaults.mailPollIntervalMinutes),
        .clipboardClearSeconds =
            reader.valueOr("clipboardClearSeconds", defaults.clipboardClearSeconds),
        .autoCopyNewEmailOtp = reader.valueOr("autoCopyNewEmailOtp", defaults.autoCopyNewEmailOtp),
        .showNewOtpInMenuBar = reader.valueOr("showNewOtpInMenuBar", defaults.showNewOtpInMenuBar),
        .notifyOnNewEmailOtp = reader.valueOr("notifyOnNewEmailOtp", defaults.notifyOnNewEmailOtp),
        .globalHotkeyEnabled = reader.valueOr("globalHotkeyEnabled", defaults.globalHotkeyEnabled),
        .requireTouchID = reader.valueOr("requireTouchID", defaults.requireTouchID),
        .maxStoredEmails = reader.valueOr("maxStoredEmails", defaults.maxStoredEmails),
        .language = reader.valueOr("language", defaults.language),
    };
}

void json::Codec<AppSettings>::encode(Writer& writer, const AppSettings& settings) {
    ObjectWriter(writer)
        .set("mailPollIntervalMinutes", settings.mailPollIntervalMinutes)
        .set("clipboardClearSeconds", settings.clipboardClearSeconds)
        .set("autoCopyNewEmailOtp", settings.autoCopyNewEmailOtp)
        .set("showNewOtpInMenuBar", settings.showNewOtpInMenuBar)
        .set("notifyOnNewEmailOtp", settings.notifyOnNewEmailOtp)
        .set("globalHotkeyEnabled", settings.globalHotkeyEnabled)
        .set("requireTouchID", settings.requireTouchID)
        .set("maxStoredEmails", settings.maxStoredEmails)
        .set("language", settings.language)
        .write();
}

} // namespace tovrin
