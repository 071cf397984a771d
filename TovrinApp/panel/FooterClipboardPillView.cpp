#include "panel/FooterClipboardPillView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "panel/PanelText.hpp"
#include "state/ClipboardBannerState.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal horizontalPadding = 8.5;
constexpr qreal symbolSize = 10;
constexpr qreal symbolSpacing = 4.5;

QFont statusFont() {
    return DesignFont::system(11, QFont::Medium);
}

} // namespace

FooterClipboardPillView::FooterClipboardPillView(const ClipboardBannerState& clipboard,
                                                 QWidget* parent)
    : TactilePillButton(parent), clipboard_(clipboard) {
    setObjectName("clipboardPill");
    setFocusPolicy(Qt::NoFocus);
    connect(&clipboard_, &ClipboardBannerState::remainingChanged, this,
            &FooterClipboardPillView::refresh);
    connect(&clipboard_, &ClipboardBannerState::statusChanged, this,
            &FooterClipboardPillView::refresh);
    refresh();
}

void FooterClipboardPillView::setL10n(const L10n& L) {
    const QString help = QString::fromStdString(L.pick("立即清空剪贴板", "Clear clipboard now"));
    setToolTip(help);
    setAccessibleName(help);
}

bool FooterClipboardPillView::isShowing() const {
    return clipboard_.remaining() >= 1;
}

void FooterClipboardPillView::refresh() {
    const QString status = QString::fromStdString(clipboard_.status());
    const bool wasVisible = isVisibleTo(parentWidget());
    const bool sizeChanged = status.size() != status_.size();
    status_ = status;
    setVisible(isShowing());
    if (sizeChanged) {
        adjustSize();
    }
    update();
    if (sizeChanged || wasVisible != isShowing()) {
        emit layoutChanged();
    }
}

QSizeF FooterClipboardPillView::faceSize() const {
    const qreal text = QFontMetricsF(statusFont()).horizontalAdvance(status_);
    return {SymbolTable::glyphExtent(symbolSize) + symbolSpacing + text + 2 * horizontalPadding,
            height};
}

bool FooterClipboardPillView::hitButton(const QPoint& pos) const {
    return SurfaceShape::capsule().path(faceRect()).contains(pos);
}

void FooterClipboardPillView::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    const SurfaceShape capsule = SurfaceShape::capsule();
    capsule.fill(painter, face,
                 DesignPalette::withOpacity(palette.orange, palette.byScheme(0.18, 0.12)));
    capsule.strokeInside(painter, face, DesignPalette::withOpacity(palette.orange, 0.28), 0.5);
    const qreal glyph = SymbolTable::glyphExtent(symbolSize);
    const qreal left = face.left() + horizontalPadding;
    SymbolTable::paint(painter, QRectF(left, face.center().y() - glyph / 2, glyph, glyph),
                       u"scissors", symbolSize, palette.orange);
    painter.setFont(statusFont());
    painter.setPen(palette.orange);
    painter.drawText(QRectF(left + glyph + symbolSpacing, face.top(), face.width(), face.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, status_);
}

} // namespace tovrin
