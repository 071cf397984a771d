/*
 * Chooses between a clean-quit marker and a relaunch when the process ends, and does the file work
 * for both markers. Quit, power-off and settings events set fields under `lock_`;
 * handleTermination copies those fields, lets the stateless terminationDecision choose, and then
 * writes or removes this pid's marker. Marker writes go through replaceAtomically, so a reader
 * finds either the old file or the complete new one. The marker functions are static and take no
 * lock, which lets them run after the mutex is released.
 */
#include "shell/ScreenRecordingRelaunchGuard.hpp"

#include "core/base/Text.hpp"

#include <QCoreApplication>
#include <QUuid>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovrin {
namespace {

namespace fs = std::filesystem;

// Also the size of the read buffer, so a file that passes the size check fits into it whole.
constexpr std::size_t maximumResumeMarkerSize = 128;

// Unset, empty and relative values all give none; a relative one would make the marker's place
// depend on the working directory.
std::optional<fs::path> runtimeDirectory() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return fs::path(value);
}

std::string newUuidText() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Loops because write() may take only part of the text. An interrupted call is repeated, while a
// result of 0 counts as failure so that the loop cannot spin without progress.
bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// A new file that nobody could have prepared for us (exclusive, and never
// through a symbolic link), written whole and then moved onto `target`.
// rename() replaces whatever is at `target`, a planted link included,
// without following it.
void replaceAtomically(const fs::path& directory, const fs::path& target, const std::string& text) {
    // In the target's own directory, because rename() cannot cross file systems. The fresh UUID
    // keeps two writers from colliding on the temporary name.
    const fs::path temporary = directory / (".tmp-" + newUuidText());
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    const bool written = writeAll(fd, text);
    // Closed even after a failed write, so the descriptor does not leak; an error from close()
    // also keeps the file from replacing the target.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
    }
}

// Seconds since the clock's epoch with six decimals and a newline: 12.5 s becomes "12.500000".
std::string markerTimeText(Date time) {
    const double seconds = std::chrono::duration<double>(time.time_since_epoch()).count();
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.6f\n", seconds);
    return buffer.data();
}

// The reverse of markerTimeText. Trimming removes the newline, since from_chars must then consume
// the whole text: "12.5\n" gives 12.5, "12.5x" gives none. The isfinite check is needed because
// from_chars also accepts "inf" and "nan".
std::optional<double> markerTime(std::string_view bytes) {
    const std::string text = text::trimmed(text::validUtf8(bytes));
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Allocated once and never deleted, so the guard stays usable while other static objects are being
// destroyed.
ScreenRecordingRelaunchGuard& ScreenRecordingRelaunchGuard::shared() {
    static ScreenRecordingRelaunchGuard* guard = new ScreenRecordingRelaunchGuard();
    return *guard;
}

ScreenRecordingRelaunchGuard::ScreenRecordingRelaunchGuard(Clock clock)
    : clock_(std::move(clock)) {}

// The marker is written at once, without waiting for handleTermination, which writes it again when
// it sees the flag. The lock covers only the flag, not the file work.
void ScreenRecordingRelaunchGuard::markExplicitUserQuit() {
    {
        std::lock_guard locked(lock_);
        isExplicitUserQuit_ = true;
    }
    writeCleanQuitMarker(::getpid());
}

void ScreenRecordingRelaunchGuard::markSystemPoweringOff() {
    {
        std::lock_guard locked(lock_);
        isSystemPoweringOff_ = true;
    }
    writeCleanQuitMarker(::getpid());
}

// Opening the settings withdraws an earlier explicit quit, so that the time window can count
// again. The power-off flag is left set.
void ScreenRecordingRelaunchGuard::noteSettingsOpened() {
    std::lock_guard locked(lock_);
    lastSettingsOpenedAt_ = clock_();
    isExplicitUserQuit_ = false;
}

void ScreenRecordingRelaunchGuard::handleTermination(bool isHelperVisible) {
    // Copied out under one lock so that both values belong together. The lock must be released
    // before schedulePostQuitRelaunch, which takes the same non-recursive mutex.
    bool quitOnPurpose = false;
    std::optional<Date> settingsOpenedAt;
    {
        std::lock_guard locked(lock_);
        quitOnPurpose = isExplicitUserQuit_ || isSystemPoweringOff_;
        settingsOpenedAt = lastSettingsOpenedAt_;
    }
    const TerminationAction action =
        terminationDecision(currentAppBundlePath().has_value(), quitOnPurpose, isHelperVisible,
                            settingsOpenedAt, clock_());
    if (action == TerminationAction::relaunch) {
        schedulePostQuitRelaunch();
    } else {
        writeCleanQuitMarker(::getpid());
    }
}

// The order of the tests sets their priority: a missing bundle or a deliberate quit wins over a
// visible helper, and the time window matters only when the helper is hidden.
ScreenRecordingRelaunchGuard::TerminationAction ScreenRecordingRelaunchGuard::terminationDecision(
    bool hasAppBundle, bool isExplicitQuitOrPoweringOff, bool isHelperVisible,
    std::optional<Date> settingsOpenedAt, Date now) {
    if (!hasAppBundle || isExplicitQuitOrPoweringOff) {
        return TerminationAction::cleanQuitMarker;
    }
    if (isHelperVisible) {
        return TerminationAction::relaunch;
    }
    // Both ends are inclusive: settings opened at 1000 s still give a relaunch at 1300 s, but not
    // at 1301 s. The first comparison rejects a time later than `now`, whose negative difference
    // would otherwise pass the second.
    if (settingsOpenedAt && *settingsOpenedAt <= now &&
        now - *settingsOpenedAt <= settingsOpenedRelaunchWindow) {
        return TerminationAction::relaunch;
    }
    return TerminationAction::cleanQuitMarker;
}

void ScreenRecordingRelaunchGuard::schedulePostQuitRelaunch() {
    {
        std::lock_guard locked(lock_);
        // Tested and set under one lock, so of two concurrent calls only one goes on.
        if (didSchedulePostQuit_) {
            return;
        }
        didSchedulePostQuit_ = true;
    }
    // A relaunch is only ever decided for a program in an application
    // bundle, and there is no bundle to open again on this system: what is
    // left is to keep the marker from telling a waiting helper otherwise.
    removeCleanQuitMarker(::getpid());
}

bool ScreenRecordingRelaunchGuard::hasScheduledRelaunch() const {
    std::lock_guard locked(lock_);
    return didSchedulePostQuit_;
}

// Judged by the extension alone, in any letter case. weakly_canonical resolves links yet accepts a
// path whose last parts do not exist; if it fails, the path is only normalised as text.
std::optional<fs::path> ScreenRecordingRelaunchGuard::appBundlePath(const fs::path& path) {
    if (text::lowercased(path.extension().string()) != ".app") {
        return std::nullopt;
    }
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    if (error) {
        return path.lexically_normal();
    }
    return resolved;
}

std::optional<fs::path> ScreenRecordingRelaunchGuard::currentAppBundlePath() {
    return appBundlePath(QCoreApplication::applicationFilePath().toStdString());
}

std::optional<fs::path> ScreenRecordingRelaunchGuard::cleanQuitMarkerPath(pid_t pid) {
    const std::optional<fs::path> directory = runtimeDirectory();
    if (!directory) {
        return std::nullopt;
    }
    return *directory / ("tovrin-clean-quit-" + std::to_string(pid));
}

std::optional<fs::path> ScreenRecordingRelaunchGuard::resumeMarkerPath(uid_t uid) {
    const std::optional<fs::path> directory = runtimeDirectory();
    if (!directory) {
        return std::nullopt;
    }
    const std::string user = std::to_string(uid);
    return *directory / ("tovrin-sc-helper-" + user) /
           ("tovrin-resume-sc-helper-" + user + ".marker");
}

void ScreenRecordingRelaunchGuard::writeCleanQuitMarker(pid_t pid) {
    if (const std::optional<fs::path> marker = cleanQuitMarkerPath(pid)) {
        replaceAtomically(marker->parent_path(), *marker, "clean-quit\n");
    }
}

void ScreenRecordingRelaunchGuard::removeCleanQuitMarker(pid_t pid) {
    if (const std::optional<fs::path> marker = cleanQuitMarkerPath(pid)) {
        ::unlink(marker->c_str());
    }
}

void ScreenRecordingRelaunchGuard::writeResumeMarker(Date time, std::optional<fs::path> markerPath,
                                                     uid_t uid) {
    const std::optional<fs::path> marker = markerPath ? markerPath : resumeMarkerPath(uid);
    if (!marker) {
        return;
    }
    const fs::path directory = marker->parent_path();
    // The error is not looked at: the lstat below judges what is really there, whether just
    // created, already present or missing.
    std::error_code error;
    fs::create_directories(directory, error);
    // Someone else's folder, or a link to one, must not receive the marker.
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != uid) {
        return;
    }
    ::chmod(directory.c_str(), 0700);
    replaceAtomically(directory, *marker, markerTimeText(time));
}

