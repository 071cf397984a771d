#pragma once

#include "DesignSystem/TintedCapsuleButton.hpp"

namespace tovrin {

// A small red capsule with a warning glyph and a short title, standing for
// a state that lasts until it is mended (a change not on disk). The reason is
// its tooltip; a click is for showing the reason where tooltips never come.
// It takes no room while it has no title.
class StatusMarker : public TintedCapsuleButton {
    Q_OBJECT
public:
    explicit StatusMarker(QWidget* parent = nullptr);

    // An empty title hides the marker.
    void setNotice(const QString& title, const QString& detail);
    const QString& title() const { return caption(); }
    QString detail() const { return toolTip(); }

protected:
    Look look() const override;
};

} // namespace tovrin
