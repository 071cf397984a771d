/*
 * Checks how AppSettings reads and writes its JSON form. Absent and null keys fall back to the
 * defaults, a present value is kept without range limits, and one of the wrong kind is an error
 * rather than a reason to use the default.
 */
#include "core/model/AppSettings.hpp"

#include "support/DecodingExpectations.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(AppSettingsTest, MissingAndNullKeysTakeTheDefaults) {
    const AppSettings expected{2, 30, false, true, true, false, false, 60, AppLanguage::system};
    EXPECT_EQ(AppSettings{}, expected);
    EXPECT_EQ(json::decodeDocument<AppSettings>("{}"), expected);
    EXPECT_EQ(json::decodeDocument<AppSettings>(
                  R"({"mailPollIntervalMinutes":null,"language":null,"requireTouchID":null})"),
              expected);
}

TEST(AppSettingsTest, StoredValuesAreKeptAsTheyAre) {
    // Every field differs from its default, so a key lost in writing or reading would break the
    // round trip. The 0 and -1 show that decoding does not correct unusual numbers.
    const AppSettings settings{0, -1, true, false, false, true, true, 5, AppLanguage::en};
    const std::string text = json::encodeDocument(settings);
    // Keys are written in alphabetical order, not in the order of the struct's fields.
    EXPECT_EQ(text, R"({"autoCopyNewEmailOtp":true,"clipboardClearSeconds":-1,)"
                    R"("globalHotkeyEnabled":true,"language":"en","mailPollIntervalMinutes":0,)"
                    R"("maxStoredEmails":5,"notifyOnNewEmailOtp":false,"requireTouchID":true,)"
                    R"("showNewOtpInMenuBar":false})");
    EXPECT_EQ(json::decodeDocument<AppSettings>(text), settings);
    EXPECT_EQ(json::decodeDocument<AppSettings>(R"({"language":"zh"})").language, AppLanguage::zh);
}

TEST(AppSettingsTest, PresentValuesOfTheWrongKindFail) {
    using json::DecodingErrorKind;
    // A string that names no language has the right JSON kind, so it is dataCorrupted; a value of
    // another kind, such as 1 for a truth value, is typeMismatch.
    const testing::DecodingFailureCase cases[] = {
        {"language of no case", R"({"language":"fr"})", DecodingErrorKind::dataCorrupted,
         "language"},
        {"language in the wrong case", R"({"language":"EN"})", DecodingErrorKind::dataCorrupted,
         "language"},
        {"fraction for an integer", R"({"maxStoredEmails":60.5})", DecodingErrorKind::typeMismatch,
         "maxStoredEmails"},
        {"integer as text", R"({"clipboardClearSeconds":"30"})", DecodingErrorKind::typeMismatch,
         "clipboardClearSeconds"},
        {"truth value as text", R"({"requireTouchID":"true"})", DecodingErrorKind::typeMismatch,
         "requireTouchID"},
        {"truth value as number", R"({"autoCopyNewEmailOtp":1})", DecodingErrorKind::typeMismatch,
         "autoCopyNewEmailOtp"},
    };
    testing::expectDecodingFailures<AppSettings>(cases);
}

} // namespace
} // namespace tovrin
