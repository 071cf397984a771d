/*
 * Checks the dismissal rules as a plain function: a trigger and a situation go in, a response
 * comes out, with no window or clock. Each table row builds its situation from shownFor, changes
 * it through with where needed, and runs as a test of its own.
 */
#include "shell/PanelDismissRules.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

// Only these two fields are set; the rest keep their defaults, and the changes below switch on one
// at a time.
PanelSituation shownFor(double seconds) {
    PanelSituation situation;
    situation.shown = true;
    situation.secondsSinceShown = seconds;
    return situation;
}

// The situation is taken by value, so a change stays within its own table row.
template <class Change> PanelSituation with(PanelSituation situation, Change change) {
    change(situation);
    return situation;
}

struct DismissCase {
    const char* name;
    PanelTrigger trigger;
    PanelSituation situation;
    PanelResponse response;
};

class PanelDismissal : public ::testing::TestWithParam<DismissCase> {};

TEST_P(PanelDismissal, RespondsAsExpected) {
    const auto& c = GetParam();
    EXPECT_EQ(PanelDismissRules::respond(c.trigger, c.situation), c.response);
}

const auto onCard = [](PanelSituation& s) { s.pointerOnCard = true; };
const auto exempt = [](PanelSituation& s) { s.pointerExempt = true; };
const auto menuOpen = [](PanelSituation& s) { s.menuOpen = true; };
const auto dialogOpen = [](PanelSituation& s) { s.dialogOpen = true; };
const auto suppressed = [](PanelSituation& s) { s.suppressAutoDismiss = true; };
// Leaves the seconds as they were, so the hidden case differs from a shown panel in this flag
// alone.
const auto hidden = [](PanelSituation& s) { s.shown = false; };

using enum PanelTrigger;
using enum PanelResponse;

// The rows at 0.1 and 0.11 seconds fix the end of the grace for outside clicks, the limit itself
// still keeping the panel. Focus loss is kept at 0.12, so its grace is longer. Margin clicks and
// another application's activation dismiss even at 0. The tray icon exempts outside clicks and
// focus loss but not margin clicks, and suppression turns every trigger into keep, Escape
// included.
INSTANTIATE_TEST_SUITE_P(
    Rules, PanelDismissal,
    ::testing::Values(
        DismissCase{"OutsideClickWithinTheGrace", outsideClick, shownFor(0.1), keep},
        DismissCase{"OutsideClickAfterTheGrace", outsideClick, shownFor(0.11), dismiss},
        DismissCase{"OutsideClickOnTheCard", outsideClick, with(shownFor(5), onCard), keep},
        DismissCase{"OutsideClickOnTheTrayIcon", outsideClick, with(shownFor(5), exempt), keep},
        DismissCase{"MarginClickAtOnce", marginClick, shownFor(0), dismiss},
        DismissCase{"MarginClickOverTheTrayIcon", marginClick, with(shownFor(0), exempt), dismiss},
        DismissCase{"Escape", escapeKey, shownFor(0), escape},
        DismissCase{"FocusLoss", focusLost, shownFor(1), dismiss},
        DismissCase{"FocusLossWithinTheGrace", focusLost, shownFor(0.12), keep},
        DismissCase{"FocusLossWithAMenuOpen", focusLost, with(shownFor(1), menuOpen), keep},
        DismissCase{"FocusLossWithADialogOpen", focusLost, with(shownFor(1), dialogOpen), keep},
        DismissCase{"FocusLossToTheTrayIcon", focusLost, with(shownFor(1), exempt), keep},
        DismissCase{"OtherApplicationAtOnce", otherApplicationActivated, shownFor(0), dismiss},
        DismissCase{"SuppressedOutsideClick", outsideClick, with(shownFor(5), suppressed), keep},
        DismissCase{"SuppressedMarginClick", marginClick, with(shownFor(5), suppressed), keep},
        DismissCase{"SuppressedEscape", escapeKey, with(shownFor(5), suppressed), keep},
        DismissCase{"SuppressedFocusLoss", focusLost, with(shownFor(5), suppressed), keep},
        DismissCase{"SuppressedOtherApplication", otherApplicationActivated,
                    with(shownFor(5), suppressed), keep},
        DismissCase{"HiddenPanel", marginClick, with(shownFor(5), hidden), keep}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovrin
