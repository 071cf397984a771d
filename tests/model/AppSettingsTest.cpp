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
    const AppSettings settings{0, -1, true, false, false, true, true, 5, AppLanguage::en};
    const std::string text = json::encodeDocument(settings);
    EXPECT_EQ(text, R"({"autoCopyNewEmailOtp":true,"clipboardClearSeconds":-1,)"
                    R"("globalHotkeyEnabled":true,"language":"en","mailPollIntervalMinutes":0,)"
                    R"("maxStoredEmails":5,"notifyOnNewEmailOtp":false,"requireTouchID":true,)"
                    R"("showNewOtpInMenuBar":false})");
    EXPECT_EQ(json::decodeDocument<AppSettings>(text), settings);
    EXPECT_EQ(json::decodeDocument<AppSettings>(R"({"language":"zh"})").language, AppLanguage::zh);
}

TEST(AppSettingsTest, PresentValuesOfTheWrongKindFail) {
    struct Case {
        const char* text;
        const char* path;
    };
    const Case cases[] = {
        {R"({"language":"fr"})", "language"},
        {R"({"language":"EN"})", "language"},
        {R"({"maxStoredEmails":60.5})", "maxStoredEmails"},
        {R"({"clipboardClearSeconds":"30"})", "clipboardClearSeconds"},
        {R"({"requireTouchID":"true"})", "requireTouchID"},
        {R"({"autoCopyNewEmailOtp":1})", "autoCopyNewEmailOtp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(testing::decodingFailure<AppSettings>(c.text).path(), c.path);
    }
}

} // namespace
} // namespace tovrin
