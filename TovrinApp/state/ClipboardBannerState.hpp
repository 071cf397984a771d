#pragma once

#include <QObject>
#include <cstdint>
#include <string>

namespace tovrin {

// The clipboard countdown that the panel's footer shows.
class ClipboardBannerState : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 remaining READ remaining WRITE setRemaining NOTIFY remainingChanged)
    Q_PROPERTY(std::string status READ status WRITE setStatus NOTIFY statusChanged)

public:
    explicit ClipboardBannerState(QObject* parent = nullptr);

    // Seconds until the clipboard is cleared; 0 when no countdown runs.
    qint64 remaining() const { return remaining_; }
    const std::string& status() const { return status_; }
    void setRemaining(qint64 seconds);
    void setStatus(std::string status);

signals:
    void remainingChanged(qint64 seconds);
    void statusChanged(const std::string& status);

private:
    qint64 remaining_ = 0;
    std::string status_;
};

} // namespace tovrin
