#include "support/app/Xclip.hpp"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tovrin::testing {
namespace {

// How long a wait for something that should happen may take on a loaded
// machine; each ends as soon as it does.
constexpr int patienceMs = 20000;

} // namespace

XclipResult readClipboardWithXclip(const QString& target) {
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", target, "-o"});
    QSignalSpy finished(&xclip, &QProcess::finished);
    EXPECT_TRUE(finished.wait(patienceMs)) << "xclip did not finish";
    return {xclip.exitCode(), xclip.readAllStandardOutput()};
}

XclipOwner::XclipOwner(const QByteArray& text) {
    // -quiet keeps xclip in the foreground, so that it can be stopped by its
    // own id.
    xclip_.start("xclip", {"-quiet", "-selection", "clipboard", "-i"});
    EXPECT_TRUE(xclip_.waitForStarted());
    xclip_.write(text);
    xclip_.closeWriteChannel();
}

XclipOwner::~XclipOwner() {
    if (xclip_.state() != QProcess::NotRunning) {
        xclip_.kill();
        xclip_.waitForFinished();
    }
}

bool XclipOwner::hasExited() {
    QSignalSpy finished(&xclip_, &QProcess::finished);
    return xclip_.state() == QProcess::NotRunning || finished.wait(patienceMs);
}

std::unique_ptr<XclipOwner> takeClipboardWithXclip(const Clipboard& clipboard,
                                                   const QByteArray& text) {
    // Notices of earlier owners may still be on their way and move the
    // count; the selection's loss is told to us by xclip's take-over alone.
    EXPECT_TRUE(QGuiApplication::clipboard()->ownsClipboard())
        << "xclip would take the clipboard from someone else";
    const auto before = clipboard.changeCount();
    auto owner = std::make_unique<XclipOwner>(text);
    EXPECT_TRUE(processEventsUntil([&] {
        return !QGuiApplication::clipboard()->ownsClipboard() && clipboard.changeCount() > before;
    })) << "our clipboard never saw xclip take over";
    return owner;
}

bool processEventsUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > patienceMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void processEventsFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace tovrin::testing
