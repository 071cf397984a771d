/*
 * Draws a single symbol in a fixed square and dims it while pressed. The owner sets the symbol and
 * the help text after construction.
 */
#include "panel/EditorIconButton.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QPainter>

namespace tovrin {

EditorIconButton::EditorIconButton(const QString& objectName, qreal symbolSize, QWidget* parent)
    : QAbstractButton(parent), symbolSize_(symbolSize) {
    setObjectName(objectName);
    setFixedSize(frameSize, frameSize);
    // A click leaves the keyboard focus where it was, for example in the text field beside the
    // button.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void EditorIconButton::setSymbol(const QString& symbol) {
    // EditorSecretField sets the symbol again on each edit, so an unchanged one is not repainted.
    if (symbol != symbol_) {
        symbol_ = symbol;
        update();
    }
}

void EditorIconButton::setHelpText(const QString& text) {
    setToolTip(text);
    setAccessibleName(text);
}

void EditorIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.6 : 1);
    SymbolTable::paint(painter, QRectF(rect()), symbol_, symbolSize_,
                       DesignPalette::of(*this).secondary);
}

} // namespace tovrin
