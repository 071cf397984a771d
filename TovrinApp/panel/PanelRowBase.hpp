#pragma once

#include "core/text/L10n.hpp"
#include "panel/PanelRowActions.hpp"

#include <QRectF>
#include <QWidget>

class QMenu;

namespace tovrin {

struct DesignPalette;

// What the three list rows share: the glass surface of radius 13 that follows
// hover and selection, pointer tracking, the main area that reacts to a click
// like a tactile pill (it shrinks to 0.96 and fades to 0.88 while pressed),
// and a context menu filled afresh each time it opens.
class PanelRowBase : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal horizontalPadding = 10;
    static constexpr qreal verticalPadding = 8.5;
    static constexpr qreal headerHeight = 30;
    static constexpr qreal revealSpacing = 7;
    // The height of a row without a revealed strip.
    static int baseHeight();

    explicit PanelRowBase(QWidget* parent = nullptr);

    bool isHovered() const { return isHovered_; }
    bool isSelected() const { return isSelected_; }
    bool isMainPressed() const { return isMainPressed_; }
    // Builds the context menu as it would open now.
    virtual void fillContextMenu(QMenu& menu) const = 0;
    // Runs the main area's click, as a click on it would.
    virtual void activateMain() = 0;

protected:
    // The clickable main area, in widget coordinates.
    virtual QRectF mainArea() const = 0;
    // Paints the row's content; `painter` is already transformed for a
    // pressed main area.
    virtual void paintMain(QPainter& painter, const DesignPalette& palette) = 0;
    void setSelected(bool selected);
    QRectF headerRect() const;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Hover changes a row's background and its buttons' opacity.
    virtual void hoverChanged() {}

private:
    bool isHovered_ = false;
    bool isSelected_ = false;
    bool isMainPressed_ = false;
};

} // namespace tovrin
