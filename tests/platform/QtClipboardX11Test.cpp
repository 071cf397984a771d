// The clipboard layer against a real X server: what another program sees of
// our copies, and how the change count follows the desktop.
#include "platform/QtClipboard.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

struct XclipResult {
    int exitCode = -1;
    QByteArray output;
};

// Runs xclip on the clipboard while our event loop keeps serving it: xclip
// asks us, the owner, for the data.
XclipResult readWithXclip(const QString& target) {
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", target, "-o"});
    QSignalSpy finished(&xclip, &QProcess::finished);
    EXPECT_TRUE(finished.wait(5000)) << "xclip did not finish";
    return {xclip.exitCode(), xclip.readAllStandardOutput()};
}

// Another program takes the clipboard with `text` and keeps serving it until
// it loses the selection.
class OtherOwner {
public:
    explicit OtherOwner(const QByteArray& text) {
        // -quiet keeps xclip in the foreground, so it can be stopped by its id.
        xclip_.start("xclip", {"-quiet", "-selection", "clipboard", "-i"});
        xclip_.waitForStarted();
        xclip_.write(text);
        xclip_.closeWriteChannel();
    }
    ~OtherOwner() {
        if (xclip_.state() != QProcess::NotRunning) {
            xclip_.kill();
            xclip_.waitForFinished();
        }
    }
    bool hasExited(int timeoutMs) {
        QSignalSpy finished(&xclip_, &QProcess::finished);
        return xclip_.state() == QProcess::NotRunning || finished.wait(timeoutMs);
    }

private:
    QProcess xclip_;
};

// Spins the event loop until `condition` holds or 5 s have passed.
template <class Condition> bool eventually(Condition condition) {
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

void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

TEST(QtClipboardX11Test, anotherProgramSeesTheTextAndTheMarkersOfASensitiveCopy) {
    QtClipboard clipboard;
    clipboard.writeText("492 817", true);

    const auto targets = readWithXclip("TARGETS");
    ASSERT_EQ(targets.exitCode, 0);
    for (const char* type : {"org.nspasteboard.ConcealedType", "org.nspasteboard.TransientType",
                             "x-kde-passwordManagerHint", "UTF8_STRING"}) {
        EXPECT_TRUE(targets.output.contains(type))
            << type << " missing in " << targets.output.data();
    }
    EXPECT_EQ(readWithXclip("UTF8_STRING").output, "492 817");
    EXPECT_EQ(readWithXclip("x-kde-passwordManagerHint").output, "secret");
}

TEST(QtClipboardX11Test, aPlainCopyCarriesNoMarkers) {
    QtClipboard clipboard;
    clipboard.writeText("alice@example.com", false);

    const auto targets = readWithXclip("TARGETS");
    ASSERT_EQ(targets.exitCode, 0);
    EXPECT_FALSE(targets.output.contains("org.nspasteboard"));
    EXPECT_FALSE(targets.output.contains("x-kde-passwordManagerHint"));
    EXPECT_EQ(readWithXclip("UTF8_STRING").output, "alice@example.com");
}

TEST(QtClipboardX11Test, theCountMovesOncePerOwnWriteAndOnAnotherProgramsCopy) {
    QtClipboard clipboard;
    const auto start = clipboard.changeCount();
    clipboard.writeText("first", true);
    EXPECT_EQ(clipboard.changeCount(), start + 1);
    settle(); // the server's notice of our own ownership must not count
    EXPECT_EQ(clipboard.changeCount(), start + 1);

    OtherOwner other("from elsewhere");
    ASSERT_TRUE(eventually([&] { return clipboard.changeCount() > start + 1; }));
    EXPECT_EQ(clipboard.text(), "from elsewhere");
}

TEST(QtClipboardX11Test, clearEmptiesTheClipboardEvenWhenAnotherProgramOwnsIt) {
    QtClipboard clipboard;
    clipboard.writeText("492817", true);
    settle(); // late notices of earlier owners
    const auto written = clipboard.changeCount();
    OtherOwner manager("492817");
    ASSERT_TRUE(eventually([&] { return clipboard.changeCount() > written; }));

    clipboard.clear();
    EXPECT_TRUE(manager.hasExited(5000)) << "the other owner kept the selection";
    EXPECT_NE(readWithXclip("UTF8_STRING").exitCode, 0);
    EXPECT_EQ(clipboard.text(), std::nullopt);
}

TEST(QtClipboardX11Test, aWriteTakesTheClipboardBackFromAnotherProgram) {
    QtClipboard clipboard;
    clipboard.writeText("ours", true);
    OtherOwner other("theirs");
    ASSERT_TRUE(eventually([&] { return clipboard.text() == "theirs"; }));

    clipboard.writeText("ours again", true);
    EXPECT_TRUE(other.hasExited(5000)) << "the other owner kept the selection";
    EXPECT_EQ(readWithXclip("UTF8_STRING").output, "ours again");
}

} // namespace
} // namespace tovrin
