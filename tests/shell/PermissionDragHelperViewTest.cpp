/*
 * Builds the card's view directly, without a controller, and checks where its top line puts the
 * buttons and text and which colours its labels take from the palette.
 */
#include "shell/PermissionDragHelper/PermissionDragHelperView.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "shell/PermissionDragHelper/HoverCircleCloseButton.hpp"

#include <QLabel>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

// Sets just the window and text colours, light on dark or dark on light, from which the scheme is
// told.
QPalette scheme(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(30, 30, 32) : QColor(236, 236, 238));
    palette.setColor(QPalette::WindowText, dark ? QColor(235, 235, 240) : QColor(28, 28, 30));
    return palette;
}

TEST(PermissionDragHelperViewTest, LaysTheTopLineOutFromTheRight) {
    const struct {
        const char* name;
        QString clipboardTitle;
    } cases[] = {
        {"short title", "From Clipboard"},
        {"a title that leaves the instruction no room", QString("From Clipboard ").repeated(12)}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The card ends at 20 + 356 = 376, so the close button starts at 376 - 11 - 18 = 347
        // whatever the title's length.
        PermissionDragHelperView view(
            {"Screen capture unavailable", testCase.clipboardTitle, "No screenshot portal"}, {},
            {});
        // Card (20, 20, 356, 96): the close button 11 from its right edge,
        // the clipboard button 6 to the left of it.
        EXPECT_EQ(view.closeButton()->geometry(), QRect(347, 32, 18, 18));
        const QRect clipboard = view.clipboardButton()->geometry();
        // QRect::right() is the last pixel inside, hence the 1: the button ends at 341.
        EXPECT_EQ(clipboard.right() + 1, 347 - 6);
        EXPECT_EQ(clipboard.width(), view.clipboardButton()->preferredWidth());
        EXPECT_EQ(view.instructionLabel()->x(), 33);
        // The instruction keeps at least 60 even when the long title would take all the room.
        EXPECT_GE(view.instructionLabel()->width(), 60);
    }
}

TEST(PermissionDragHelperViewTest, FollowsTheColourScheme) {
    PermissionDragHelperView view({"Screen capture unavailable", "From Clipboard", "reason"}, {},
                                  {});
    // Going back to dark shows that the colours are set anew on each change, not just once.
    for (const bool dark : {true, false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        view.setPalette(scheme(dark));
        const DesignPalette palette = DesignPalette::of(view);
        ASSERT_EQ(palette.isDark, dark);
        EXPECT_EQ(view.instructionLabel()->palette().color(QPalette::WindowText), palette.primary);
        EXPECT_EQ(view.reasonLabel()->palette().color(QPalette::WindowText), palette.secondary);
    }
}

} // namespace
} // namespace tovrin
