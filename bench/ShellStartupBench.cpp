// Start-up of the shell, on an X display with a tray host:
//   tests/support/app/under-x11.sh env TOVRIN_TRAY=1 build/bench/bench/bench_ShellStartup
// (scripts/bench.sh runs it so when it is given the name ShellStartup).
//
// - StartToTrayIcon: from starting the real program until the tray host has
//   its icon mapped.
// - ClickToFirstPanelFrame: from the tray click's handler until the panel's
//   first frame is painted and handed to the window system, after the
//   pre-warm (as in the program) and, for comparison, without it.
// - IdleMemory: the program's resident memory, idle, after its panel was
//   shown once.
#include "ScratchDirectory.hpp"
#include "platform/DesktopServices.hpp"
#include "shell/AppDelegate.hpp"
#include "shell/FloatingOtpPanel.hpp"
#include "shell/ProductionServices.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The X display, seen as another client would.
class Display {
public:
    Display() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) {
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        }
    }
    ~Display() { xcb_disconnect(connection_); }

    bool usable() const { return root_ != XCB_NONE; }

    std::vector<xcb_window_t> children(xcb_window_t window) const {
        std::vector<xcb_window_t> result;
        auto* reply =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        if (reply != nullptr) {
            const xcb_window_t* list = xcb_query_tree_children(reply);
            result.assign(list, list + xcb_query_tree_children_length(reply));
            std::free(reply);
        }
        return result;
    }

    std::string property(xcb_window_t window, xcb_atom_t atom) const {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atom, XCB_ATOM_STRING, 0, 256),
            nullptr);
        std::string value;
        if (reply != nullptr) {
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         std::size_t(xcb_get_property_value_length(reply)));
            std::free(reply);
        }
        return value;
    }

    bool viewable(xcb_window_t window) const {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool result = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return result;
    }

    // The tray host's panel window (trayer names it "panel").
    std::optional<xcb_window_t> trayPanel() const {
        for (const xcb_window_t window : children(root_)) {
            if (property(window, XCB_ATOM_WM_NAME) == "panel") {
                return window;
            }
        }
        return std::nullopt;
    }

    // Our icon, docked and mapped somewhere inside the tray host.
    bool trayIconShown(xcb_window_t panel) const {
        for (const xcb_window_t socket : children(panel)) {
            for (const xcb_window_t icon : children(socket)) {
                if (property(icon, XCB_ATOM_WM_CLASS).starts_with("tovrin-app") && viewable(icon)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
};

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The tray host may still be starting when the benchmark does.
std::optional<xcb_window_t> trayPanelOf(const Display& display) {
    std::optional<xcb_window_t> panel;
    if (display.usable()) {
        waitFor([&] { return (panel = display.trayPanel()).has_value(); }, std::chrono::seconds(5));
    }
    return panel;
}

pid_t startProgram(const std::filesystem::path& dataDirectory) {
    setenv("TOVRIN_DATA_DIR", dataDirectory.c_str(), 1);
    char* argv[] = {const_cast<char*>(TOVRIN_APP_PATH), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, TOVRIN_APP_PATH, nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    return pid;
}

void stopProgram(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

void StartToTrayIcon(benchmark::State& state) {
    Display display;
    const auto panel = trayPanelOf(display);
    if (!panel) {
        state.SkipWithError("needs an X display with trayer (see the top of the file)");
        return;
    }
    for (auto _ : state) {
        tovrin::bench::ScratchDirectory data;
        const auto start = Clock::now();
        const pid_t pid = startProgram(data.path());
        const bool shown =
            waitFor([&] { return display.trayIconShown(*panel); }, std::chrono::seconds(10));
        const auto elapsed = Clock::now() - start;
        stopProgram(pid);
        if (!shown) {
            state.SkipWithError("the tray icon never appeared");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        // The next program must not find this one's bus name or tray slot.
        waitFor([&] { return !display.trayIconShown(*panel); }, std::chrono::seconds(5));
    }
}
BENCHMARK(StartToTrayIcon)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

long residentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

void IdleMemory(benchmark::State& state) {
    Display display;
    const auto panel = trayPanelOf(display);
    if (!panel) {
        state.SkipWithError("needs an X display with trayer (see the top of the file)");
        return;
    }
    for (auto _ : state) {
        tovrin::bench::ScratchDirectory data;
        const pid_t pid = startProgram(data.path());
        waitFor([&] { return display.trayIconShown(*panel); }, std::chrono::seconds(10));
        // A second start asks the running program to show its panel.
        const pid_t second = startProgram(data.path());
        int status = 0;
        waitpid(second, &status, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (std::system("xdotool key Escape") != 0) {
            state.SkipWithError("xdotool could not close the panel");
            stopProgram(pid);
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        state.counters["RSS_MiB"] = double(residentKib(pid)) / 1024;
        stopProgram(pid);
    }
}
BENCHMARK(IdleMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

std::unique_ptr<tovrin::AppDelegate> makeDelegate(const std::filesystem::path& data) {
    tovrin::AppDelegateParts parts;
    parts.makeStore = [data] {
        return std::make_unique<tovrin::AppStore>(tovrin::productionAppStoreServices(data));
    };
    parts.hotKey = tovrin::makeDesktopGlobalHotKey();
    parts.makeClicks = tovrin::makeDesktopGlobalClickMonitor;
    parts.makeCompositor = tovrin::makeDesktopCompositorWatch;
    parts.exitProcess = [](int status) { std::_Exit(status); };
    auto delegate = std::make_unique<tovrin::AppDelegate>(std::move(parts));
    delegate->applicationDidFinishLaunching();
    return delegate;
}

// The tray click's handler up to a painted frame that the window system has.
void ClickToFirstPanelFrame(benchmark::State& state) {
    const bool prewarm = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        tovrin::bench::ScratchDirectory data;
        auto delegate = makeDelegate(data.path());
        // The program pre-warms 0.15 s after launch; without it, the panel
        // is shown before that.
        if (prewarm) {
            QEventLoop loop;
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            QCoreApplication::processEvents();
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        delegate->togglePanel();
        delegate->panel()->repaint();
        QGuiApplication::sync();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        delegate->panel()->dismiss();
        delegate.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(ClickToFirstPanelFrame)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("prewarmed")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
