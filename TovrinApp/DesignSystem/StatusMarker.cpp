/*
 * Shows or hides a warning capsule according to its title, and emits layoutChanged when the title
 * changes so that its surroundings can make room.
 */
#include "DesignSystem/StatusMarker.hpp"

#include "DesignSystem/DesignPalette.hpp"

namespace tovrin {

StatusMarker::StatusMarker(QWidget* parent) : TintedCapsuleButton(parent) {
    // setNotice returns early on an unchanged title, so an empty one at the start would not hide
    // it.
    setVisible(false);
}

void StatusMarker::setNotice(const QString& title, const QString& detail) {
    // Set before the title check, so a new detail under the same title still arrives.
    setToolTip(detail);
    setAccessibleDescription(detail);
    if (title == caption()) {
        return;
    }
    const bool wasShowing = !caption().isEmpty();
    setCaption(title);
    // Titles of one length may still differ in width.
    adjustSize();
    setAccessibleName(title);
    setVisible(!title.isEmpty());
    if (wasShowing || !title.isEmpty()) {
        emit layoutChanged();
    }
}

TintedCapsuleButton::Look StatusMarker::look() const {
    const DesignPalette palette = DesignPalette::of(*this);
    return {QStringLiteral("exclamationmark.triangle"), palette.red, palette.byScheme(0.2, 0.12),
            0.3};
}

} // namespace tovrin
