#include "panel/EditorLineEdit.hpp"

#include "DesignSystem/DesignPalette.hpp"

#include <QEvent>

namespace tovrin {

EditorLineEdit::EditorLineEdit(const QString& objectName, const QFont& font, QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(objectName);
    setFrame(false);
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    applySchemeColors();
}

void EditorLineEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applySchemeColors();
    }
}

void EditorLineEdit::applySchemeColors() {
    // Setting the palette sends another PaletteChange; the window colour that
    // decides the scheme is inherited, so one pass settles it.
    if (applying_) {
        return;
    }
    applying_ = true;
    const DesignPalette colors = DesignPalette::of(*this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, colors.primary);
    palette.setColor(QPalette::PlaceholderText, colors.tertiary);
    setPalette(palette);
    applying_ = false;
}

} // namespace tovrin
