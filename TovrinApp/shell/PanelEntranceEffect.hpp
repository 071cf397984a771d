#pragma once

#include <QGraphicsEffect>
#include <QPointF>

namespace tovrin {

// Draws the panel's content slightly smaller and raised at the start of the
// entrance, growing into place as `progress` goes from 0 to 1.
class PanelEntranceEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    // Scale and lift at progress 0.
    static constexpr double startScale = 0.97;
    static constexpr double startLift = 5;

    // `pivot` is the point, in the content's coordinates, that stays put.
    PanelEntranceEffect(QPointF pivot, QObject* parent = nullptr);

    void setProgress(double progress);

protected:
    void draw(QPainter* painter) override;

private:
    QPointF pivot_;
    double progress_ = 0;
};

} // namespace tovrin
