#include "settings/SettingsLabel.hpp"

#include "DesignSystem/DesignPalette.hpp"

#include <QEvent>
#include <QPainter>

namespace tovrin {

SettingsLabel::SettingsLabel(const QString& text, const QFont& font, Tone tone, QWidget* parent)
    : QLabel(text, parent), tone_(tone) {
    setFont(font);
    setTextFormat(Qt::PlainText);
    applyTone();
}

void SettingsLabel::setTextIfChanged(const QString& text) {
    if (text != this->text()) {
        setText(text);
    }
}

void SettingsLabel::setTone(Tone tone) {
    tone_ = tone;
    applyTone();
}

void SettingsLabel::setToneOpacity(qreal opacity) {
    opacity_ = opacity;
    applyTone();
}

void SettingsLabel::setElideMode(Qt::TextElideMode mode) {
    if (mode != elideMode_) {
        elideMode_ = mode;
        update();
    }
}

QString SettingsLabel::shownText() const {
    if (elideMode_ == Qt::ElideNone) {
        return text();
    }
    return fontMetrics().elidedText(text(), elideMode_, contentsRect().width());
}

void SettingsLabel::paintEvent(QPaintEvent* event) {
    if (elideMode_ == Qt::ElideNone) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

void SettingsLabel::applyTone() {
    const DesignPalette colors = DesignPalette::of(*this);
    QColor color = tone_ == Tone::primary     ? colors.primary
                   : tone_ == Tone::secondary ? colors.secondary
                   : tone_ == Tone::warning   ? colors.orange
                                              : colors.tertiary;
    color = DesignPalette::withOpacity(color, opacity_);
    QPalette palette = this->palette();
    if (palette.color(QPalette::WindowText) == color) {
        return;
    }
    applying_ = true;
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
    applying_ = false;
}

void SettingsLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !applying_) {
        applyTone();
    }
}

} // namespace tovrin
