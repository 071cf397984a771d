/*
 * Turns a captured image or the clipboard into the outcome of an import. Both scan functions first
 * gather texts and then pass them to outcomeFromPayloads, which parses them. They also turn a
 * QrReaderError into a failure outcome with its text, so the caller can show it; other exceptions
 * pass through.
 */
#include "shell/QrScanner.hpp"

#include "core/base/CoreError.hpp"
#include "core/base/Text.hpp"
#include "core/totp/TotpPlaintext.hpp"
#include "shell/ClipboardFileReader.hpp"
#include "shell/QrDetector.hpp"
#include "shell/QrReaderLibrary.hpp"

#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace tovrin::QrScanner {
namespace {

// Qt offers the list of file URLs as text when there is no text of its own;
// a copied file's URL is not something the user meant to import.
bool hasPlainText(const QMimeData& data) {
    const QStringList formats = data.formats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QString& format) { return format.startsWith("text/plain"); });
}

} // namespace

QrScanOutcome outcomeFromPayloads(const std::vector<std::string>& payloads, const Clock& clock) {
    if (payloads.empty()) {
        return QrScanOutcome::nothingFound();
    }
    std::vector<TotpItem> items;
    std::optional<std::string> lastError;
    for (const std::string& payload : payloads) {
        try {
            std::vector<TotpItem> parsed = TotpEngine::parseImportText(payload, clock);
            items.insert(items.end(), std::make_move_iterator(parsed.begin()),
                         std::make_move_iterator(parsed.end()));
        } catch (const CoreError& error) {
            // One unreadable payload does not stop the others. Only the last error is kept, and it
            // is reported only if no payload gave an item: with one good and two bad payloads the
            // result is the good one's items.
            lastError = error.description();
        }
    }
    if (!items.empty()) {
        return QrScanOutcome::withItems(std::move(items));
    }
    // The fallback text is for payloads that parsed without an error but held no items.
    return QrScanOutcome::failure(lastError.value_or(noOtpauthPayloadText));
}

QrScanOutcome scanCapturedImage(const QImage& image, const Clock& clock) {
    try {
        return outcomeFromPayloads(QrDetector::payloadsInImage(image), clock);
    } catch (const QrReaderError& error) {
        return QrScanOutcome::failure(error.description());
    }
}

// Tries files, then the image, then encoded image data, then text, and stops at the first source
// that yields something. An empty result means that none did.
std::vector<std::string> clipboardPayloads(const QMimeData& data) {
    std::vector<std::string> payloads;
    const auto append = [&payloads](std::vector<std::string> found) {
        payloads.insert(payloads.end(), std::make_move_iterator(found.begin()),
                        std::make_move_iterator(found.end()));
    };

    // All local files are read before the result is checked, so codes from several copied files
    // are imported together. A file that gives no bytes is skipped.
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        if (std::optional<QByteArray> bytes = ClipboardFileReader::read(url.toLocalFile())) {
            append(QrDetector::payloadsInImageData(*bytes));
        }
    }
    if (!payloads.empty()) {
        return payloads;
    }

    if (data.hasImage()) {
        // If the cast gives a null image, the detector returns no payloads and the search goes on.
        append(QrDetector::payloadsInImage(qvariant_cast<QImage>(data.imageData())));
    }
    if (!payloads.empty()) {
        return payloads;
    }

    // Stops at the first type with a code, since the types usually hold the same picture and would
    // repeat its codes.
    for (const char* type : {"image/png", "image/tiff", "image/jpeg"}) {
        if (data.hasFormat(type)) {
            append(QrDetector::payloadsInImageData(data.data(type)));
            if (!payloads.empty()) {
                return payloads;
            }
        }
    }

    if (!hasPlainText(data)) {
        return payloads;
    }
    // The text itself serves as a payload and is parsed like the text of a code. If only white
    // space was copied, nothing is added and the outcome is nothingFound.
    if (std::optional<std::string> text = trimmedNonEmpty(data.text().toStdString())) {
        payloads.push_back(std::move(*text));
    }
    return payloads;
}

QrScanOutcome scanClipboard(const QMimeData* data, const Clock& clock) {
    if (data == nullptr) {
        return QrScanOutcome::nothingFound();
    }
    try {
        return outcomeFromPayloads(clipboardPayloads(*data), clock);
    } catch (const QrReaderError& error) {
        return QrScanOutcome::failure(error.description());
    }
}

} // namespace tovrin::QrScanner
