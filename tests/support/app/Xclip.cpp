#include "support/app/Xclip.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tovrin::testing {

XclipResult readClipboardWithXclip(const QString& target) {
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", target, "-o"});
    QSignalSpy finished(&xclip, &QProcess::finished);
    EXPECT_TRUE(finished.wait(5000)) << "xclip did not finish";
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

bool XclipOwner::hasExited(int timeoutMs) {
    QSignalSpy finished(&xclip_, &QProcess::finished);
    return xclip_.state() == QProcess::NotRunning || finished.wait(timeoutMs);
}

std::unique_ptr<XclipOwner> takeClipboardWithXclip(const Clipboard& clipboard,
                                                   const QByteArray& text) {
    processEventsFor(200);
    const auto before = clipboard.changeCount();
    auto owner = std::make_unique<XclipOwner>(text);
    EXPECT_TRUE(processEventsUntil([&] { return clipboard.changeCount() > before; }))
        << "our clipboard never saw xclip take over";
    return owner;
}

bool processEventsUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 5000) {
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
