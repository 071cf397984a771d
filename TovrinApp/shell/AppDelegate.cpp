#include "shell/AppDelegate.hpp"

#include "DesignSystem/Motion.hpp"
#include "DesignSystem/TovrinBrandIcon.hpp"
#include "platform/DesktopServices.hpp"
#include "platform/PowerOffNotifier.hpp"
#include "platform/ReducedMotion.hpp"
#include "shell/FloatingOtpPanel.hpp"
#include "shell/GlobalHotKeyService.hpp"
#include "shell/PanelGeometry.hpp"
#include "shell/PermissionDragHelper/PermissionDragHelperController.hpp"
#include "shell/ProductionServices.hpp"
#include "shell/ScreenRecordingRelaunchGuard.hpp"
#include "shell/ShellContent.hpp"
#include "shell/ShellQrScanService.hpp"
#include "shell/StatusMenu.hpp"
#include "shell/TerminationSignal.hpp"
#include "state/AppStore.hpp"
#include "state/KeyPress.hpp"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace tovrin {
namespace {

constexpr QSize settingsWindowSize{740, 540};
constexpr int prewarmDelayMs = 150;
constexpr int resumeHelperDelayMs = 300;
// Room around the tray icon that still counts as the icon.
constexpr int statusButtonSlop = 4;
// Where the tray gives no icon position, a click on the icon reaches us only
// after the press has already dismissed the panel as an outside click; a
// click this soon after a dismissal was meant to close the panel.
constexpr double reopenGuardSeconds = 0.3;

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool prefersDarkScheme() {
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

AppDelegateParts AppDelegateParts::forDesktop() {
    return forDesktop([] { return productionAppStoreServices(); });
}

AppDelegateParts AppDelegateParts::forDesktop(std::function<AppStoreServices()> makeServices) {
    AppDelegateParts parts;
    parts.makeStore = [makeServices = std::move(makeServices)] {
        AppStoreServices services = makeServices();
        services.qrScanner = std::make_shared<ShellQrScanService>();
        // The helper lives for the whole process.
        services.screenRecordingHelper = std::shared_ptr<ScreenRecordingHelperPresenter>(
            &PermissionDragHelperController::shared(), [](ScreenRecordingHelperPresenter*) {});
        return std::make_unique<AppStore>(std::move(services));
    };
    parts.relaunchGuard.atLaunch = [] {
        ScreenRecordingRelaunchGuard::removeCleanQuitMarker(::getpid());
    };
    parts.relaunchGuard.atPowerOff = [] {
        ScreenRecordingRelaunchGuard::shared().markSystemPoweringOff();
    };
    parts.relaunchGuard.atExplicitQuit = [] {
        ScreenRecordingRelaunchGuard::shared().markExplicitUserQuit();
    };
    parts.relaunchGuard.atTermination = [] {
        ScreenRecordingRelaunchGuard::shared().handleTermination(
            PermissionDragHelperController::shared().isVisible());
    };
    parts.relaunchGuard.consumeFreshResumeMarker = [] {
        return ScreenRecordingRelaunchGuard::consumeResumeMarker(
            systemNow(), std::nullopt, ::getuid(),
            ScreenRecordingRelaunchGuard::resumeMarkerMaxAge);
    };
    parts.hotKey = makeDesktopGlobalHotKey();
    parts.makeClicks = makeDesktopGlobalClickMonitor;
    parts.makeCompositor = makeDesktopCompositorWatch;
    parts.exitProcess = [](int status) { std::_Exit(status); };
    return parts;
}

AppDelegate::AppDelegate(AppDelegateParts parts, QObject* parent)
    : QObject(parent), makeStore_(std::move(parts.makeStore)),
      hotKeyService_(std::make_unique<GlobalHotKeyService>(std::move(parts.hotKey))),
      makeClicks_(std::move(parts.makeClicks)), makeCompositor_(std::move(parts.makeCompositor)),
      relaunchGuard_(std::move(parts.relaunchGuard)), exitProcess_(std::move(parts.exitProcess)) {
    connect(hotKeyService_.get(), &GlobalHotKeyService::grabChanged, this,
            &AppDelegate::reportHotKey);
}

AppDelegate::~AppDelegate() {
    qApp->removeEventFilter(this);
    if (!store_) {
        return;
    }
    store_->onMenuBarFlashChanged = {};
    store_->onHotkeySettingChanged = {};
    store_->onRequestOpenSettings = {};
    store_->onExplicitQuit = {};
    store_->onRequestDismissPanel = {};
    store_->onRequestSuppressAutoDismiss = {};
}

double AppDelegate::nowSeconds() {
    return std::chrono::duration<double>(store().services().clock->sinceBoot()).count();
}

AppStore& AppDelegate::ensureStore() {
    if (!store_) {
        store_ = std::exchange(makeStore_, {})();
        wireStoreCallbacks();
    }
    return *store_;
}

void AppDelegate::applicationDidFinishLaunching() {
    if (relaunchGuard_.atLaunch) {
        relaunchGuard_.atLaunch();
    }
    installTerminationHandlers();
    // The tray icon goes up before anything else is built: its dock request
    // leaves with the event loop's first turn, and the store (reading and
    // decrypting the vault), the panel's widgets (the font database, every
    // row's text), the desktop watchers on the bus and the hot key's grab
    // would hold it back. They follow right after that turn, with the icon's
    // menu (in the vault's language); an open before it builds them at once.
    installStatusItem();
    QTimer::singleShot(0, this, [this] { finishLaunching(); });
    QTimer::singleShot(prewarmDelayMs, this, [this] { ensurePanel().prewarm(); });
    if (relaunchGuard_.consumeFreshResumeMarker && relaunchGuard_.consumeFreshResumeMarker()) {
        QTimer::singleShot(resumeHelperDelayMs, this, [this] {
            const auto& scanner = store().services().qrScanner;
            if (scanner && !scanner->hasScreenCapturePermission()) {
                store().showScreenRecordingHelper(false);
            }
        });
    }
}

void AppDelegate::finishLaunching() {
    ensureStore();
    ensureStatusMenu();
    // Every animation of the panel and the settings follows the desktop's
    // switch; with it on they show their end at once.
    auto* reducedMotion = new ReducedMotion(this);
    Motion::setReduced(reducedMotion->preferred());
    connect(reducedMotion, &ReducedMotion::preferredChanged, this,
            [](bool preferred) { Motion::setReduced(preferred); });
    watchPowerOff();
    applyHotKeySetting(store().vault().settings.globalHotkeyEnabled);
    updateAppIcon();
    // A change of the desktop's colours swaps the icons.
    qApp->installEventFilter(this);
    ensurePanel();
}

void AppDelegate::applicationWillTerminate() {
    if (terminated_) {
        return;
    }
    terminated_ = true;
    // Ended before the store was made: nothing was loaded, nothing is pending.
    if (store_) {
        store_->flushPendingSave();
    }
    hotKeyService_->unregisterHotKey();
    if (relaunchGuard_.atTermination) {
        relaunchGuard_.atTermination();
    }
}

void AppDelegate::terminateOnSignal() {
    applicationWillTerminate();
    exitProcess_(0);
}

void AppDelegate::watchPowerOff() {
    powerOffObserver_ = new PowerOffNotifier(this);
    connect(powerOffObserver_, &PowerOffNotifier::poweringOff, this, [this] {
        if (relaunchGuard_.atPowerOff) {
            relaunchGuard_.atPowerOff();
        }
        // The signal that ends us may come late or not at all before the
        // machine goes down: what is not on disk is written now.
        store().flushPendingSave();
    });
}

void AppDelegate::installTerminationHandlers() {
    // A session manager that ends the session asks for the data first; the
    // display may be gone before any signal reaches us.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        if (store_) {
            store_->flushPendingSave();
        }
    });
    sigtermSource_ = new TerminationSignal(this);
    connect(sigtermSource_, &TerminationSignal::received, this, &AppDelegate::terminateOnSignal);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
}