void ScreenRecordingRelaunchGuard::clearResumeMarker(std::optional<fs::path> markerPath,
                                                     uid_t uid) {
    if (const std::optional<fs::path> marker = markerPath ? markerPath : resumeMarkerPath(uid)) {
        ::unlink(marker->c_str());
    }
}

bool ScreenRecordingRelaunchGuard::consumeResumeMarker(Date now, std::optional<fs::path> markerPath,
                                                       uid_t uid, double maxAge) {
    const std::optional<fs::path> marker = markerPath ? markerPath : resumeMarkerPath(uid);
    if (!marker) {
        return false;
    }
    // Non-blocking, so that a FIFO planted at the path cannot hang start-up.
    const int fd = ::open(marker->c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    // O_NOFOLLOW makes open() fail on a symbolic link, so this branch also removes a link, or a
    // file that cannot be opened; unlink() removes the link itself, not what it points to.
    if (fd < 0) {
        struct stat status {};
        if (::lstat(marker->c_str(), &status) == 0) {
            ::unlink(marker->c_str());
        }
        return false;
    }
    // Returns false so that a rejecting branch can close, delete and answer in one statement.
    const auto discard = [&] {
        ::close(fd);
        ::unlink(marker->c_str());
        return false;
    };
    struct stat status {};
    // Checked through the open descriptor, not the path, so the file examined is the very one that
    // is read, even if the path is replaced meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != uid ||
        status.st_size < 1 || static_cast<std::size_t>(status.st_size) > maximumResumeMarkerSize) {
        return discard();
    }
    std::array<char, maximumResumeMarkerSize> bytes{};
    ssize_t count = 0;
    do {
        count = ::read(fd, bytes.data(), bytes.size());
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
        return discard();
    }
    const std::optional<double> writtenAt =
        markerTime(std::string_view(bytes.data(), static_cast<std::size_t>(count)));
    // Deleted before its time is judged, so a malformed or stale marker is used up as well and
    // cannot affect a later start.
    discard();
    if (!writtenAt) {
        return false;
    }
    // Positive for a marker from the past. With `maxAge` 20, a marker written at 100 s counts from
    // 98 s to 120 s inclusive.
    const double age = std::chrono::duration<double>(now.time_since_epoch()).count() - *writtenAt;
    return age >= -resumeMarkerFutureTolerance && age <= maxAge;
}

} // namespace tovrin
