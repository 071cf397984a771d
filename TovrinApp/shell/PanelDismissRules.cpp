/*
 * Maps a trigger and a snapshot of the panel's situation to a response, keeping no state;
 * FloatingOtpPanel::handle carries it out.
 */
#include "shell/PanelDismissRules.hpp"

namespace tovrin::PanelDismissRules {

PanelResponse respond(PanelTrigger trigger, const PanelSituation& situation) {
    // Suppression holds back Escape and margin presses too.
    if (!situation.shown || situation.suppressAutoDismiss) {
        return PanelResponse::keep;
    }
    switch (trigger) {
    case PanelTrigger::outsideClick:
        // The bound is inclusive: a press at 0.1 s is kept, one at 0.2 s closes unless exempt or
        // on the card.
        if (situation.secondsSinceShown <= outsideClickGrace || situation.pointerExempt ||
            situation.pointerOnCard) {
            return PanelResponse::keep;
        }
        return PanelResponse::dismiss;
    case PanelTrigger::marginClick:
        return PanelResponse::dismiss;
    case PanelTrigger::escapeKey:
        return PanelResponse::escape;
    case PanelTrigger::focusLost:
        // Unlike an outside click, a pointer resting on the card does not keep the panel here.
        if (situation.menuOpen || situation.dialogOpen ||
            situation.secondsSinceShown <= focusLossGrace || situation.pointerExempt) {
            return PanelResponse::keep;
        }
        return PanelResponse::dismiss;
    case PanelTrigger::otherApplicationActivated:
        return PanelResponse::dismiss;
    }
    return PanelResponse::keep;
}

} // namespace tovrin::PanelDismissRules
