#include "e2e/RunningApp.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>

namespace tovrin::testing {
namespace {

// The program's windows carry this class; its tray icon is one of them,
// embedded in the tray host's window named "panel".
const QByteArray windowClass = QByteArrayLiteral("(\"tovrin-app-e2e\" \"Tovrin\")");
constexpr int panelWidth = 416;

} // namespace

QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return tool.readAllStandardOutput();
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

void pressKeys(const QStringList& keys) {
    for (const QString& key : keys) {
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
        // Gives the program a moment to act on one key before the next.
        QThread::msleep(60);
    }
}

RunningApp::RunningApp(const QString& dataDirectory, const QString& verdictFile) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TOVRIN_DATA_DIR"), dataDirectory);
    environment.insert(QStringLiteral("TOVRIN_E2E_VERDICT_FILE"), verdictFile);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // Qt's own allocations at exit are not ours to report; the unit tests
    // check for leaks.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(QStringLiteral(TOVRIN_E2E_APP), {});
    process_.waitForStarted();
}

RunningApp::~RunningApp() {
    if (isRunning()) {
        process_.kill();
        process_.waitForFinished();
    }
}

bool RunningApp::hasTrayIcon() const {
    const QByteArray panels =
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^panel$")});
    for (const QByteArray& panel : panels.split('\n')) {
        if (!panel.isEmpty() &&
            runTool(QStringLiteral("xwininfo"),
                    {QStringLiteral("-tree"), QStringLiteral("-id"), QString::fromLatin1(panel)})
                .contains(windowClass)) {
            return true;
        }
    }
    return false;
}

bool RunningApp::panelFocused() const {
    const QByteArray focus =
        runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed();
    if (focus.isEmpty()) {
        return false;
    }
    const QByteArray info =
        runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::fromLatin1(focus)});
    return info.contains(QByteArrayLiteral("Width: ") + QByteArray::number(panelWidth));
}

bool RunningApp::openPanelWithHotKey() {
    // The key is grabbed a moment after the icon is docked; a press before
    // that goes to whatever had the focus, so it is pressed again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        pressKeys({QStringLiteral("alt+space")});
        if (waitFor([this] { return panelFocused(); }, 2000)) {
            return true;
        }
    }
    return false;
}

bool RunningApp::terminate() {
    if (!isRunning()) {
        return false;
    }
    ::kill(static_cast<pid_t>(pid()), SIGTERM);
    if (!process_.waitForFinished(15000)) {
        return false;
    }
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

QByteArray RunningApp::errors() {
    errors_ += process_.readAllStandardError();
    return errors_;
}

} // namespace tovrin::testing
