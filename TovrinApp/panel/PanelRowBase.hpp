#pragma once

#include "core/text/L10n.hpp"
#include "panel/PanelRowActions.hpp"

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace tovrin {

struct DesignPalette;
class MotionAnimation;
class MotionEffect;
class RevealedPlaintextStripView;

// What the three list rows share: the glass surface of radius 13 that follows
// hover and selection, pointer tracking, the main area that reacts to a click
// like a tactile pill (it shrinks to 0.96 and fades to 0.88 while pressed,
// easing out over 0.09 s each way), and a context menu filled afresh each
// time it opens.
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
    // The main area's look now: 1 and 1 at rest, 0.96 and 0.88 when pressed.
    qreal mainScale() const;
    qreal mainOpacity() const;
    // Builds the context menu as it would open now.
    virtual void fillContextMenu(QMenu& menu) const = 0;
    // Runs the main area's click, as a click on it would.
    virtual void activateMain() = 0;
    RevealedPlaintextStripView* strip() const { return strip_; }

protected:
    // The clickable main area, in widget coordinates.
    virtual QRectF mainArea() const = 0;
    // Paints the row's content; `painter` is already transformed for a
    // pressed main area.
    virtual void paintMain(QPainter& painter, const DesignPalette& palette) = 0;
    void setSelected(bool selected);
    // A child widget inside the main area that shrinks and fades with it.
    void pressAlong(QWidget* child);
    // How far a revealed strip has come in: `shown` as given, or when none,
    // all the way while revealed and not at all otherwise.
    static qreal stripShown(bool revealed, std::optional<qreal> shown);
    // The height of a row with the strip of `value` as far in as `shown`:
    // the row grows with it.
    static int heightWithStrip(const std::string& value, qreal shown, int width);
    // The strip under the header, at its full size and faded by `shown`; the
    // row's bounds cut off what has not come in yet. Gone at 0.
    void bindStrip(const std::string& value, qreal shown, const L10n& texts,
                   std::function<void()> onCopy, std::function<void()> onHide);
    void placeStrip();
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
    void setMainPressed(bool pressed);
    void pressProgressChanged(qreal progress);

    bool isHovered_ = false;
    bool isSelected_ = false;
    bool isMainPressed_ = false;
    qreal pressProgress_ = 0;
    MotionAnimation* press_;
    RevealedPlaintextStripView* strip_ = nullptr;
    std::vector<QPointer<MotionEffect>> pressedAlong_;
};

} // namespace tovrin
