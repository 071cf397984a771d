#pragma once

#include "core/access/DeviceOwnerAuthenticator.hpp"
#include "core/mail/MailSyncReport.hpp"
#include "core/model/VaultData.hpp"
#include "core/sync/WebDavSyncMode.hpp"
#include "core/text/L10n.hpp"
#include "core/vault/FileStamp.hpp"
#include "platform/GlobalHotKey.hpp"
#include "state/ActiveModal.hpp"
#include "state/AppStoreServices.hpp"
#include "state/BackupActions.hpp"
#include "state/ClipboardGuard.hpp"
#include "state/ConnectionTests.hpp"
#include "state/CopyTarget.hpp"
#include "state/DataFolderProblem.hpp"
#include "state/KeyPress.hpp"
#include "state/MailDesk.hpp"
#include "state/MainTab.hpp"
#include "state/QrScanOutcome.hpp"
#include "state/RevealGate.hpp"
#include "state/TitleCollator.hpp"
#include "state/ToastKind.hpp"
#include "state/TotpTicker.hpp"
#include "state/VaultPersistence.hpp"
#include "state/VaultSaveNotice.hpp"
#include "state/VaultWriter.hpp"
#include "state/WebDavAutoSync.hpp"

#include <QByteArray>
#include <QObject>
#include <QThreadPool>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

class ScheduledTimer;
class UserNotifier;
class VaultRepository;

using IdSet = std::set<std::string>;

