#include "shell/QrDetector.hpp"

#include "core/base/Text.hpp"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <ZXing/ReadBarcode.h>
#include <algorithm>

namespace tovrin::QrDetector {
namespace {

// The quick look comes first: most codes on a screen are crisp, upright and
// dark on light, and the quick reader finds them in a fraction of the time
// of the thorough search.
ZXing::DecodeHints qrHints(bool thorough) {
    return ZXing::DecodeHints()
        .setFormats(ZXing::BarcodeFormat::QRCode)
        .setTryHarder(thorough)
        .setTryRotate(thorough)
        .setTryDownscale(true);
}

void collect(const QImage& luminance, const ZXing::DecodeHints& hints,
             std::vector<std::string>& payloads) {
    // The row stride matters: Qt pads every row to 4 bytes, and a reader
    // that assumed packed rows would read skewed garbage for odd widths.
    const ZXing::ImageView view(luminance.constBits(), luminance.width(), luminance.height(),
                                ZXing::ImageFormat::Lum,
                                static_cast<int>(luminance.bytesPerLine()));
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid()) {
            continue;
        }
        std::optional<std::string> payload = trimmedNonEmpty(result.text());
        if (payload && std::find(payloads.begin(), payloads.end(), *payload) == payloads.end()) {
            payloads.push_back(std::move(*payload));
        }
    }
}

} // namespace

std::vector<std::string> payloadsInImage(const QImage& image) {
    std::vector<std::string> payloads;
    if (image.isNull()) {
        return payloads;
    }
    // Transparent pixels count as white, as they look on a light page: a
    // code pasted from a drawing program often has no background of its own.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        opaque.setDevicePixelRatio(image.devicePixelRatio());
        QPainter(&opaque).drawImage(0, 0, image);
    }
    QImage luminance = opaque.convertToFormat(QImage::Format_Grayscale8);
    collect(luminance, qrHints(false), payloads);
    if (!payloads.empty()) {
        return payloads;
    }
    collect(luminance, qrHints(true), payloads);
    if (!payloads.empty()) {
        return payloads;
    }
    // This reader only looks for dark modules on a light ground; a code in
    // a dark theme is light on dark and shows up only once inverted.
    luminance.invertPixels();
    collect(luminance, qrHints(true), payloads);
    return payloads;
}

std::vector<std::string> payloadsInImageData(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return payloadsInImage(reader.read());
}

} // namespace tovrin::QrDetector
