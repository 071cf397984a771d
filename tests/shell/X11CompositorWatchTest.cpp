// The compositing manager on a real X server (Xvfb has none of its own):
// another client claims and gives up the compositor's selection, as a
// compositor does when it starts and stops, and the panel's window follows.

#include "platform/X11CompositorWatch.hpp"

#include "platform/DesktopServices.hpp"
#include "platform/testing/ScriptedGlobalClickMonitor.hpp"
#include "shell/FloatingOtpPanel.hpp"
#include "shell/PanelGeometry.hpp"

#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/shape.h>

namespace tovrin {
namespace {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// A compositing manager in another process, as far as the selection goes:
// its own connection and window, owning _NET_WM_CM_S0 while it runs.
class StandInCompositor {
public:
    StandInCompositor() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~StandInCompositor() { stop(); }

    void start() {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const char* name = "_NET_WM_CM_S0";
        XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
        ASSERT_TRUE(atom);
        xcb_set_selection_owner(connection_, window_, atom->atom, XCB_CURRENT_TIME);
        sync();
    }

    // A compositor that quits destroys its window.
    void quit() {
        xcb_destroy_window(connection_, window_);
        sync();
    }

    // One that crashes drops its connection.
    void stop() {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
        }
    }

    bool isConnected() const { return connection_ && !xcb_connection_has_error(connection_); }

private:
    // A round trip: the server has seen every request before it answers.
    void sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_NONE;
};

// The rectangles of a window's bounding shape, as the X server keeps them.
std::vector<QRect> boundingShape(const QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    XcbReply<xcb_shape_get_rectangles_reply_t> reply(xcb_shape_get_rectangles_reply(
        connection,
        xcb_shape_get_rectangles(connection, xcb_window_t(window.winId()), XCB_SHAPE_SK_BOUNDING),
        nullptr));
    std::vector<QRect> rectangles;
    if (!reply) {
        return rectangles;
    }
    const xcb_rectangle_t* first = xcb_shape_get_rectangles_rectangles(reply.get());
    const int count = xcb_shape_get_rectangles_rectangles_length(reply.get());
    for (int index = 0; index < count; ++index) {
        rectangles.emplace_back(first[index].x, first[index].y, first[index].width,
                                first[index].height);
    }
    return rectangles;
}

QRect extent(const std::vector<QRect>& rectangles) {
    QRect united;
    for (const QRect& rectangle : rectangles) {
        united |= rectangle;
    }
    return united;
}

TEST(X11CompositorWatchTest, TheWatchAndThePanelFollowACompositorThatComesAndGoes) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    auto made = makeDesktopCompositorWatch();
    CompositorWatch* watch = made.get();
    ASSERT_FALSE(watch->isCompositing()) << "Xvfb runs no compositor";
    FloatingOtpPanel panel(new QWidget, panelCardSize,
                           std::make_unique<testing::ScriptedGlobalClickMonitor>(), {},
                           std::move(made));
    panel.show(QRect(300, 1, 22, 22), panelCardSize);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QRect card = panel.cardRectOnScreen();

    // The window is the card, its corners cut by the shape.
    auto shapedAsCard = [&] {
        const auto shape = boundingShape(panel);
        return panel.size() == panelCardSize && shape.size() > 1 &&
               extent(shape) == QRect(QPoint(0, 0), panelCardSize);
    };
    EXPECT_TRUE(QTest::qWaitFor(shapedAsCard, 5000));

    const struct Step {
        const char* name;
        void (StandInCompositor::*act)();
    } goings[] = {
        {"the compositor quits", &StandInCompositor::quit},
        {"the compositor dies", &StandInCompositor::stop},
    };
    for (const Step& going : goings) {
        SCOPED_TRACE(going.name);
        StandInCompositor compositor;
        ASSERT_TRUE(compositor.isConnected());
        compositor.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch->isCompositing(); }, 5000));
        EXPECT_EQ(panel.size(), QSize(416, 480));
        EXPECT_EQ(panel.cardRectOnScreen(), card);
        // No shape: the whole window, its margin drawn by the compositor.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return boundingShape(panel) == std::vector<QRect>{panel.rect()}; }, 5000));

        (compositor.*going.act)();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watch->isCompositing(); }, 5000));
        EXPECT_EQ(panel.cardRectOnScreen(), card);
        EXPECT_TRUE(QTest::qWaitFor(shapedAsCard, 5000));
    }
}

} // namespace
} // namespace tovrin
