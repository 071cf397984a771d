#pragma once

#include <QIcon>
#include <QWidget>

class QRectF;

namespace tovrin {

// The brand mark of the panel header's title: the application icon for the
// current scheme at 24 x 24, or, when there is none, a drawn emblem at
// 22 x 22.
class TovrinEmblemView : public QWidget {
    Q_OBJECT

public:
    static constexpr int iconSize = 24;
    static constexpr int fallbackSize = 22;

    explicit TovrinEmblemView(QWidget* parent = nullptr);
    // Looks the icons up in `iconDirectory` instead of the application's.
    TovrinEmblemView(const QString& iconDirectory, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The vector emblem, for a canvas `rect` (drawn at its top left).
    static void drawFallbackEmblem(QPainter& painter, const QRectF& rect, bool isDark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QIcon& iconFor(bool isDark);

    QString iconDirectory_;
    QIcon icon_;
    int iconScheme_ = -1;
};

} // namespace tovrin
