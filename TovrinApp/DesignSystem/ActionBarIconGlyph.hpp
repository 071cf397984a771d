#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QColor;
class QPainter;
class QRectF;

namespace tovrin {

// A symbol alone in a square frame, nudged where its drawing is optically
// off-centre.
struct ActionBarIconGlyph {
    QString symbolName;
    qreal pointSize = 13;
    QFont::Weight weight = QFont::Medium;
    qreal frameSize = 30;

    // By exact name: "arrow.clockwise" 0.75 up, "clipboard" 0.3 up,
    // "chevron.left" 0.35 left; any other symbol sits in the centre.
    static QPointF opticalOffset(QStringView symbolName);

    // Draws the glyph in a `frameSize` square centred on `centre`, turned
    // clockwise by `angleDegrees` about that centre.
    void paint(QPainter& painter, QPointF centre, const QColor& color,
               qreal angleDegrees = 0) const;
};

} // namespace tovrin
