#include "shell/PanelGeometry.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

const QSize card = panelCardSize;

// 1280 x 800 with a 24-point bar along the top.
const PanelScreen laptop{{0, 0, 1280, 800}, {0, 24, 1280, 776}};
// The same screen with its bar along the bottom.
const PanelScreen bottomBar{{0, 0, 1280, 800}, {0, 0, 1280, 776}};
// The same screen with a 28-point bar on the left.
const PanelScreen leftBar{{0, 0, 1280, 800}, {28, 0, 1252, 800}};
// A second screen to the right of the first.
const PanelScreen external{{1280, 0, 1920, 1080}, {1280, 0, 1920, 1080}};

struct PlacementCase {
    const char* name;
    std::optional<QRect> anchor;
    std::vector<PanelScreen> screens;
    std::size_t primary;
    QSize card;
    QPoint cardTopLeft;
};

class PanelPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PanelPlacement, PutsTheCardWhereExpected) {
    const auto& c = GetParam();
    const QPoint origin = PanelGeometry::windowOrigin(c.anchor, c.card, c.screens, c.primary);
    const QRect frame(origin, PanelGeometry::windowSize(c.card));
    EXPECT_EQ(PanelGeometry::cardRectOnScreen(frame).topLeft(), c.cardTopLeft);
    EXPECT_EQ(PanelGeometry::cardRectOnScreen(frame).size(), c.card);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, PanelPlacement,
    ::testing::Values(
        // Centred under the icon: 640 - 184.
        PlacementCase{"TopMiddle", QRect(629, 1, 22, 22), {laptop}, 0, card, {456, 28}},
        // Kept 8 from the right edge of the free area; 4 below the icon.
        PlacementCase{"TopRightCorner", QRect(1257, 1, 22, 22), {laptop}, 0, card, {904, 28}},
        PlacementCase{"TopLeftCorner", QRect(0, 1, 22, 22), {laptop}, 0, card, {8, 28}},
        // A tray at the bottom: the card opens upwards, 4 above the icon's
        // free area.
        PlacementCase{"BottomRight", QRect(1257, 778, 22, 22), {bottomBar}, 0, card, {904, 328}},
        // A bar on the left: the card keeps 8 from the free area's left edge
        // and opens below an icon in the upper half.
        PlacementCase{"LeftEdge", QRect(3, 300, 22, 22), {leftBar}, 0, card, {36, 326}},
        // Low on a right-hand bar: above the icon.
        PlacementCase{"RightEdgeLow", QRect(1257, 700, 22, 22), {laptop}, 0, card, {904, 252}},
        // No anchor: 14 from the right edge, 4 under the top of the free area.
        PlacementCase{"NoAnchor", std::nullopt, {laptop}, 0, card, {898, 28}},
        PlacementCase{"NoAnchorOnThePrimary", std::nullopt, {laptop, external}, 1, card, {2818, 4}},
        // The pointer where the tray tells no icon position; its centre is
        // half a point into the pixel, rounded up.
        PlacementCase{"PointerOnSecondScreen",
                      QRect(2000, 10, 1, 1),
                      {laptop, external},
                      0,
                      card,
                      {1817, 15}},
        // Outside every screen: the primary one, clamped.
        PlacementCase{"AnchorOffScreen", QRect(-500, -500, 10, 10), {laptop}, 0, card, {8, 28}},
        // Taller than the room below the icon: the bottom keeps 8 from the
        // free area's bottom, whatever the icon.
        PlacementCase{"TallCard", QRect(629, 300, 22, 22), {laptop}, 0, QSize(368, 700), {456, 92}},
        // Wider than the screen: the left bound wins.
        PlacementCase{"WideCard", QRect(629, 1, 22, 22), {laptop}, 0, QSize(1400, 444), {8, 28}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelGeometryTest, WithoutAScreenTheWindowGoesToAFixedPlace) {
    EXPECT_EQ(PanelGeometry::windowOrigin(QRect(10, 10, 5, 5), card, {}, 0), QPoint(100, 100));
}

TEST(PanelGeometryTest, TheWindowIsTheCardAndItsMargin) {
    EXPECT_EQ(PanelGeometry::windowSize(card), QSize(416, 480));
    EXPECT_EQ(PanelGeometry::cardRectInWindow(QSize(416, 480)), QRect(24, 6, 368, 444));
    EXPECT_EQ(PanelGeometry::cardRectInWindow(QSize(10, 10)), QRect(24, 6, 0, 0));
}

} // namespace
} // namespace tovrin
