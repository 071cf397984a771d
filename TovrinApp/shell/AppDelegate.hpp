#pragma once

#include "platform/CompositorWatch.hpp"
#include "platform/GlobalClickMonitor.hpp"
#include "platform/GlobalHotKey.hpp"
#include "shell/RelaunchGuardHooks.hpp"
#include "state/AppStore.hpp"

#include <QObject>
#include <QRect>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tovrin {

class FloatingOtpPanel;
class GlobalHotKeyService;
class PowerOffNotifier;
class StatusMenu;
class TerminationSignal;

// What the delegate is made of; production takes the desktop's, tests their own.
struct AppDelegateParts {
    // Makes the store, which loads and decrypts the vault: called right after
    // the tray icon's dock request has gone out, or at once when something
    // needs the store sooner.
    std::function<std::unique_ptr<AppStore>()> makeStore;
    std::unique_ptr<GlobalHotKey> hotKey;
    // The panel's click watching and whether the display composites, made
    // with the panel: setting them up asks the X server questions that the
    // tray icon need not wait for. Without a compositor watch the display
    // always composites.
    std::function<std::unique_ptr<GlobalClickMonitor>()> makeClicks;
    std::function<std::unique_ptr<CompositorWatch>()> makeCompositor;
    RelaunchGuardHooks relaunchGuard;
    // How SIGTERM ends the process once the save is written: at once, with
    // no further teardown.
    std::function<void(int status)> exitProcess;

    // The store on the data folder, the hot key and click watching of this
    // desktop, `std::_Exit`.
    static AppDelegateParts forDesktop();
    // The same with the store on the services that `makeServices` gives when
    // the store is made.
    static AppDelegateParts forDesktop(std::function<AppStoreServices()> makeServices);
};

// The process shell: owns the store and the hot key for the life of the
// process, puts the tray icon with its menu up, carries the floating panel
// and the settings window, and makes every way of ending the process write
// the pending save first.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(AppDelegateParts parts, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Everything that needs the event loop's application: tray, store,
    // panel, callbacks, hot key, stop paths, pre-warm. The tray icon and the
    // stop paths are there on return; the store (with the vault), the icon's
    // menu, the desktop watchers, the hot key's grab, the application icon
    // and the panel come on the event loop's first turn.
    void applicationDidFinishLaunching();
    // Builds the tray icon without showing it, so that its drawing can go on
    // while the single-instance check waits for the bus; a start that finds
    // another instance drops it unseen. Launching shows it.
    void prepareStatusItem();
    // The event loop is about to end (quit, or the session ends).
    void applicationWillTerminate();

    void togglePanel();
    // Opens the panel unless it is shown (a second start of the program).
    void showPanel();
    void openSettings();

    // The tray icon's place on the screen; where the tray does not tell it,
    // the pointer's place at the last click on it; nothing before that.
    std::optional<QRect> statusButtonScreenRect() const;

    // Made on the first event-loop turn after launch; asked for earlier, at
    // once.
    AppStore& store() { return ensureStore(); }
    // Built on the first event-loop turn after launch; asked for earlier, at
    // once.
    FloatingOtpPanel* panel() { return &ensurePanel(); }
    QSystemTrayIcon* statusItem() const { return statusItem_; }
    // The tray icon shows its highlighted variant while the panel is open.
    bool isStatusItemHighlighted() const { return isStatusHighlighted_; }
    // Made on the first event-loop turn after launch; none before.
    StatusMenu* statusMenu() const { return statusMenu_.get(); }
    QWidget* settingsWindow() const { return settingsWindow_.get(); }
    GlobalHotKeyService& hotKeyService() { return *hotKeyService_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installStatusItem();
    StatusMenu& ensureStatusMenu();
    AppStore& ensureStore();
    void installPanel();
    FloatingOtpPanel& ensurePanel();
    bool isPanelShown() const;
    void dismissPanel();
    void finishLaunching();
    void installTerminationHandlers();
    void watchPowerOff();
    void wireStoreCallbacks();
    void applyHotKeySetting(bool enabled);
    void reportHotKey(const HotKeyGrab& grab);
    void updateAppIcon();
    void setStatusHighlighted(bool highlighted);
    void openPanel();
    void statusItemActivated(QSystemTrayIcon::ActivationReason reason);
    void showMenuBarFlash(const std::optional<std::string>& text);
    void addMainMenuShortcuts(QWidget& window);
    void terminateOnSignal();
    double nowSeconds();

    std::function<std::unique_ptr<AppStore>()> makeStore_;
    std::unique_ptr<AppStore> store_;
    std::unique_ptr<GlobalHotKeyService> hotKeyService_;
    std::function<std::unique_ptr<GlobalClickMonitor>()> makeClicks_;
    std::function<std::unique_ptr<CompositorWatch>()> makeCompositor_;
    RelaunchGuardHooks relaunchGuard_;
    std::function<void(int)> exitProcess_;

    QSystemTrayIcon* statusItem_ = nullptr;
    std::unique_ptr<StatusMenu> statusMenu_;
    std::unique_ptr<FloatingOtpPanel> panel_;
    std::unique_ptr<QWidget> settingsWindow_;
    PowerOffNotifier* powerOffObserver_ = nullptr;
    TerminationSignal* sigtermSource_ = nullptr;

    std::optional<QRect> lastPointerAnchor_;
    double lastDismissAt_ = -1;
    bool terminated_ = false;
    bool isStatusHighlighted_ = false;
};

} // namespace tovrin
