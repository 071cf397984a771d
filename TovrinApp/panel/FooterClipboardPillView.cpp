/*
 * Mirrors a clipboard state object as a pill in the footer. Both signals of that object lead to
 * refresh, which updates the caption, shows or hides the pill and reports when its room has
 * changed. The state is held by reference and only read, so it has to outlive the pill.
 */
#include "panel/FooterClipboardPillView.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "panel/PanelText.hpp"
#include "state/ClipboardBannerState.hpp"

namespace tovrin {

FooterClipboardPillView::FooterClipboardPillView(const ClipboardBannerState& clipboard,
                                                 QWidget* parent)
    : TintedCapsuleButton(parent), clipboard_(clipboard) {
    setObjectName("clipboardPill");
    connect(&clipboard_, &ClipboardBannerState::remainingChanged, this,
            &FooterClipboardPillView::refresh);
    connect(&clipboard_, &ClipboardBannerState::statusChanged, this,
            &FooterClipboardPillView::refresh);
    refresh();
}

void FooterClipboardPillView::setL10n(const L10n& texts) {
    const QString help =
        QString::fromStdString(texts.pick("立即清空剪贴板", "Clear clipboard now"));
    setToolTip(help);
    setAccessibleName(help);
}

bool FooterClipboardPillView::isShowing() const {
    return clipboard_.remaining() >= 1;
}

void FooterClipboardPillView::refresh() {
    // Asks whether the pill is shown relative to its parent, and has to do so before setVisible.
    // isVisible would be false while the whole panel is hidden, and each refresh of a running
    // countdown would then look like a change.
    const bool wasVisible = isVisibleTo(parentWidget());
    const bool sizeChanged = setCaption(QString::fromStdString(clipboard_.status()));
    setVisible(isShowing());
    // A tick that keeps both size and visibility, such as one digit replacing another of equal
    // width, does not disturb the footer's layout.
    if (sizeChanged || wasVisible != isShowing()) {
        emit layoutChanged();
    }
}

TintedCapsuleButton::Look FooterClipboardPillView::look() const {
    const DesignPalette palette = DesignPalette::of(*this);
    return {QStringLiteral("scissors"), palette.orange, palette.byScheme(0.18, 0.12), 0.28};
}

} // namespace tovrin
