// The panel on a real X server: the hints that put it on every workspace.
#include "platform/X11Workspaces.hpp"
#include "platform/testing/ScriptedGlobalClickMonitor.hpp"
#include "shell/FloatingOtpPanel.hpp"
#include "shell/PanelGeometry.hpp"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

// Shows the same panel twice with a dismissal between, reading the hints from the window each
// time: hints set only at the first showing would have to survive the hiding to pass.
TEST(FloatingOtpPanelX11Test, EveryShowPutsThePanelOnAllWorkspaces) {
    auto* content = new QWidget;
    FloatingOtpPanel panel(content, panelCardSize,
                           std::make_unique<testing::ScriptedGlobalClickMonitor>(),
                           [] { return 100.0; });
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        panel.show(QRect(600, 0, 22, 22), panelCardSize);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // Read after the window is exposed, when the native window surely exists.
        const auto hints = X11Workspaces::read(*panel.windowHandle());
        // Checked before the value is used; without X11 hints the test fails, it is not skipped.
        ASSERT_TRUE(hints.has_value()) << "not on X11";
        EXPECT_TRUE(hints->isSticky);
        EXPECT_EQ(hints->desktop, X11Workspaces::allDesktops);
        panel.dismiss();
    }
}

} // namespace
} // namespace tovrin