void AppDelegate::prepareStatusItem() {
    if (statusItem_) {
        return;
    }
    // The image first: the tray object asks the bus whether the desktop has
    // a StatusNotifier host, and may have to wait for the connection.
    const QIcon icon = TovrinBrandIcon::menuBarIcon(prefersDarkScheme(), isStatusHighlighted_);
    statusItem_ = new QSystemTrayIcon(this);
    statusItem_->setObjectName(QStringLiteral("statusItem"));
    statusItem_->setIcon(icon);
    statusItem_->setToolTip(QStringLiteral("Tovrin"));
    connect(statusItem_, &QSystemTrayIcon::activated, this, &AppDelegate::statusItemActivated);
}

void AppDelegate::installStatusItem() {
    prepareStatusItem();
    statusItem_->show();
    // The dock request leaves now, not after the first turn's work.
    sendPendingDisplayRequests();
}

StatusMenu& AppDelegate::ensureStatusMenu() {
    if (statusMenu_) {
        return *statusMenu_;
    }
    statusMenu_ = std::make_unique<StatusMenu>();
    statusMenu_->retranslate(store().l10n());
    connect(statusMenu_.get(), &QMenu::aboutToShow, this,
            [this] { statusMenu_->retranslate(store().l10n()); });
    connect(statusMenu_->openAction(), &QAction::triggered, this, &AppDelegate::togglePanel);
    connect(statusMenu_->scanAction(), &QAction::triggered, this,
            [this] { store().scanScreenQR(); });
    connect(statusMenu_->syncAction(), &QAction::triggered, this,
            [this] { store().syncMail(true, false); });
    connect(statusMenu_->settingsAction(), &QAction::triggered, this, &AppDelegate::openSettings);
    connect(statusMenu_->quitAction(), &QAction::triggered, this, [this] { store().quit(); });
    statusItem_->setContextMenu(statusMenu_.get());
    return *statusMenu_;
}

