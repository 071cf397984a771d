#pragma once

#include "platform/Clipboard.hpp"

#include <QObject>

class QClipboard;

namespace tovrin {

// The desktop clipboard through QClipboard. Needs a QGuiApplication and lives
// on its thread. X11 and Wayland have no change count of their own, so one is
// kept here from QClipboard::changed; our own writes move it themselves.
class QtClipboard final : public QObject, public Clipboard {
    Q_OBJECT

public:
    explicit QtClipboard(QObject* parent = nullptr);

    void writeText(std::string_view text, bool sensitive) override;
    void clear() override;
    std::uint64_t changeCount() const override;
    std::optional<std::string> text() const override;

private:
    QClipboard* clipboard_;
    std::uint64_t changeCount_ = 0;
    // Set while we replace the content: Qt reports that change from inside
    // the call, and it is already counted.
    bool writing_ = false;
};

} // namespace tovrin
