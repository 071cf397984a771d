/*
 * Writes, clears and reads the desktop clipboard's text and counts its changes. Writes and clears
 * raise the counter themselves and hold writing_ up meanwhile, so the handler of the changed
 * signal adds only changes that come from elsewhere. A reader compares two values of the counter
 * to learn whether the content was replaced in between.
 */
#include "platform/QtClipboard.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tovrin {
namespace {

QString qString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QtClipboard::QtClipboard(QObject* parent)
    : QObject(parent), clipboard_(QGuiApplication::clipboard()) {
    connect(clipboard_, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !writing_) {
            ++changeCount_;
        }
    });
}

void QtClipboard::writeText(std::string_view text, bool sensitive) {
    auto* data = new QMimeData;
    data->setText(qString(text));
    // The extra formats go into the same object as the text, so a single setMimeData call
    // publishes them together.
    if (sensitive) {
        data->setData(qString(concealedClipboardType), {});
        data->setData(qString(transientClipboardType), {});
        data->setData(qString(passwordManagerHintType),
                      QByteArray(passwordManagerHintSecret.data(),
                                 static_cast<qsizetype>(passwordManagerHintSecret.size())));
    }
    writing_ = true;
    // Counted before the content is replaced, so a slot that runs inside the call already reads
    // the new number: from 4, one write gives 5, not 6.
    ++changeCount_;
    clipboard_->setMimeData(data, QClipboard::Clipboard); // takes ownership of `data`
    writing_ = false;
}

void QtClipboard::clear() {
    writing_ = true;
    ++changeCount_;
    // On X11 this also drops a selection that another program owns.
    clipboard_->clear(QClipboard::Clipboard);
    writing_ = false;
}

std::uint64_t QtClipboard::changeCount() const {
    return changeCount_;
}

std::optional<std::string> QtClipboard::text() const {
    const QMimeData* data = clipboard_->mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasText()) {
        return std::nullopt;
    }
    return data->text().toStdString();
}

} // namespace tovrin