void AppDelegate::statusItemActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Context) {
        // The menu shows by itself.
        return;
    }
    // A second press soon after the first comes as a double click alone (the
    // first came as a trigger): it is the click that closes the panel again.
    if (reason == QSystemTrayIcon::Trigger &&
        QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
        ensureStatusMenu().popup(QCursor::pos());
        return;
    }
    const bool trayTellsPlace = !statusItem_->geometry().isEmpty();
    if (!trayTellsPlace) {
        lastPointerAnchor_ = QRect(QCursor::pos(), QSize(1, 1));
        if (!isPanelShown() && lastDismissAt_ >= 0 &&
            nowSeconds() - lastDismissAt_ < reopenGuardSeconds) {
            return;
        }
    }
    togglePanel();
}

// Each reading of the icon's place asks the X server for it.
std::optional<QRect> AppDelegate::statusButtonScreenRect() const {
    if (statusItem_ != nullptr) {
        const QRect icon = statusItem_->geometry();
        if (!icon.isEmpty()) {
            return icon;
        }
    }
    return lastPointerAnchor_;
}

FloatingOtpPanel& AppDelegate::ensurePanel() {
    if (!panel_) {
        installPanel();
    }
    return *panel_;
}

bool AppDelegate::isPanelShown() const {
    return panel_ && panel_->isActivelyShown();
}

void AppDelegate::dismissPanel() {
    if (panel_) {
        panel_->dismiss();
    }
}

void AppDelegate::installPanel() {
    auto* content = makePanelContent(store(), nullptr);
    content->resize(PanelGeometry::windowSize(panelCardSize));
    panel_ = std::make_unique<FloatingOtpPanel>(
        content, panelCardSize, makeClicks_ ? makeClicks_() : nullptr,
        [this] { return nowSeconds(); }, makeCompositor_ ? makeCompositor_() : nullptr);
    panel_->setWindowTitle(QStringLiteral("Tovrin"));
    addMainMenuShortcuts(*panel_);
    panel_->shouldIgnoreOutsideClick = [this](QPoint point) {
        if (statusItem_ == nullptr) {
            return false;
        }
        const QRect icon = statusItem_->geometry();
        const QMargins slop(statusButtonSlop, statusButtonSlop, statusButtonSlop, statusButtonSlop);
        return !icon.isEmpty() && icon.marginsAdded(slop).contains(point);
    };
    panel_->onKeyDown = [this](QKeyEvent& event) {
        return store().handleKeyDown(
            KeyPress::fromQt(event.key(), event.modifiers(), event.text()));
    };
    panel_->onEscapePressed = [this] { store().handleEscape(); };
    panel_->onDismiss = [this] {
        lastDismissAt_ = nowSeconds();
        store().setPanelVisible(false);
        store().setActiveModal(ActiveModal());
        setStatusHighlighted(false);
    };
}

void AppDelegate::togglePanel() {
    if (isPanelShown()) {
        panel_->dismiss();
        return;
    }
    openPanel();
}

void AppDelegate::showPanel() {
    if (!isPanelShown()) {
        openPanel();
    }
}

void AppDelegate::openPanel() {
    store().reloadIfChangedOnDisk();
    store().setPanelVisible(true);
    store().setSelectedIndex(0);
    store().setPanelOpenNonce(store().panelOpenNonce() + 1);
    ensurePanel().show(statusButtonScreenRect(), panelCardSize);
    // Once the panel has settled: a rule may have closed it again at once.
    QTimer::singleShot(0, this, [this] {
        if (panel_->isActivelyShown()) {
            setStatusHighlighted(true);
        }
    });
}

void AppDelegate::setStatusHighlighted(bool highlighted) {
    if (highlighted == isStatusHighlighted_) {
        return;
    }
    isStatusHighlighted_ = highlighted;
    updateAppIcon();
}

