#pragma once

#include "state/QrScanService.hpp"

#include <QObject>
#include <functional>
#include <memory>

namespace tovrin {

class ScreenCapture;

// The QR scanner as the store sees it: the platform's capture, then reading
// the codes off the GUI thread, and the clipboard of the application.
class ShellQrScanService : public QObject, public QrScanService {
    Q_OBJECT

public:
    // The capture and the preflight of this session.
    ShellQrScanService();
    // For tests: a given capture and preflight.
    ShellQrScanService(std::unique_ptr<ScreenCapture> capture, std::function<bool()> preflight);
    ~ShellQrScanService() override;

    bool hasScreenCapturePermission() override;
    void scanScreenRegion(QObject* context, Completion completion) override;
    QrScanOutcome scanClipboard() override;

private:
    std::unique_ptr<ScreenCapture> capture_;
    std::function<bool()> preflight_;
};

} // namespace tovrin
