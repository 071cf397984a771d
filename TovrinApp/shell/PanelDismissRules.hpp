#pragma once

namespace tovrin {

// What happened around the shown panel.
enum class PanelTrigger {
    // A press anywhere on the desktop outside this program's windows.
    outsideClick,
    // A press in the panel window's transparent margin, off the card.
    marginClick,
    escapeKey,
    // The panel window lost the keyboard focus.
    focusLost,
    // Another program became the active one.
    otherApplicationActivated,
};

// The panel and its surroundings at the moment of the trigger.
struct PanelSituation {
    bool shown = false;
    bool suppressAutoDismiss = false;
    double secondsSinceShown = 0;
    // The pointer is on the card.
    bool pointerOnCard = false;
    // The pointer is over the tray icon, whose own click handler toggles the
    // panel; dismissing first would reopen it at once.
    bool pointerExempt = false;
    // A menu of this program is open (a context menu of the panel).
    bool menuOpen = false;
    // A dialog belonging to the panel is open.
    bool dialogOpen = false;
};

enum class PanelResponse {
    keep,
    dismiss,
    // Escape: the panel's Escape handler decides (close an editor first).
    escape,
};

namespace PanelDismissRules {

// The first press may be the very click that opened the panel.
inline constexpr double outsideClickGrace = 0.1;
// Showing moves the focus; the window system may report the old window's
// loss of it just after.
inline constexpr double focusLossGrace = 0.12;

PanelResponse respond(PanelTrigger trigger, const PanelSituation& situation);

} // namespace PanelDismissRules
} // namespace tovrin
