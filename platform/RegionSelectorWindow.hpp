#pragma once

#include <QImage>
#include <QPoint>
#include <QRasterWindow>
#include <optional>

class QScreen;

namespace tovrin {

// A full-screen window over one screen that shows a still picture of it,
// dimmed, and lets the user drag out a rectangle. Escape gives up.
class RegionSelectorWindow : public QRasterWindow {
    Q_OBJECT

public:
    RegionSelectorWindow(QScreen* screen, QImage picture);

    // Shows the window over its screen and takes the keyboard and the mouse.
    void begin();

    // The selection in the window's coordinates, empty while none is drawn.
    QRect selection() const;

signals:
    // The part of the picture under the selection, in the picture's pixels.
    void regionSelected(const QImage& region);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    QImage picture_;
    std::optional<QPoint> anchor_;
    QPoint cursor_;
};

} // namespace tovrin
