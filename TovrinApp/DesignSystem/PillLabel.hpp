#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace tovrin {

// A button label: an optional leading symbol and a line of text, centred.
struct PillLabel {
    static constexpr qreal symbolSpacing = 5;

    QString symbol;
    QString text;
    QFont font;
    qreal symbolSize = 12;

    QSizeF size() const;
    void paint(QPainter& painter, const QRectF& rect, const QColor& color) const;
};

} // namespace tovrin
