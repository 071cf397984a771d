/*
 * Shows one line of text, sized to fit its font and painted in a palette colour chosen at
 * construction. A new text updates the accessible name, the layout and the picture together.
 */
#include "panel/EditorCaption.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace tovrin {

EditorCaption::EditorCaption(QWidget* parent)
    : EditorCaption(DesignFont::system(11, QFont::Medium), false, parent) {}

EditorCaption::EditorCaption(const QFont& font, bool primary, QWidget* parent)
    : QWidget(parent), font_(font), primary_(primary) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void EditorCaption::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    setAccessibleName(text);
    // The size hint depends on the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize EditorCaption::sizeHint() const {
    const QFontMetricsF metrics(font_);
    // Rounded up, so 41.2 becomes 42 and the last glyph keeps its room.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text_))),
                 int(std::ceil(metrics.height())));
}

void EditorCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font_);
    // Looked up on each paint, so no colour is stored that could go stale.
    const DesignPalette palette = DesignPalette::of(*this);
    painter.setPen(primary_ ? palette.primary : palette.secondary);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

} // namespace tovrin
