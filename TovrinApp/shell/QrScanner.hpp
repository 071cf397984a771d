#pragma once

#include "core/base/Date.hpp"
#include "state/QrScanOutcome.hpp"

#include <QImage>
#include <string>
#include <vector>

class QMimeData;

// Turning what a QR scan found into TOTP items. No state of its own; the
// screen capture itself is the platform layer's (ShellQrScanService wires
// the two together).
namespace tovrin::QrScanner {

// Failure texts, Chinese in every interface language.
inline constexpr const char* unreadableCaptureText = "无法读取截图文件";
inline constexpr const char* noOtpauthPayloadText = "二维码中未包含有效的 otpauth:// 信息";

// Each payload through the import parser, in order. No payload: noQRFound;
// no item: failed with the last parse error's text.
QrScanOutcome outcomeFromPayloads(const std::vector<std::string>& payloads,
                                  const Clock& clock = systemNow);

// The QR codes of a captured screen region. A reader that cannot be loaded
// is a failure with its text, here and for the clipboard.
QrScanOutcome scanCapturedImage(const QImage& image, const Clock& clock = systemNow);

// The payloads of the clipboard's content, from the first source that has
// any: files named by file URLs, images, encoded image data (PNG, TIFF,
// JPEG), then the plain text itself (not searched for a code: a copied
// otpauth:// URI or export goes straight to the parser). QrReaderError when
// an image is to be read and the reader cannot be loaded.
std::vector<std::string> clipboardPayloads(const QMimeData& data);

// The clipboard's content as one outcome; `data` may be null.
QrScanOutcome scanClipboard(const QMimeData* data, const Clock& clock = systemNow);

} // namespace tovrin::QrScanner
