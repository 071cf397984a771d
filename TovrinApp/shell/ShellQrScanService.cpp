#include "shell/ShellQrScanService.hpp"

#include "platform/ScreenCapture.hpp"
#include "platform/ScreenCaptureAccess.hpp"
#include "shell/QrScanner.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QThreadPool>

namespace tovrin {
namespace {

// Delivers on the GUI thread, and not at all once `context` is gone. The
// application object receives the call because it outlives every context,
// and the context is looked at only on the GUI thread.
void deliver(const QPointer<QObject>& context, QrScanService::Completion completion,
             QrScanOutcome outcome) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [context, completion = std::move(completion), outcome = std::move(outcome)]() mutable {
            if (!context.isNull()) {
                completion(std::move(outcome));
            }
        },
        Qt::QueuedConnection);
}

} // namespace

ShellQrScanService::ShellQrScanService()
    : ShellQrScanService(ScreenCaptureAccess::makeScreenCapture(),
                         &ScreenCaptureAccess::preflight) {}

ShellQrScanService::ShellQrScanService(std::unique_ptr<ScreenCapture> capture,
                                       std::function<bool()> preflight)
    : capture_(std::move(capture)), preflight_(std::move(preflight)) {}

ShellQrScanService::~ShellQrScanService() = default;

bool ShellQrScanService::hasScreenCapturePermission() {
    return capture_ != nullptr && preflight_();
}

void ShellQrScanService::scanScreenRegion(QObject* context, Completion completion) {
    QPointer<QObject> guarded(context);
    if (!hasScreenCapturePermission()) {
        deliver(guarded, std::move(completion), QrScanOutcome::missingPermission());
        return;
    }
    capture_->captureRegion(
        [guarded, completion = std::move(completion)](ScreenCaptureResult capture) mutable {
            switch (capture.status) {
            case ScreenCaptureResult::Status::cancelled:
                deliver(guarded, std::move(completion), QrScanOutcome::cancellation());
                return;
            case ScreenCaptureResult::Status::unreadable:
                deliver(guarded, std::move(completion),
                        QrScanOutcome::failure(QrScanner::unreadableCaptureText));
                return;
            case ScreenCaptureResult::Status::captured:
                break;
            }
            // A thorough search of a large region takes long enough to be felt
            // in the GUI; the image is shared, not copied, into the worker.
            QThreadPool::globalInstance()->start([guarded, completion = std::move(completion),
                                                  image = std::move(capture.image)]() mutable {
                deliver(guarded, std::move(completion), QrScanner::scanCapturedImage(image));
            });
        });
}

QrScanOutcome ShellQrScanService::scanClipboard() {
    return QrScanner::scanClipboard(QGuiApplication::clipboard()->mimeData());
}

} // namespace tovrin
