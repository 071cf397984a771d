#include "shell/DesktopMain.hpp"

#include "shell/AppDelegate.hpp"
#include "shell/CommandLine.hpp"
#include "shell/ProductionServices.hpp"
#include "shell/SingleInstance.hpp"

#include <QApplication>
#include <cstdio>

namespace tovrin {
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

int runDesktopApplication(int argc, char** argv, const ServicesAdjustment& adjust) {
    QCoreApplication::setApplicationName(QStringLiteral("Tovrin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOVRIN_VERSION));
    if (const auto exit = CommandLine::answerBeforeDesktop(argc, argv)) {
        return CommandLine::finish(*exit);
    }
    preferX11UnderWayland();
    QApplication app(argc, argv);
    if (const auto exit = CommandLine::answer(QApplication::arguments())) {
        return CommandLine::finish(*exit);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName(SingleInstance::serviceName);

    SingleInstance instance;
    instance.beginClaim();
    AppDelegate delegate(AppDelegateParts::forDesktop([&adjust] {
        AppStoreServices services = productionAppStoreServices();
        if (adjust) {
            adjust(services);
        }
        return services;
    }));
    // The icon is drawn while the claim waits for the bus; it shows only
    // once this process knows it is the one to run.
    delegate.prepareStatusItem();
    if (instance.claim() == SingleInstance::Claim::taken) {
        if (SingleInstance::showRunningPanel()) {
            return 0;
        }
        std::fputs("Tovrin is already running but does not answer.\n", stderr);
        return 1;
    }
    QObject::connect(&instance, &SingleInstance::showPanelRequested, &delegate,
                     &AppDelegate::showPanel);
    delegate.applicationDidFinishLaunching();
    QApplication::exec();
    return 0;
}

} // namespace tovrin
