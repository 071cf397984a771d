/*
 * Keeps at most one hovered id; every change goes through `assign`, which drops equal values and
 * stores before it signals, so a slot that reads `hoveredControlId` gets the new one.
 */
#include "DesignSystem/PanelHoverHeaderState.hpp"

namespace tovrin {

PanelHoverHeaderState::PanelHoverHeaderState(QObject* parent) : QObject(parent) {}

void PanelHoverHeaderState::setHover(const QString& id, bool hovering) {
    if (hovering) {
        assign(id);
    } else if (hoveredControlId_ == id) {
        assign(std::nullopt);
    }
}

void PanelHoverHeaderState::clearHover() {
    assign(std::nullopt);
}

void PanelHoverHeaderState::assign(std::optional<QString> id) {
    if (hoveredControlId_ == id) {
        return;
    }
    hoveredControlId_ = std::move(id);
    emit hoveredControlIdChanged(hoveredControlId_);
}

} // namespace tovrin
