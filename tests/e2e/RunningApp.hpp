#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace tovrin::testing {

// Runs `program` with `arguments` to its end (at most 20 s) and gives its
// standard output; empty when it failed.
QByteArray runTool(const QString& program, const QStringList& arguments);

// Polls `condition` every 20 ms, delivering events in between, until it holds
// or `timeoutMs` have passed.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

// Presses keys on the display as a person would ("alt+space", "Down").
void pressKeys(const QStringList& keys);
// Presses `keys` again whenever they showed no effect for a while, until
// `done` holds (at most 20 s): for keys whose effect waits on work the
// program does first, such as a reload or an unlock, and that are harmless
// to repeat.
bool pressKeysUntil(const QStringList& keys, const std::function<bool()>& done);
// Types `text` on the keyboard into whatever holds the focus.
void typeText(const QString& text);

// The test build of the program on the session's display, on its own data
// folder, stopped by its process id. The device owner's answer is read from
// `verdictFile` at each request.
class RunningApp {
public:
    // `environment` adds to the test's own (a CA to trust, say).
    RunningApp(const QString& dataDirectory, const QString& verdictFile,
               const QProcessEnvironment& environment = {});
    ~RunningApp();
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    qint64 pid() const { return process_.processId(); }
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }

    // Its icon is docked in the tray host's panel.
    bool hasTrayIcon() const;
    // Its panel window holds the keyboard focus.
    bool panelFocused() const;
    // Opens the panel with the hot key and waits for the focus.
    bool openPanelWithHotKey();

    // Opens the panel with a click on the tray icon and waits for the focus,
    // as on a first start, when the hot key is still off.
    bool openPanelFromTray();
    // Clicks the open panel at `point`, from the window's top left corner.
    bool clickInPanel(QPoint point);
    // One of its windows titled `title` holds the keyboard focus.
    bool windowFocused(const QString& title) const;

    // Opens the context menu of the open panel's first row with a right
    // click and walks it with `keys` ("Down", "Return").
    bool chooseInFirstRowMenu(const QStringList& keys);

    // SIGTERM, then waits for the end; true for a clean exit with status 0.
    bool terminate();
    // What the program wrote to stderr so far (for failure messages).
    QByteArray errors();

private:
    QProcess process_;
    QByteArray errors_;
};

} // namespace tovrin::testing
