// The panel's transitions on Qt's animation time: where each one stands at
// its start, half way and at its end, and that reduced motion shows the end
// at once.
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/IssuerAvatar.hpp"
#include "DesignSystem/Motion.hpp"
#include "DesignSystem/MotionAnimation.hpp"
#include "DesignSystem/MotionEffect.hpp"
#include "PanelFixture.hpp"
#include "panel/EditorChipGroup.hpp"
#include "panel/RevealTransitions.hpp"
#include "panel/TotpRowView.hpp"
#include "state/TotpTicker.hpp"
#include "support/app/MotionSeek.hpp"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::expectStartMiddleEnd;
using testing::makeTotp;
using testing::seekMotions;
using testing::Transition;

const L10n english(AppLanguage::en);
constexpr int rowWidth = 336;
// cubic-bezier(0, 0, 0.58, 1) at half its time.
constexpr qreal easeOutHalf = 0.6846;

// The halving is integer division on milliseconds, so an odd duration rounds down before it
// becomes seconds: 301 ms gives 150 ms, which is 0.15 s.
qreal springHalf(qreal response, qreal damping) {
    const int ms = Motion::spring(response, damping).durationMs();
    return Motion::springValue(ms / 2 / 1000.0, response, damping);
}

class PanelMotionTest : public ::testing::Test {
protected:
    // Two of the tests switch reduced motion on and leave it on. The switch is not tied to any
    // widget, so without this reset the tests that run after them would see no transition.
    void TearDown() override { Motion::setReduced(false); }
};

TEST_F(PanelMotionTest, ThePressedRowShrinksAndFadesWithItsAvatarAndRing) {
    TotpTicker ticker;
    const TotpItem item = makeTotp("gh", "GitHub", "octo@example.com");
    TotpRowView row(ticker);
    row.resize(rowWidth, TotpRowView::heightFor(item, 0, rowWidth));
    row.bind({.item = item}, english, {});
    row.show();
    const QPoint main(60, row.height() / 2);
    // The cast is unchecked and relies on the row having put a MotionEffect on its avatar.
    const auto avatarEffect = [&] {
        return static_cast<MotionEffect*>(row.avatar()->graphicsEffect());
    };
    // The order matters, because each entry starts from the state the one before it left: a press
    // must be followed by a release before the next press. The easing share gives the middle
    // value: 0.6846 of the way from 1 to 0.96 is about 0.9726.
    const Transition transitions[] = {
        {"press: scale", [&] { QTest::mousePress(&row, Qt::LeftButton, {}, main); },
         [&] { return row.mainScale(); }, 90, 1, 0.96, easeOutHalf},
        {"release: opacity", [&] { QTest::mouseRelease(&row, Qt::LeftButton, {}, main); },
         [&] { return row.mainOpacity(); }, 90, 0.88, 1, easeOutHalf},
        {"press: the avatar with the main area",
         [&] { QTest::mousePress(&row, Qt::LeftButton, {}, main); },
         [&] { return avatarEffect()->transform().m11(); }, 90, 1, 0.96, easeOutHalf},
        {"release: the avatar's opacity",
         [&] { QTest::mouseRelease(&row, Qt::LeftButton, {}, main); },
         [&] { return avatarEffect()->opacity(); }, 90, 0.88, 1, easeOutHalf},
    };
    for (const Transition& t : transitions) {
        expectStartMiddleEnd(row, t);
    }
    EXPECT_FALSE(avatarEffect()->isEnabled()) << "at rest the avatar draws as it is";

    Motion::setReduced(true);
    // The values are read straight after the event with no time passing, so an animation that
    // still ran would show its start value here.
    QTest::mousePress(&row, Qt::LeftButton, {}, main);
    EXPECT_EQ(row.mainScale(), 0.96);
    EXPECT_EQ(row.mainOpacity(), 0.88);
    QTest::mouseRelease(&row, Qt::LeftButton, {}, main);
    EXPECT_EQ(row.mainScale(), 1);
}

TEST_F(PanelMotionTest, ARevealedStripEasesInAndOutAndTheRowGrowsWithIt) {
    RevealTransitions reveals;
    const RowKey key{RowKind::totp, "gh"};
    // Both entries use the same key, and "out" starts from the 1 that "in" ended on, so they can't
    // be swapped.
    const Transition transitions[] = {
        {"in", [&] { reveals.show(key); }, [&] { return reveals.shown(key); }, 140, 0, 1,
         easeOutHalf},
        {"out", [&] { reveals.hide(key); }, [&] { return reveals.shown(key); }, 120, 1, 0,
         easeOutHalf},
    };
    for (const Transition& t : transitions) {
        expectStartMiddleEnd(reveals, t);
    }

    // The second argument is the share of the strip that is shown. At 0 the row has its base
    // height, and at 0.5 it must lie strictly between closed and open; the exact half is not
    // checked.
    const TotpItem item = makeTotp("gh", "GitHub");
    const int closed = TotpRowView::heightFor(item, 0, rowWidth);
    const int half = TotpRowView::heightFor(item, 0.5, rowWidth);
    const int open = TotpRowView::heightFor(item, 1, rowWidth);
    EXPECT_EQ(closed, PanelRowBase::baseHeight());
    EXPECT_GT(half, closed);
    EXPECT_LT(half, open);

    Motion::setReduced(true);
    reveals.show(key);
    EXPECT_EQ(reveals.shown(key), 1);
    reveals.hide(key);
    EXPECT_EQ(reveals.shown(key), 0);
}

TEST_F(PanelMotionTest, EditorChipsMoveTheirSelectionOnTheirSprings) {
    // The index is ignored, so chips differ by selection alone. QColor() is an invalid colour, not
    // black.
    const auto plain = [](int, bool selected, const DesignPalette& palette) {
        return EditorChipGroup::Colors{palette.primary, selected ? palette.accent : QColor(),
                                       QColor()};
    };
    struct Group {
        const char* name;
        EditorChipGroup::Style style;
    };
    // These initialisers are positional and depend on the field order of EditorChipGroup::Style; a
    // field added in the middle would shift the values after it.
    EditorChipGroup::Style kind{3, 3, 11, 8, 27, 11.5, 0, 10.5, true, 0.22, 0.85};
    EditorChipGroup::Style policy{3, 3, 10, 7.5, 26, 11, 0.6, 11, false, 0.2, 0.85};
    const Group groups[] = {
        {"TOTP options", EditorChipGroup::Style{}},
        {"credential kind", kind},
        {"AI policy", policy},
    };
    for (const Group& g : groups) {
        EditorChipGroup group("chips", g.style, plain);
        group.setChips({{"a", "A", {}}, {"b", "B", {}}, {"c", "C", {}}});
        group.resize(300, group.sizeHint().height());
        // Chip 0 is chosen before the transition is measured, so the share of chip 2 starts at 0.
        // Once the move ends, chip 0 must be back at 0 too.
        group.setSelectedIndex(0);
        group.show();
        // Duration and middle value are computed from the group's own style, so a changed spring
        // in a style, the default one included, needs no new numbers here.
        const Transition t{
            g.name,
            [&] { group.setSelectedIndex(2); },
            [&] { return group.selectionShare(2); },
            Motion::spring(g.style.springResponse, g.style.springDamping).durationMs(),
            0,
            1,
            springHalf(g.style.springResponse, g.style.springDamping)};
        expectStartMiddleEnd(group, t);
        EXPECT_EQ(group.selectionShare(0), 0);
        if (g.style.slidingPill) {
            EXPECT_EQ(group.pillRect(), group.chip(2)->geometry());
        }
    }
}

} // namespace
} // namespace tovrin
