#pragma once

#include "core/base/Date.hpp"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>

namespace tovrin {

// Decides, when the process ends while the screen-capture helper is in use,
// whether the program should come back by itself, and keeps the two marker
// files that processes of this program leave for each other: the clean-quit
// marker (this pid ended on purpose, do not bring it back) and the resume
// marker (a process started just after a permission reset reopens the
// helper).
//
// Bringing a program back needs it to live in an application bundle that can
// be opened again; a program installed on Linux never does, so every
// termination here ends in the clean-quit marker and no helper script or
// permission reset is ever run. The markers live in $XDG_RUNTIME_DIR, which
// only the user can enter; without it no marker is written or read.
class ScreenRecordingRelaunchGuard {
public:
    // A relaunch is still wanted this long after the helper last opened the
    // settings.
    static constexpr std::chrono::seconds settingsOpenedRelaunchWindow{300};
    // A resume marker older than this is left from another time.
    static constexpr double resumeMarkerMaxAge = 20;
    // A marker from the near future counts: clocks of two processes read a
    // moment apart, and the wall clock may be stepped.
    static constexpr double resumeMarkerFutureTolerance = 2;

    enum class TerminationAction { cleanQuitMarker, relaunch };

    static ScreenRecordingRelaunchGuard& shared();

    explicit ScreenRecordingRelaunchGuard(Clock clock = systemNow);

    void markExplicitUserQuit();
    void markSystemPoweringOff();
    void noteSettingsOpened();

    // At the end of the process (the system's terminate or SIGTERM); at most
    // one relaunch per process.
    void handleTermination(bool isHelperVisible);

    // The decision at termination, from what the guard knows.
    static TerminationAction terminationDecision(bool hasAppBundle,
                                                 bool isExplicitQuitOrPoweringOff,
                                                 bool isHelperVisible,
                                                 std::optional<Date> settingsOpenedAt, Date now);

    // The real path of an application bundle ("….app"), none for anything
    // else.
    static std::optional<std::filesystem::path> appBundlePath(const std::filesystem::path& path);
    // The bundle this program runs from: none on Linux.
    static std::optional<std::filesystem::path> currentAppBundlePath();

    // Marker paths; none without $XDG_RUNTIME_DIR.
    static std::optional<std::filesystem::path> cleanQuitMarkerPath(pid_t pid);
    static std::optional<std::filesystem::path> resumeMarkerPath(uid_t uid);

    // Every file operation below fails silently: a marker is a hint between
    // processes, and nothing the user does depends on it being there.
    static void writeCleanQuitMarker(pid_t pid);
    static void removeCleanQuitMarker(pid_t pid);
    // `markerPath` none: the default path for `uid`.
    static void writeResumeMarker(Date time, std::optional<std::filesystem::path> markerPath,
                                  uid_t uid);
    static void clearResumeMarker(std::optional<std::filesystem::path> markerPath, uid_t uid);
    // Reads and deletes the marker; true when it was written between
    // `maxAge` seconds ago and `resumeMarkerFutureTolerance` from now.
    // Whatever is found at the path is deleted, and read only when it is a
    // regular file of `uid` of 1 to 128 bytes.
    static bool consumeResumeMarker(Date now, std::optional<std::filesystem::path> markerPath,
                                    uid_t uid, double maxAge);

    // For tests.
    bool hasScheduledRelaunch() const;

private:
    void schedulePostQuitRelaunch();

    Clock clock_;
    mutable std::mutex lock_;
    std::optional<Date> lastSettingsOpenedAt_;
    bool didSchedulePostQuit_ = false;
    bool isExplicitUserQuit_ = false;
    bool isSystemPoweringOff_ = false;
};

} // namespace tovrin
