// The store's construction, its published state and its lifecycle: codes,
// the panel's tick, toasts and quitting.
#include "state/AppStore.hpp"

#include "core/vault/VaultRepository.hpp"
#include "state/AppStoreInternals.hpp"

#include <QCoreApplication>

namespace tovrin {

AppStore::AppStore(AppStoreServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)),
      clipboard_(services_.clipboard, services_.scheduler, services_.clock, clipboardHooks()),
      revealGate_(services_.authenticator, services_.clock, services_.scheduler, revealGateHooks()),
      persistence_(services_.storage, services_.scheduler, persistenceHost()),
      mailDesk_({services_.mailSync, services_.clock, services_.scheduler, services_.notifier,
                 services_.urlOpener},
                mailDeskHost()),
      webDavAutoSync_({services_.webDavSync, services_.scheduler}, webDavAutoSyncHost()) {
    vault_.updatedAt = now();
    // Connection tests and authentication may overlap.
    pool_.setMaxThreadCount(4);

    // The lock below must come from the vault on disk before any window can
    // show its contents.
    persistence_.loadAtStart();
    connect(&revealGate_, &RevealGate::isLockedChanged, this, &AppStore::isLockedChanged);
    // The panel's 1 s tick also catches a reveal whose time ran out while the
    // machine slept.
    connect(&ticker_, &TotpTicker::totpCodesChanged, &revealGate_, &RevealGate::hideExpired);
    if (vault_.settings.requireTouchID) {
        revealGate_.lock();
    }
    refreshCodes();
    backgroundPollTimer_ =
        services_.scheduler->every(backgroundPollInterval, [this] { backgroundPoll(); });
}

AppStore::~AppStore() {
    totpTickTimer_.reset();
    backgroundPollTimer_.reset();
    toastClearTimer_.reset();
    // Jobs still running post their completions to this object; they must
    // finish before it goes, and their queued completions go with it.
    stopSource_.request_stop();
    pool_.waitForDone();
}

template <class Value, class Signal>
static bool assignPublished(AppStore* store, Value& field, Value value, Signal signal) {
    if (field == value) {
        return false;
    }
    field = std::move(value);
    emit(store->*signal)(field);
    return true;
}

void AppStore::setVault(VaultData vault) {
    vault_ = std::move(vault);
    emit vaultChanged(vault_);
}

void AppStore::editVault(const std::function<void(VaultData&)>& edit) {
    edit(vault_);
    emit vaultChanged(vault_);
}

void AppStore::setSelectedTab(MainTab tab) {
    assignPublished(this, selectedTab_, tab, &AppStore::selectedTabChanged);
}

void AppStore::setActiveModal(ActiveModal modal) {
    assignPublished(this, activeModal_, std::move(modal), &AppStore::activeModalChanged);
}

void AppStore::setPanelOpenNonce(qint64 nonce) {
    assignPublished(this, panelOpenNonce_, nonce, &AppStore::panelOpenNonceChanged);
}

void AppStore::setSelectedIndex(int index) {
    assignPublished(this, selectedIndex_, index, &AppStore::selectedIndexChanged);
}

void AppStore::setIsSyncingMail(bool syncing) {
    assignPublished(this, isSyncingMail_, syncing, &AppStore::isSyncingMailChanged);
}

void AppStore::setIsSyncingWebDav(bool syncing) {
    assignPublished(this, isSyncingWebDav_, syncing, &AppStore::isSyncingWebDavChanged);
}

void AppStore::setAiExtractingIds(IdSet ids) {
    assignPublished(this, aiExtractingIds_, std::move(ids), &AppStore::aiExtractingIdsChanged);
}

void AppStore::setToastMessage(std::optional<std::string> message) {
    assignPublished(this, toastMessage_, std::move(message), &AppStore::toastMessageChanged);
}

void AppStore::setMenuBarFlashText(std::optional<std::string> text) {
    assignPublished(this, menuBarFlashText_, std::move(text), &AppStore::menuBarFlashTextChanged);
}

void AppStore::setHotKeyState(std::optional<HotKeyGrab> state) {
    assignPublished(this, hotKeyState_, std::move(state), &AppStore::hotKeyStateChanged);
}

void AppStore::refreshCodes() {
    ticker_.update(vault_.totps, vault_.secrets, now());
}

void AppStore::setPanelVisible(bool visible) {
    isPanelVisible_ = visible;
    if (!visible) {
        totpTickTimer_.reset();
        return;
    }
    persistence_.retryUnsavedChanges();
    pruneExpiredEmails();
    refreshCodes();
    totpTickTimer_ = services_.scheduler->every(codeTickInterval, [this] {
        if (isPanelVisible_) {
            refreshCodes();
        }
    });
}

void AppStore::showToast(std::string message, ToastKind kind) {
    // The kind first: a view that hears of the message draws it with its
    // own symbol at once.
    assignPublished(this, toastKind_, kind, &AppStore::toastKindChanged);
    setToastMessage(message);
    // Replacing the timer cancels the previous toast's clearing, so a text
    // shown again stays its full time from the latest call.
    toastClearTimer_ = services_.scheduler->after(toastDuration, [this, message] {
        if (toastMessage_ == message) {
            setToastMessage(std::nullopt);
        }
    });
}

void AppStore::quit() {
    clipboard_.clearBeforeQuit();
    flushPendingSave();
    if (onExplicitQuit) {
        onExplicitQuit();
    }
    QCoreApplication::quit();
}

void AppStore::runInBackground(std::function<void(std::stop_token)> work,
                               std::function<void()> then) {
    pool_.start([this, work = std::move(work), then = std::move(then),
                 stop = stopSource_.get_token()]() mutable {
        work(stop);
        onGuiThread([then = std::move(then)] {
            if (then) {
                then();
            }
        });
    });
}

} // namespace tovrin
