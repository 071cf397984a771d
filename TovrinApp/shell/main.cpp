#include "shell/AppDelegate.hpp"
#include "shell/SingleInstance.hpp"

#include <QApplication>
#include <cstdio>

namespace {

// Placing the panel at the tray, seeing clicks outside it and the hot key
// need X11; under Wayland the program runs on XWayland unless the user chose
// a platform.
void preferX11UnderWayland() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsSet("DISPLAY")) {
        return;
    }
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

} // namespace

int main(int argc, char** argv) {
    preferX11UnderWayland();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Tovrin"));
    QApplication::setDesktopFileName(tovrin::SingleInstance::serviceName);

    tovrin::SingleInstance instance;
    if (instance.claim() == tovrin::SingleInstance::Claim::taken) {
        if (tovrin::SingleInstance::showRunningPanel()) {
            return 0;
        }
        std::fputs("Tovrin is already running but does not answer.\n", stderr);
        return 1;
    }

    tovrin::AppDelegate delegate(tovrin::AppDelegateParts::forDesktop());
    QObject::connect(&instance, &tovrin::SingleInstance::showPanelRequested, &delegate,
                     &tovrin::AppDelegate::showPanel);
    delegate.applicationDidFinishLaunching();
    QApplication::exec();
    return 0;
}
