#pragma once

#include "state/ScreenRecordingHelperPresenter.hpp"

#include <functional>

namespace tovrin::testing {

// Stands in for the shell's screen-capture helper: remembers how it was last
// shown and keeps its callbacks, so a test can play the user's answer.
class RecordingScreenRecordingHelper : public ScreenRecordingHelperPresenter {
public:
    int shown = 0;
    bool lastIsEnglish = false;
    bool lastResetPermission = false;
    std::function<void()> onPermissionGranted;
    std::function<void()> onScanClipboard;

    void show(bool isEnglish, bool resetPermission, std::function<void()> permissionGranted,
              std::function<void()> scanClipboard) override {
        ++shown;
        lastIsEnglish = isEnglish;
        lastResetPermission = resetPermission;
        onPermissionGranted = std::move(permissionGranted);
        onScanClipboard = std::move(scanClipboard);
    }
};

} // namespace tovrin::testing
