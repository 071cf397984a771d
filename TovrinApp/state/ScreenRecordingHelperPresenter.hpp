#pragma once

#include <functional>

namespace tovrin {

// The store's way to the screen-capture permission helper of the shell: a
// small card that says why capture is unavailable and offers the clipboard
// instead. Called on the GUI thread.
class ScreenRecordingHelperPresenter {
public:
    virtual ~ScreenRecordingHelperPresenter() = default;

    // Shows the helper, or shows it again with new callbacks.
    // `onPermissionGranted` runs when capture becomes possible while it is
    // shown (the store then scans the screen again); `onScanClipboard` when the
    // user picks the clipboard instead. Both may outlive the caller: they must
    // hold it weakly.
    virtual void show(bool isEnglish, bool resetPermission,
                      std::function<void()> onPermissionGranted,
                      std::function<void()> onScanClipboard) = 0;
};

} // namespace tovrin
