#pragma once

#include "DesignSystem/TintedCapsuleButton.hpp"
#include "core/text/L10n.hpp"

namespace tovrin {

class ClipboardBannerState;

// The footer's orange countdown until the clipboard is cleared; a click
// clears it at once. It follows the banner state by itself and takes no room
// while no countdown runs.
class FooterClipboardPillView : public TintedCapsuleButton {
    Q_OBJECT
public:
    FooterClipboardPillView(const ClipboardBannerState& clipboard, QWidget* parent = nullptr);
    void setL10n(const L10n& texts);
    // Whether a countdown is shown (one second or more left).
    bool isShowing() const;

protected:
    Look look() const override;

private:
    void refresh();

    const ClipboardBannerState& clipboard_;
};

} // namespace tovrin
