#pragma once

#include <QImage>
#include <functional>

class QObject;

namespace tovrin {

// One interactive capture: the user picks a region of the screen or gives up.
struct ScreenCaptureResult {
    enum class Status {
        captured,  // `image` holds the region; null when the capture was no image
        cancelled, // the user gave up, or the desktop produced nothing
        unreadable // the desktop produced a capture that could not be read
    };

    Status status = Status::cancelled;
    QImage image;
};

// Captures a region of the screen that the user selects. The capture never
// touches a shared folder: it stays in memory, and where the desktop insists
// on a file, the file is read and deleted at once.
class ScreenCapture {
public:
    using Completion = std::function<void(ScreenCaptureResult)>;

    virtual ~ScreenCapture() = default;

    // Returns at once; `completion` runs later on the GUI thread, exactly
    // once. A request made while another is in progress is cancelled.
    virtual void captureRegion(Completion completion) = 0;

protected:
    // Answers `completion` with `cancelled` from the event loop, for a
    // request that cannot be served.
    static void cancelLater(QObject* context, Completion completion);
};

} // namespace tovrin
