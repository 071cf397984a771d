#include "platform/X11GlobalHotKey.hpp"

#include "platform/DesktopServices.hpp"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

// Types keys through the X test extension, as a person at the keyboard.
void typeKeys(const QString& keys) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0);
}

class X11GlobalHotKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        key = makeDesktopGlobalHotKey();
    }

    // Presses are delivered from the event loop: waits as long as a loaded
    // machine may need for the first, then a moment for any extra one.
    int pressesAfter(const QString& keys) {
        const int before = presses;
        typeKeys(keys);
        if (!QTest::qWaitFor([&] { return presses != before; }, 20000)) {
            return 0;
        }
        QTest::qWait(50);
        return presses - before;
    }

    // Where no press may come, a short while for one that should not.
    int pressesAfterSilentKeys(const QString& keys) {
        const int before = presses;
        typeKeys(keys);
        QTest::qWait(500);
        return presses - before;
    }

    std::unique_ptr<GlobalHotKey> key;
    int presses = 0;
};

TEST_F(X11GlobalHotKeyTest, AltSpaceReachesUsWithAndWithoutTheLockKeys) {
    ASSERT_EQ(key->grab([this] { ++presses; }).outcome, HotKeyGrab::Outcome::grabbed);
    EXPECT_EQ(pressesAfter(QStringLiteral("alt+space")), 1);

    typeKeys(QStringLiteral("Num_Lock"));
    EXPECT_EQ(pressesAfter(QStringLiteral("alt+space")), 1);
    typeKeys(QStringLiteral("Caps_Lock"));
    EXPECT_EQ(pressesAfter(QStringLiteral("alt+space")), 1);
    typeKeys(QStringLiteral("Num_Lock"));
    EXPECT_EQ(pressesAfter(QStringLiteral("alt+space")), 1);
    typeKeys(QStringLiteral("Caps_Lock"));
}

TEST_F(X11GlobalHotKeyTest, OtherCombinationsDoNotFire) {
    ASSERT_EQ(key->grab([this] { ++presses; }).outcome, HotKeyGrab::Outcome::grabbed);
    typeKeys(QStringLiteral("shift+alt+space"));
    typeKeys(QStringLiteral("ctrl+space"));
    typeKeys(QStringLiteral("space"));
    typeKeys(QStringLiteral("alt+a"));
    // A real press after them arrives alone.
    EXPECT_EQ(pressesAfter(QStringLiteral("alt+space")), 1);
}

TEST_F(X11GlobalHotKeyTest, AReleasedKeyIsSilentUntilGrabbedAgain) {
    ASSERT_EQ(key->grab([this] { ++presses; }).outcome, HotKeyGrab::Outcome::grabbed);
    key->release();
    key->release();
    EXPECT_EQ(pressesAfterSilentKeys(QStringLiteral("alt+space")), 0);
    ASSERT_EQ(key->grab([this] { presses += 10; }).outcome, HotKeyGrab::Outcome::grabbed);
    EXPECT_EQ(pressesAfter(QStringLiteral("alt+space")), 10);
}

TEST_F(X11GlobalHotKeyTest, AKeyHeldByAnotherProgramIsReportedTaken) {
    // Another client of the same display holds Alt+Space.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    auto holder = std::make_unique<X11GlobalHotKey>(other, root);
    ASSERT_EQ(holder->grab([] {}).outcome, HotKeyGrab::Outcome::grabbed);

    const HotKeyGrab grab = key->grab([this] { ++presses; });
    EXPECT_EQ(grab.outcome, HotKeyGrab::Outcome::taken);
    EXPECT_EQ(pressesAfterSilentKeys(QStringLiteral("alt+space")), 0);

    // The server orders requests per connection only: a reply on the
    // holder's connection proves its ungrab was carried out before ours.
    holder.reset();
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    EXPECT_EQ(key->grab([this] { ++presses; }).outcome, HotKeyGrab::Outcome::grabbed);
    xcb_disconnect(other);
}

} // namespace
} // namespace tovrin
