#pragma once

#include <QColor>
#include <QImage>
#include <string>

namespace tovrin::testing {

// A QR code of `text` as ZXing's writer makes it, `pixelsPerModule` pixels a
// module, with a quiet zone of four modules, dark on light unless told.
QImage qrImage(const std::string& text, int pixelsPerModule, QColor dark = Qt::black,
               QColor light = Qt::white);

// `code` painted onto a light page of `size` at `topLeft`, rotated by
// `degrees` around its centre.
void paintCode(QImage& page, const QImage& code, QPoint topLeft, double degrees = 0);

QImage lightPage(QSize size, QImage::Format format = QImage::Format_RGB32);

} // namespace tovrin::testing
