#pragma once

#include "state/QrScanOutcome.hpp"

#include <functional>

class QObject;

namespace tovrin {

// The store's way to the QR scanner, which lives in the shell (it needs
// widgets for the region selector). All calls are made on the GUI thread.
class QrScanService {
public:
    using Completion = std::function<void(QrScanOutcome)>;

    virtual ~QrScanService() = default;

    // Whether this desktop lets the program capture the screen. Never asks the
    // user anything.
    virtual bool hasScreenCapturePermission() = 0;

    // Lets the user pick a region of the screen and reads the QR codes in it.
    // Returns at once; `completion` runs later on the GUI thread, exactly once,
    // unless `context` has been destroyed by then.
    virtual void scanScreenRegion(QObject* context, Completion completion) = 0;

    // Reads the clipboard's files, images and text. Runs to its end on the
    // calling (GUI) thread.
    virtual QrScanOutcome scanClipboard() = 0;
};

} // namespace tovrin
