/*
 * Draws a button that looks like a field and opens a menu of options below itself. Each option
 * pairs a value with a label: the menu shows the label and `selected` carries the value. Choosing
 * an item does not change the button's own text; that happens only through `setSelectedLabel`.
 */
#include "settings/SettingsFilterFieldMenu.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

namespace tovrin {

SettingsFilterFieldMenu::SettingsFilterFieldMenu(const QString& selectedLabel,
                                                 std::vector<Option> options, QWidget* parent)
    : QAbstractButton(parent), options_(std::move(options)), menu_(new QMenu(this)) {
    setText(selectedLabel);
    setAccessibleName(selectedLabel);
    setFixedHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    rebuildMenu();
    connect(this, &QAbstractButton::clicked, this, &SettingsFilterFieldMenu::popUp);
}

void SettingsFilterFieldMenu::setSelectedLabel(const QString& label) {
    if (label != text()) {
        setText(label);
        setAccessibleName(label);
        update();
    }
}

void SettingsFilterFieldMenu::setOptions(std::vector<Option> options) {
    options_ = std::move(options);
    rebuildMenu();
}

void SettingsFilterFieldMenu::rebuildMenu() {
    // Clearing also deletes the actions the menu owns, and their connections with them, so items
    // from an earlier list cannot fire.
    menu_->clear();
    // Items are told apart by position: two options may share a label.
    for (std::size_t index = 0; index < options_.size(); ++index) {
        QAction* action = menu_->addAction(options_[index].second);
        connect(action, &QAction::triggered, this, [this, index] {
            // The value is read from `options_` when the item is chosen, not stored in the
            // connection; the check keeps an index past the end from being used.
            if (index < options_.size()) {
                emit selected(options_[index].first);
            }
        });
    }
}

void SettingsFilterFieldMenu::popUp() {
    // `popup` returns at once, unlike `exec`, and the choice arrives later through the action's
    // signal. The point is the button's lower left corner in screen coordinates.
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

QSize SettingsFilterFieldMenu::sizeHint() const {
    const QFontMetricsF metrics(DesignFont::system(11.5, QFont::Medium));
    // The extra width is 8 of padding on each side, a gap of 4 and 14 for the chevron: a label
    // 60.7 wide gives 60 + 34 = 94.
    return {int(metrics.horizontalAdvance(text())) + 16 + 4 + 14, 30};
}

void SettingsFilterFieldMenu::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // Hovering only strengthens the fill and the border, so a repaint is enough and the layout
    // stays as it is.
    isHovered_ = true;
    update();
}

void SettingsFilterFieldMenu::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    isHovered_ = false;
    update();
}

void SettingsFilterFieldMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    const SurfaceShape shape = SurfaceShape::roundedRect(8);
    const QRectF face = rect();
    shape.fill(painter, face,
               palette.isDark ? DesignPalette::white(isHovered_ ? 0.11 : 0.065)
                              : DesignPalette::black(isHovered_ ? 0.065 : 0.035));
    const qreal border = palette.isDark ? (isHovered_ ? 0.20 : 0.12) : (isHovered_ ? 0.14 : 0.085);
    shape.strokeInside(painter, face, DesignPalette::withOpacity(palette.primary, border), 0.65);
    const qreal chevron = SymbolTable::glyphExtent(9);
    SymbolTable::paint(
        painter,
        QRectF(face.right() - 8 - chevron, face.center().y() - chevron / 2, chevron, chevron),
        QStringLiteral("chevron.up.chevron.down"), 9, palette.secondary);
    painter.setFont(DesignFont::system(11.5, QFont::Medium));
    painter.setPen(palette.primary);
    // The text starts 8 from the left and stops 4 before the chevron. With a chevron 12 wide, a
    // face of 120 leaves 120 - 8 - 24 = 88, and a longer label is cut with an ellipsis.
    const QRectF textRect = face.adjusted(8, 0, -8 - chevron - 4, 0);
    painter.drawText(
        textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(textRect.width())));
}

} // namespace tovrin
