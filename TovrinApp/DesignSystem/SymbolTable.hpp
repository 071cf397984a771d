#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <span>

class QPainter;

namespace tovrin {

// Symbol names used across the application ("doc.on.doc",
// "checkmark.circle.fill", ...) drawn as glyphs of the Material Icons font by
// their ligature names. An unknown name draws nothing.
namespace SymbolTable {

inline constexpr const char* fontFamily = "Material Icons";

struct Entry {
    const char* symbolName;
    const char* ligature;
};

std::span<const Entry> entries();

// The ligature for `symbolName`, or an empty string for an unknown name.
QString ligature(QStringView symbolName);

// The icon font for a symbol shown at `pointSize` logical pixels; the icon
// font's em is larger than the text size, so that a glyph matches the text
// it stands beside.
QFont font(qreal pointSize);

// The square a glyph of `pointSize` occupies.
qreal glyphExtent(qreal pointSize);

// Draws `symbolName` centred in `frame`, moved by `offset`, in `color`.
// Returns false (and draws nothing) for an unknown name.
bool paint(QPainter& painter, const QRectF& frame, QStringView symbolName, qreal pointSize,
           const QColor& color, QPointF offset = {});

} // namespace SymbolTable

} // namespace tovrin
