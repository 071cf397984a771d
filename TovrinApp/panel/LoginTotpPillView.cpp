/*
 * Shows one entry of the ticker's code map and redraws only when that entry changes. A tick or a
 * new secret id leads to refresh(), which compares the looked-up code with the cached one. Size,
 * painting and the click all read this cached copy, so the copied text is the text last taken for
 * drawing.
 */
#include "panel/LoginTotpPillView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "state/TotpTicker.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal horizontalPadding = 6.5;
constexpr qreal cornerRadius = 7;

QFont codeFont() {
    return DesignFont::monospaced(10.5, QFont::DemiBold);
}

} // namespace

LoginTotpPillView::LoginTotpPillView(const TotpTicker& ticker, QWidget* parent)
    : TactilePillButton(parent), ticker_(ticker) {
    setObjectName("loginTotp");
    setFocusPolicy(Qt::NoFocus);
    connect(&ticker_, &TotpTicker::secretTotpCodesChanged, this, &LoginTotpPillView::refresh);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (code_) {
            emit copyRequested(code_->code);
        }
    });
}

void LoginTotpPillView::setSecretId(const std::string& secretId) {
    if (secretId != secretId_) {
        secretId_ = secretId;
        refresh();
    }
}

void LoginTotpPillView::refresh() {
    const auto& codes = ticker_.secretTotpCodes();
    const auto it = codes.find(secretId_);
    std::optional<TotpCode> code;
    if (it != codes.end()) {
        code = it->second;
    }
    if (code == code_) {
        return;
    }
    // The font is monospaced, so 123456 turning into 654321 keeps its width and only repaints. A
    // code that appears, vanishes or changes its length also needs a new size and a layout pass.
    const bool resized = !code || !code_ || code->code.size() != code_->code.size();
    code_ = std::move(code);
    if (resized) {
        adjustSize();
        updateGeometry();
    }
    update();
}

QSizeF LoginTotpPillView::faceSize() const {
    if (!code_) {
        return {0, height};
    }
    return {QFontMetricsF(codeFont()).horizontalAdvance(QString::fromStdString(code_->code)) +
                2 * horizontalPadding,
            height};
}

bool LoginTotpPillView::hitButton(const QPoint& pos) const {
    // Limits clicks to the rounded shape that paintFace() fills, so the cut-off corners do not
    // press.
    return SurfaceShape::roundedRect(cornerRadius).path(faceRect()).contains(pos);
}

void LoginTotpPillView::paintFace(QPainter& painter, const QRectF& face) {
    if (!code_) {
        return;
    }
    const DesignPalette palette = DesignPalette::of(*this);
    // The comparison is strict: 6 seconds left still paints in the accent colour, 5 in red.
    const QColor color = code_->remainingSeconds > 5 ? palette.accent : palette.red;
    SurfaceShape::roundedRect(cornerRadius)
        .fill(painter, face, DesignPalette::withOpacity(color, 0.13));
    painter.setFont(codeFont());
    painter.setPen(color);
    painter.drawText(face, Qt::AlignCenter, QString::fromStdString(code_->code));
}

} // namespace tovrin
