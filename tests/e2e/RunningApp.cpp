#include "e2e/RunningApp.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QSize>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <optional>

namespace tovrin::testing {
namespace {

// The program's windows carry this class; its tray icon is one of them,
// embedded in the tray host's window named "panel".
const QByteArray windowClass = QByteArrayLiteral("(\"tovrin-app-e2e\" \"Tovrin\")");
// Xvfb runs no compositing manager: the panel window is its card alone.
constexpr int panelWidth = 368;
// The first row's middle, from the panel window's top left corner: below
// the header and the tab bar.
constexpr QPoint firstRowInPanel{panelWidth / 2, 119};

// How long a wait for something that should happen may take on a loaded
// machine; each ends as soon as it does.
constexpr int patienceMs = 20000;

// The window's place on the screen, when it is the panel.
std::optional<QRect> panelGeometry(const QByteArray& window) {
    if (window.isEmpty()) {
        return std::nullopt;
    }
    QRect geometry;
    const QByteArray info =
        runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::fromLatin1(window)});
    for (const QByteArray& line : info.split('\n')) {
        const QByteArray field = line.trimmed();
        const auto value = [&](const char* name) {
            return field.startsWith(name) ? field.mid(int(qstrlen(name))).trimmed().toInt() : -1;
        };
        if (int x = value("Absolute upper-left X:"); x >= 0) {
            geometry.moveLeft(x);
        } else if (int y = value("Absolute upper-left Y:"); y >= 0) {
            geometry.moveTop(y);
        } else if (int width = value("Width:"); width >= 0) {
            geometry.setWidth(width);
        } else if (int height = value("Height:"); height >= 0) {
            geometry.setHeight(height);
        }
    }
    if (geometry.width() != panelWidth) {
        return std::nullopt;
    }
    return geometry;
}

std::optional<QRect> focusedPanelGeometry() {
    return panelGeometry(
        runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed());
}

// The panel is mapped, whether or not it holds the focus yet.
bool panelMapped() {
    const QByteArray windows = runTool(QStringLiteral("xdotool"),
                                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("^Tovrin$")});
    for (const QByteArray& window : windows.split('\n')) {
        if (panelGeometry(window.trimmed())) {
            return true;
        }
    }
    return false;
}

// The window id and size of the program's icon, docked in the tray host.
struct TrayIcon {
    QString window;
    QSize size;
};

std::optional<TrayIcon> trayIcon() {
    const QByteArray panels =
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^panel$")});
    for (const QByteArray& panel : panels.split('\n')) {
        if (panel.isEmpty()) {
            continue;
        }
        const QByteArray tree =
            runTool(QStringLiteral("xwininfo"),
                    {QStringLiteral("-tree"), QStringLiteral("-id"), QString::fromLatin1(panel)});
        // A child's line: `0x400006 "Tovrin": ("tovrin-app-e2e" "Tovrin")  22x22+0+0  +1257+1`.
        for (const QByteArray& line : tree.split('\n')) {
            if (!line.contains(windowClass)) {
                continue;
            }
            const QList<QByteArray> words = line.simplified().split(' ');
            const QByteArray size = line.mid(line.indexOf(windowClass) + windowClass.size())
                                        .simplified()
                                        .split('+')
                                        .front();
            const QList<QByteArray> sides = size.split('x');
            if (sides.size() == 2) {
                return TrayIcon{QString::fromLatin1(words.front()),
                                QSize(sides[0].toInt(), sides[1].toInt())};
            }
        }
    }
    return std::nullopt;
}

// Does `action` until `done` holds, for at most `patienceMs`. The wait after
// each try doubles: a slow answer to one try is not cut short by the next
// for long, while a try that was lost is soon made again.
bool repeatUntil(const std::function<void()>& action, const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    for (int waitMs = 1000; timer.elapsed() < patienceMs; waitMs *= 2) {
        action();
        const int left = patienceMs - static_cast<int>(timer.elapsed());
        if (waitFor(done, std::clamp(waitMs, 0, std::max(left, 0)))) {
            return true;
        }
    }
    return false;
}

void clickAt(QPoint point, const char* button) {
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
             QStringLiteral("click"), QString::fromLatin1(button)});
}

} // namespace

QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(patienceMs) || tool.exitStatus() != QProcess::NormalExit ||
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

bool pressKeysUntil(const QStringList& keys, const std::function<bool()>& done) {
    return repeatUntil([&] { pressKeys(keys); }, done);
}

void typeText(const QString& text) {
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    QThread::msleep(60);
}

RunningApp::RunningApp(const QString& dataDirectory, const QString& verdictFile,
                       const QProcessEnvironment& extra) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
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
    return trayIcon().has_value();
}

bool RunningApp::panelFocused() const {
    return focusedPanelGeometry().has_value();
}

bool RunningApp::chooseInFirstRowMenu(const QStringList& keys) {
    const auto panel = focusedPanelGeometry();
    if (!panel) {
        return false;
    }
    // The row opens its menu while it handles the click, before it reads
    // the keys that follow; they reach the menu whether it holds the
    // keyboard yet or the panel still does.
    clickAt(panel->topLeft() + firstRowInPanel, "3");
    pressKeys(keys);
    return true;
}

bool RunningApp::openPanelWithHotKey() {
    // The key is grabbed a moment after the icon is docked; a press before
    // that goes to whatever had the focus, so it is pressed again while no
    // panel comes up. A panel that came up gets all the time it needs for
    // the focus: another press would close it.
    return repeatUntil([] { pressKeys({QStringLiteral("alt+space")}); },
                       [] { return panelMapped(); }) &&
           waitFor([this] { return panelFocused(); });
}

bool RunningApp::openPanelFromTray() {
    const auto icon = trayIcon();
    if (!icon) {
        return false;
    }
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), icon->window,
             QString::number(icon->size.width() / 2), QString::number(icon->size.height() / 2),
             QStringLiteral("click"), QStringLiteral("1")});
    return waitFor([this] { return panelFocused(); });
}

bool RunningApp::clickInPanel(QPoint point) {
    const auto panel = focusedPanelGeometry();
    if (!panel) {
        return false;
    }
    clickAt(panel->topLeft() + point, "1");
    return true;
}

bool RunningApp::windowFocused(const QString& title) const {
    const QByteArray focus = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"),
                                                                 QStringLiteral("getwindowname")});
    return QString::fromUtf8(focus.trimmed()) == title;
}

bool RunningApp::terminate() {
    if (!isRunning()) {
        return false;
    }
    ::kill(static_cast<pid_t>(pid()), SIGTERM);
    if (!process_.waitForFinished(patienceMs)) {
        return false;
    }
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

QByteArray RunningApp::errors() {
    errors_ += process_.readAllStandardError();
    return errors_;
}

} // namespace tovrin::testing