// The application's one central state: the vault in memory (the single truth
// for every view), the panel's navigation, busy flags and transient texts,
// and the timers and the serial I/O worker behind saving and polling.
//
// Everything here runs on the GUI thread. Core calls that touch the disk or
// the network run on the I/O worker or the store's thread pool and report
// back by queued calls; a completion that arrives after the store is gone is
// dropped with it.
class AppStore final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tovrin::VaultData vault READ vault WRITE setVault NOTIFY vaultChanged)
    Q_PROPERTY(
        tovrin::MainTab selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(tovrin::ActiveModal activeModal READ activeModal WRITE setActiveModal NOTIFY
                   activeModalChanged)
    Q_PROPERTY(qint64 panelOpenNonce READ panelOpenNonce WRITE setPanelOpenNonce NOTIFY
                   panelOpenNonceChanged)
    Q_PROPERTY(
        int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
    Q_PROPERTY(
        bool isSyncingMail READ isSyncingMail WRITE setIsSyncingMail NOTIFY isSyncingMailChanged)
    Q_PROPERTY(bool isSyncingWebDav READ isSyncingWebDav WRITE setIsSyncingWebDav NOTIFY
                   isSyncingWebDavChanged)
    Q_PROPERTY(tovrin::IdSet aiExtractingIds READ aiExtractingIds WRITE setAiExtractingIds NOTIFY
                   aiExtractingIdsChanged)
    Q_PROPERTY(std::optional<std::string> toastMessage READ toastMessage WRITE setToastMessage
                   NOTIFY toastMessageChanged)
    Q_PROPERTY(tovrin::ToastKind toastKind READ toastKind NOTIFY toastKindChanged)
    Q_PROPERTY(std::optional<std::string> menuBarFlashText READ menuBarFlashText WRITE
                   setMenuBarFlashText NOTIFY menuBarFlashTextChanged)

public:
    static constexpr std::chrono::milliseconds saveDebounce = VaultPersistence::saveDebounce;
    static constexpr std::chrono::milliseconds backgroundPollInterval{30'000};
    static constexpr std::chrono::milliseconds codeTickInterval{1'000};
    static constexpr std::chrono::milliseconds toastDuration{2'600};

    // Loads the vault at once (on the calling thread, before any window can
    // show it), so that a vault that asks for the lock starts locked.
    explicit AppStore(AppStoreServices services, QObject* parent = nullptr);
    ~AppStore() override;

    // ---- companions and services ----
    TotpTicker& ticker() { return ticker_; }
    const TotpTicker& ticker() const { return ticker_; }
    ClipboardGuard& clipboard() { return clipboard_; }
    const ClipboardGuard& clipboard() const { return clipboard_; }
    RevealGate& revealGate() { return revealGate_; }
    const RevealGate& revealGate() const { return revealGate_; }
    const AppStoreServices& services() const { return services_; }
    VaultStorage& storage() { return *services_.storage; }
    Date now() const { return services_.clock->now(); }

    // ---- published state ----
    const VaultData& vault() const { return vault_; }
    void setVault(VaultData vault);
    // Changes part of the vault in place; observers hear of it once.
    void editVault(const std::function<void(VaultData&)>& edit);
    MainTab selectedTab() const { return selectedTab_; }
    void setSelectedTab(MainTab tab);
    const ActiveModal& activeModal() const { return activeModal_; }
    void setActiveModal(ActiveModal modal);
    qint64 panelOpenNonce() const { return panelOpenNonce_; }
    void setPanelOpenNonce(qint64 nonce);
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    // The lock as the reveal gate holds it; the store's signal follows it.
    bool isLocked() const { return revealGate_.isLocked(); }
    bool isSyncingMail() const { return isSyncingMail_; }
    void setIsSyncingMail(bool syncing);
    bool isSyncingWebDav() const { return isSyncingWebDav_; }
    void setIsSyncingWebDav(bool syncing);
    const IdSet& aiExtractingIds() const { return aiExtractingIds_; }
    void setAiExtractingIds(IdSet ids);
    const std::optional<std::string>& toastMessage() const { return toastMessage_; }
    void setToastMessage(std::optional<std::string> message);
    // What the current toast reports; set with its message by showToast.
    ToastKind toastKind() const { return toastKind_; }
    const std::optional<std::string>& menuBarFlashText() const { return menuBarFlashText_; }
    void setMenuBarFlashText(std::optional<std::string> text);
    // The hot key as the desktop last reported it; nothing while it is off.
    const std::optional<HotKeyGrab>& hotKeyState() const { return hotKeyState_; }
    void setHotKeyState(std::optional<HotKeyGrab> state);

    // ---- requests to the shell; set once by the application after launch ----
    std::function<void(const std::optional<std::string>&)> onMenuBarFlashChanged;
    std::function<void(bool)> onHotkeySettingChanged;
    std::function<void()> onRequestOpenSettings;
    std::function<void()> onRequestDismissPanel;
    std::function<void(bool)> onRequestSuppressAutoDismiss;
    // The user chose to quit: called after the pending save is written and
    // before the event loop ends, so that nothing brings the program back.
    std::function<void()> onExplicitQuit;

    // ---- lifecycle ----
    // The text table of the vault's language, at the moment of the call.
    L10n l10n() const { return L10n(vault_.settings.language); }
    void refreshCodes();
    // While the panel is visible the codes are recomputed every second.
    void setPanelVisible(bool visible);
    bool isPanelVisible() const { return isPanelVisible_; }
    // Shows `message` for 2.6 s from this call, with the symbol of `kind`.
    void showToast(std::string message, ToastKind kind);
    // Writes what is pending, tells the shell that the user quit on purpose
    // and ends the event loop.
    void quit();

    // ---- persistence (VaultPersistence) ----
    VaultPersistence& persistence() { return persistence_; }
    const VaultPersistence& persistence() const { return persistence_; }
    using SaveOutcome = VaultPersistence::SaveOutcome;

    // Schedules a save of the vault as it is now (see VaultPersistence::
    // requestSave) and, with `triggerAutoSync`, a WebDAV auto-sync after it.
    void persist(bool triggerAutoSync, SaveOutcome done = {});
    // A SaveOutcome that shows `message` once the change is on disk; a
    // failure shows instead, as the store reports it.
    SaveOutcome toastWhenSaved(std::string message);
    // The way views change the vault: applies `edit` and saves it, unless the
    // store takes no change now (see changeRefusal). Then the refusal shows,
    // the vault stays as it was (views showing the refused value hear the
    // vault again) and the result is false.
    bool changeVault(const std::function<void(VaultData&)>& edit, bool triggerAutoSync,
                     SaveOutcome done = {});
    std::optional<std::string> changeRefusal() const { return persistence_.changeRefusal(); }
    void flushPendingSave() { persistence_.flush(); }
    void reloadFromDisk(std::function<void(bool reloaded)> done = {}) {
        persistence_.reload(std::move(done));
    }
    void reloadIfChangedOnDisk() { persistence_.reloadIfChangedOnDisk(); }
    // One pass of the 30 s timer.
    void backgroundPoll();
    const std::optional<std::string>& vaultReadFailure() const {
        return persistence_.vaultReadFailure();
    }
    const std::optional<std::string>& unsavedChangesReason() const {
        return persistence_.unsavedChangesReason();
    }
    std::filesystem::path vaultFilePath() const { return persistence_.vaultFilePath(); }
    std::optional<VaultSaveNotice> saveNotice() const { return persistence_.saveNotice(); }
    bool hasInFlightSave() const { return persistence_.hasInFlightSave(); }
    bool hasPendingSave() const { return persistence_.hasPendingSave(); }
    bool hasLoadedVault() const { return persistence_.hasLoadedVault(); }
    void drainIoQueue() { persistence_.drainIoQueue(); }

    // ---- core operations that write the vault file (VaultPersistence) ----
    using VaultWritingWork = VaultPersistence::VaultWritingWork;
    using VaultHandingBackWork = VaultPersistence::VaultHandingBackWork;
    using VaultWritingDone = VaultPersistence::VaultWritingDone;
    template <class Work>
    void runVaultWritingOperation(VaultWriter writer, Work&& work, VaultWritingDone done = {}) {
        persistence_.runVaultWritingOperation(writer, std::forward<Work>(work), std::move(done));
    }

    // Runs `work` on the store's thread pool and `then` on the GUI thread
    // afterwards, unless the store is gone. For blocking calls that do not
    // write the vault (authentication, connection tests).
    void runInBackground(std::function<void(std::stop_token)> work, std::function<void()> then);

    // ---- the settings window's work (BackupActions.cpp, ConnectionTests.cpp) ----
    BackupActions& backupActions() { return backupActions_; }
    ConnectionTests& connectionTests() { return connectionTests_; }

    // ---- lists and selection, copies, item operations ----
    // (AppStoreLists.cpp, AppStoreClipboard.cpp, AppStoreItems.cpp)

    // The panel's lists, derived from the vault on every call.
    std::vector<TotpItem> sortedTotps() const;
    std::vector<EmailOtpRecord> visibleEmails() const;
    int visibleEmailCount() const;
    std::vector<SecretItem> sortedSecrets() const;
    int currentListCount() const;
    // The selected row of the current tab; none for an empty list.
    std::optional<RowKey> selectedRow() const;
    // Brings the selection back into the current list after rows went away.
    void clampSelection();
    // Moves the selection by `delta` rows, wrapping around at both ends.
    void moveSelection(int delta);

    // One way to each copy, for the click, the keyboard and the menu alike:
    // each looks its item up now and copies what the row shows, marking
    // that row's control copied. False when there is nothing to copy (the
    // item went, no code can be computed). A mail code or link copied marks
    // its record used.
    bool copyTotpCode(const std::string& id);
    bool copySecret(const std::string& id, SecretField field);
    bool copyEmailCode(const std::string& id);
    bool copyEmailLink(const std::string& id);
    bool copyTotpAiCommand(const std::string& id);
    bool copySecretAiCommand(const std::string& id);

    // Each of these changes the vault and saves it, unless the store takes
    // no change now: then the refusal shows and nothing changes (false, or
    // none, for the caller to keep what the user entered). `done` hears what
    // became of the save.
    bool upsertTotp(TotpItem item, SaveOutcome done = {});
    void toggleTotpFavorite(const std::string& id);
    void deleteTotp(const std::string& id);
    // Appends the items whose secret the vault does not hold yet; the number
    // added (0: nothing to save, `done` is not called).
    std::optional<int> addTotpItems(const std::vector<TotpItem>& items, SaveOutcome done = {});
    // The same for an import the user asked for: "Imported N 2FA items" once
    // they are saved, or `nothingNew` at once when none was new. False when
    // refused.
    bool importTotpItems(const std::vector<TotpItem>& items, std::string nothingNew);
    bool upsertSecret(SecretItem item, SaveOutcome done = {});
    void toggleSecretFavorite(const std::string& id);
    void deleteSecret(const std::string& id);
    void setAiPolicy(const std::string& id, AiAccessPolicy policy);

    static constexpr std::chrono::milliseconds panelExitDelay{160};
    // Closes the panel, then lets the user capture a region of the screen,
    // or shows the screen-capture helper when capture is not allowed.
    void scanScreenQR();
    void scanClipboardQR();
    void handleQrScanOutcome(const QrScanOutcome& outcome);
    void showScreenRecordingHelper(bool resetPermission);

    // ---- mail operations and announcements, WebDAV triggers, keyboard ----
    static constexpr int mailSyncMaxPerAccount = MailDesk::syncMaxPerAccount;
    static constexpr std::chrono::milliseconds menuBarFlashDuration =
        MailDesk::menuBarFlashDuration;
    static constexpr std::chrono::milliseconds webDavAutoSyncDelay = WebDavAutoSync::delay;
    static constexpr std::chrono::milliseconds minimumEmailCleanupDelay =
        MailDesk::minimumEmailCleanupDelay;

    // Verification mail (MailDesk); these hand the request to it.
    MailDesk& mailDesk() { return mailDesk_; }
    void syncMail(bool userInitiated, bool silent) { mailDesk_.sync(userInitiated, silent); }
    void announceNewEmail(const EmailOtpRecord& record) { mailDesk_.announceNewEmail(record); }
    void flashMenuBar(std::string text) { mailDesk_.flashMenuBar(std::move(text)); }
    static void postUserNotification(UserNotifier& notifier, bool granted, std::string title,
                                     std::string body) {
        MailDesk::postUserNotification(notifier, granted, std::move(title), std::move(body));
    }
    void markEmailUsed(const std::string& id) { mailDesk_.markEmailUsed(id); }
    bool openEmailLink(const EmailOtpRecord& record) { return mailDesk_.openEmailLink(record); }
    void scheduleEmailCleanup(const std::string& id, double afterSeconds) {
        mailDesk_.scheduleEmailCleanup(id, afterSeconds);
    }
    void pruneExpiredEmails(Date now) { mailDesk_.pruneExpiredEmails(now); }
    void pruneExpiredEmails() { mailDesk_.pruneExpiredEmails(this->now()); }
    void deleteEmail(const std::string& id) { mailDesk_.deleteEmail(id); }
    void clearMailCache() { mailDesk_.clearMailCache(); }
    void reextractEmailWithAI(const EmailOtpRecord& record) { mailDesk_.reextractWithAI(record); }
    Date lastMailPollAt() const { return mailDesk_.lastPollAt(); }
    IdSet emailCleanupIds() const { return mailDesk_.cleanupIds(); }

    // WebDAV sync (WebDavAutoSync); these hand the request to it.
    WebDavAutoSync& webDavAutoSync() { return webDavAutoSync_; }
    void scheduleWebDavAutoSync() { webDavAutoSync_.schedule(); }
    bool isWebDavAutoSyncWaiting() const { return webDavAutoSync_.isWaiting(); }
    void syncWebDav(WebDavSyncMode mode, bool silent) { webDavAutoSync_.sync(mode, silent); }
    static bool isSyncDestinationField(std::string WebDavSyncConfig::*field) {
        return WebDavAutoSync::isDestinationField(field);
    }
    void changeSyncDestination(std::string WebDavSyncConfig::*field, std::string value,
                               std::function<void(bool applied)> done = {}) {
        webDavAutoSync_.changeDestination(field, std::move(value), std::move(done));
    }

    // Closes the open editor, else asks for the panel to go.
    void handleEscape();
    // Carries out a keyboard command of the panel; true when the key was
    // taken.
    bool handleKeyDown(const KeyPress& press);
    // Return on the selected row; true when something was done.
    bool activateSelected();

signals:
    void vaultChanged(const tovrin::VaultData& vault);
    void selectedTabChanged(tovrin::MainTab tab);
    void activeModalChanged(const tovrin::ActiveModal& modal);
    void panelOpenNonceChanged(qint64 nonce);
    void selectedIndexChanged(int index);
    void isLockedChanged(bool locked);
    void isSyncingMailChanged(bool syncing);
    void isSyncingWebDavChanged(bool syncing);
    void aiExtractingIdsChanged(const tovrin::IdSet& ids);
    void toastMessageChanged(const std::optional<std::string>& message);
    void toastKindChanged(tovrin::ToastKind kind);
    void menuBarFlashTextChanged(const std::optional<std::string>& text);
    // vaultReadFailure, unsavedChangesReason or dataFolderProblem changed.
    void saveStateChanged();
    void hotKeyStateChanged(const std::optional<tovrin::HotKeyGrab>& state);

private:
    // Shows why no change is taken now and answers true, or answers false.
    bool refuseChange();
    VaultPersistence::Host persistenceHost();
    void takeLoadedVault(VaultData vault);

    template <class Function> void onGuiThread(Function function);
    // What the companions ask of the store (AppStoreClipboard.cpp).
    ClipboardGuard::Hooks clipboardHooks();
    RevealGate::Hooks revealGateHooks();

    AppStoreServices services_;
    TotpTicker ticker_;
    ClipboardGuard clipboard_;
    RevealGate revealGate_;

    VaultData vault_;
    MainTab selectedTab_ = MainTab::totp;
    ActiveModal activeModal_;
    qint64 panelOpenNonce_ = 0;
    int selectedIndex_ = 0;
    bool isSyncingMail_ = false;
    bool isSyncingWebDav_ = false;
    IdSet aiExtractingIds_;
    std::optional<std::string> toastMessage_;
    ToastKind toastKind_ = ToastKind::success;
    std::optional<std::string> menuBarFlashText_;
    std::optional<HotKeyGrab> hotKeyState_;

    bool isPanelVisible_ = false;
    std::unique_ptr<ScheduledTimer> totpTickTimer_;
    std::unique_ptr<ScheduledTimer> backgroundPollTimer_;
    std::unique_ptr<ScheduledTimer> toastClearTimer_;

    // Declared after the vault it reads and before the companions that run
    // operations through it, so it outlives them; its jobs touch nothing of
    // the store, and their completions go with it.
    VaultPersistence persistence_;

    // ---- private state of lists and selection, clipboard, lock and reveal, items ----
    template <class Item>
    bool upsertItem(std::vector<Item> VaultData::*list, Item item, SaveOutcome done);
    template <class Item>
    void toggleFavorite(std::vector<Item> VaultData::*list, const std::string& id);
    template <class Item>
    void deleteItem(std::vector<Item> VaultData::*list, const std::string& id);

    TitleCollator collator_ = TitleCollator::forSessionLocale();

    std::unique_ptr<ScheduledTimer> qrScanDelayTimer_;

    // ---- private state of mail operations, WebDAV triggers, keyboard ----
    MailDesk::Host mailDeskHost();
    WebDavAutoSync::Host webDavAutoSyncHost();
    bool activateEmail(const std::string& id);

    MailDesk mailDesk_;
    WebDavAutoSync webDavAutoSync_;

    // ---- the settings window's work ----
    BackupActions backupActions_{*this};
    ConnectionTests connectionTests_{*this};

    // Declared last: destroyed first, so no job outlives what it uses.
    std::stop_source stopSource_;
    QThreadPool pool_;
};

} // namespace tovrin
