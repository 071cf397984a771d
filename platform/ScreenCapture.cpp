/*
 * A zero timer bound to `context` runs the completion from the event loop; destroying `context`
 * first drops it.
 */
#include "platform/ScreenCapture.hpp"

#include <QTimer>

namespace tovrin {

void ScreenCapture::cancelLater(QObject* context, Completion completion) {
    QTimer::singleShot(0, context, [completion = std::move(completion)] {
        completion({ScreenCaptureResult::Status::cancelled, {}});
    });
}

} // namespace tovrin
