#pragma once

#include "platform/ScreenCapture.hpp"

#include <QObject>
#include <memory>
#include <vector>

namespace tovrin {

class RegionSelectorWindow;

// Reads every screen into memory first and then lets the user draw the
// region on a frozen picture of it, so that what was on screen when the scan
// began (the code behind a menu that closed, say) is what gets read.
class X11ScreenCapture : public QObject, public ScreenCapture {
    Q_OBJECT

public:
    X11ScreenCapture();
    ~X11ScreenCapture() override;

    void captureRegion(Completion completion) override;

    // The region selectors while a capture is in progress, one per screen.
    std::vector<RegionSelectorWindow*> selectors() const;

private:
    void finish(ScreenCaptureResult result);

    Completion completion_;
    std::vector<std::unique_ptr<RegionSelectorWindow>> selectors_;
};

} // namespace tovrin
