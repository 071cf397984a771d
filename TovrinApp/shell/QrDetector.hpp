#pragma once

#include <QByteArray>
#include <QImage>
#include <string>
#include <vector>

// Finding QR codes in images. Each function gives the codes' texts in the
// order the reader reports them, trimmed, without empty texts and without a
// text seen before (compared exactly). Safe to call from any thread. The
// reader is loaded on the first call; QrReaderError when it cannot be.
namespace tovrin::QrDetector {

std::vector<std::string> payloadsInImage(const QImage& image);

// An encoded image (PNG, JPEG, TIFF, ... as Qt's image plugins read them);
// nothing when the data is not an image.
std::vector<std::string> payloadsInImageData(const QByteArray& data);

} // namespace tovrin::QrDetector
