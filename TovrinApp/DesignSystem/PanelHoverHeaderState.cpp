#include "DesignSystem/PanelHoverHeaderState.hpp"

namespace tovrin {

PanelHoverHeaderState::PanelHoverHeaderState(QObject* parent) : QObject(parent) {}

void PanelHoverHeaderState::setHover(const QString& id, bool hovering) {
    if (hovering) {
        assign(id);
    } else if (m_hoveredControlId == id) {
        assign(std::nullopt);
    }
}

void PanelHoverHeaderState::clearHover() {
    assign(std::nullopt);
}

void PanelHoverHeaderState::assign(std::optional<QString> id) {
    if (m_hoveredControlId == id) {
        return;
    }
    m_hoveredControlId = std::move(id);
    emit hoveredControlIdChanged(m_hoveredControlId);
}

} // namespace tovrin
