#include "shell/QrDetector.hpp"

#include "core/base/Text.hpp"
#include "shell/QrReaderLibrary.hpp"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace tovrin::QrDetector {
namespace {

void collect(const QImage& luminance, bool thorough, std::vector<std::string>& payloads) {
    const auto found = [](void* context, const char* text, std::size_t length) {
        auto& into = *static_cast<std::vector<std::string>*>(context);
        std::optional<std::string> payload = trimmedNonEmpty(std::string(text, length));
        if (payload && std::find(into.begin(), into.end(), *payload) == into.end()) {
            into.push_back(std::move(*payload));
        }
    };
    // The row stride matters: Qt pads every row to 4 bytes, and a reader
    // that assumed packed rows would read skewed garbage for odd widths.
    const int status = QrReaderLibrary::get().read(
        luminance.constBits(), luminance.width(), luminance.height(),
        static_cast<int>(luminance.bytesPerLine()), thorough ? 1 : 0, found, &payloads);
    if (status != 0) {
        throw QrReaderError("二维码识别失败");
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
    // The quick look comes first: most codes on a screen are crisp, upright
    // and dark on light, and the quick reader finds them in a fraction of
    // the time of the thorough search.
    collect(luminance, false, payloads);
    if (!payloads.empty()) {
        return payloads;
    }
    collect(luminance, true, payloads);
    if (!payloads.empty()) {
        return payloads;
    }
    // This reader only looks for dark modules on a light ground; a code in
    // a dark theme is light on dark and shows up only once inverted.
    luminance.invertPixels();
    collect(luminance, true, payloads);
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
