#pragma once

#include "state/ToastKind.hpp"

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
class QPointF;

namespace tovrin {

struct DesignPalette;

// The inside of a toast capsule: the symbol of its kind beside the message,
// which is laid out in at most two lines within a width; a longer message
// ends its second line with an ellipsis. The size is that of the laid-out
// lines, so a capsule made around it holds both lines whole.
class ToastContent {
public:
    struct Style {
        QFont font;
        qreal symbolSize = 11.5;
        qreal spacing = 6; // between symbol and text
    };

    static constexpr int maximumLines = 2;

    ToastContent(const QString& message, ToastKind kind, const Style& style, qreal maxWidth);

    // Symbol, spacing and the widest line; the taller of text and symbol.
    QSizeF size() const;
    // The lines as drawn (the last one elided when the text ran on).
    const QStringList& lines() const { return lines_; }
    // From the first line's top to the last line's descent.
    qreal textHeight() const;
    // Where the text goes when the content's top left is at (0, 0).
    QRectF textRect() const;
    void paint(QPainter& painter, const QPointF& topLeft, const DesignPalette& palette) const;

    // A success shows the check mark and a notice the information sign, both
    // in the accent; a failure the exclamation mark in red.
    static QString symbolName(ToastKind kind);
    static QColor symbolColor(ToastKind kind, const DesignPalette& palette);

private:
    ToastKind kind_;
    Style style_;
    QStringList lines_;
    qreal textWidth_ = 0;
};

} // namespace tovrin