void AppDelegate::wireStoreCallbacks() {
    store().onMenuBarFlashChanged = [this](const std::optional<std::string>& text) {
        showMenuBarFlash(text);
    };
    store().onHotkeySettingChanged = [this](bool enabled) { applyHotKeySetting(enabled); };
    store().onRequestOpenSettings = [this] {
        dismissPanel();
        openSettings();
    };
    store().onRequestDismissPanel = [this] { dismissPanel(); };
    store().onRequestSuppressAutoDismiss = [this](bool flag) {
        ensurePanel().setSuppressAutoDismiss(flag);
    };
    store().onExplicitQuit = [this] {
        if (relaunchGuard_.atExplicitQuit) {
            relaunchGuard_.atExplicitQuit();
        }
    };
}

// The tray has no room for text beside its icon; the newest code goes into
// the icon's tooltip.
void AppDelegate::showMenuBarFlash(const std::optional<std::string>& text) {
    QString tooltip = QStringLiteral("Tovrin");
    if (text && !text->empty()) {
        tooltip += QStringLiteral(" · ") + QString::fromStdString(*text);
    }
    statusItem_->setToolTip(tooltip);
}

void AppDelegate::applyHotKeySetting(bool enabled) {
    if (!enabled) {
        hotKeyService_->unregisterHotKey();
        store().setHotKeyState(std::nullopt);
        return;
    }
    reportHotKey(hotKeyService_->registerHotKey([this] { togglePanel(); }));
}

// The settings row shows every state; a toast tells of a grab that failed.
void AppDelegate::reportHotKey(const HotKeyGrab& grab) {
    store().setHotKeyState(grab);
    const L10n l10n = store().l10n();
    switch (grab.outcome) {
    case HotKeyGrab::Outcome::grabbed:
    case HotKeyGrab::Outcome::pending:
        return;
    case HotKeyGrab::Outcome::taken:
        store().showToast(l10n.pick("快捷键 Alt+Space 已被其他程序占用",
                                    "Alt+Space is already taken by another program"),
                          ToastKind::failure);
        return;
    case HotKeyGrab::Outcome::refused:
        store().showToast(
            l10n.pick("桌面拒绝了全局快捷键", "The desktop refused the global shortcut"),
            ToastKind::failure);
        return;
    case HotKeyGrab::Outcome::unavailable:
        store().showToast(
            l10n.pick("此桌面不支持全局快捷键", "This desktop offers no global hot key"),
            ToastKind::info);
        return;
    }
}

void AppDelegate::openSettings() {
    if (!settingsWindow_) {
        settingsWindow_ = std::make_unique<QWidget>(nullptr, Qt::Window);
        settingsWindow_->setObjectName(QStringLiteral("settingsWindow"));
        // Titled once: a later change of language keeps the first title.
        settingsWindow_->setWindowTitle(QStringLiteral("Tovrin ") + qt(store().l10n().settings()));
        auto* layout = new QVBoxLayout(settingsWindow_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(makeSettingsContent(store(), settingsWindow_.get()));
        settingsWindow_->resize(settingsWindowSize);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), settingsWindowSize);
            frame.moveCenter(screen->availableGeometry().center());
            settingsWindow_->move(frame.topLeft());
        }
        addMainMenuShortcuts(*settingsWindow_);
    }
    settingsWindow_->show();
    settingsWindow_->raise();
    settingsWindow_->activateWindow();
}

// The keys of the main menu: Quit and Close. Text fields bring the Edit keys
// (undo, redo, cut, copy, paste, select all) themselves.
void AppDelegate::addMainMenuShortcuts(QWidget& window) {
    auto* quit = new QAction(QStringLiteral("Quit Tovrin"), &window);
    quit->setObjectName(QStringLiteral("mainMenuQuit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [this] { store().quit(); });
    window.addAction(quit);
    if (&window == panel_.get()) {
        // The panel's Ctrl+W is the store's keyboard command.
        return;
    }
    auto* close = new QAction(QStringLiteral("Close"), &window);
    close->setObjectName(QStringLiteral("mainMenuClose"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, &window, &QWidget::close);
    window.addAction(close);
}

void AppDelegate::updateAppIcon() {
    // Setting the window icon sends it to every window again; the panel's
    // opening and closing change only the tray's.
    const QIcon icon = TovrinBrandIcon::applicationIcon(prefersDarkScheme());
    if (!icon.isNull() && icon.cacheKey() != QApplication::windowIcon().cacheKey()) {
        QApplication::setWindowIcon(icon);
    }
    if (statusItem_ != nullptr) {
        statusItem_->setIcon(
            TovrinBrandIcon::menuBarIcon(prefersDarkScheme(), isStatusHighlighted_));
    }
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        QTimer::singleShot(0, this, &AppDelegate::updateAppIcon);
    }
    return false;
}

} // namespace tovrin
