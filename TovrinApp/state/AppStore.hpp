#pragma once

#include "core/mail/MailSyncReport.hpp"
#include "core/model/VaultData.hpp"
#include "core/sync/WebDavSyncMode.hpp"
#include "core/text/L10n.hpp"
#include "platform/DeviceOwnerAuthenticator.hpp"
#include "platform/GlobalHotKey.hpp"
#include "state/ActiveModal.hpp"
#include "state/AppStoreServices.hpp"
#include "state/ClipboardGuard.hpp"
#include "state/CopyTarget.hpp"
#include "state/DataFolderProblem.hpp"
#include "state/KeyPress.hpp"
#include "state/MainTab.hpp"
#include "state/QrScanOutcome.hpp"
#include "state/RevealGate.hpp"
#include "state/TitleCollator.hpp"
#include "state/ToastKind.hpp"
#include "state/TotpTicker.hpp"
#include "state/VaultFileStamp.hpp"
#include "state/VaultSaveNotice.hpp"
#include "state/VaultWriter.hpp"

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

class SerialIoWorker;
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
    static constexpr std::chrono::milliseconds saveDebounce{80};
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

    // ---- persistence ----
    // What became of the save that carries a change: none once the change is
    // on disk, else the reason it is not (the store shows that itself). Runs
    // on the GUI thread, once; never when the store goes first.
    using SaveOutcome = std::function<void(const std::optional<std::string>& error)>;

    // Schedules a save of the vault as it is now, 0.08 s after the last
    // request; `done` hears of the first save that carries this change. While
    // the vault file cannot be read nothing is written over it; the request
    // says so with the load's error and `done` hears it at once.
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
    // Why no change is taken now: while the vault file cannot be read, a
    // change could never be saved. None otherwise.
    std::optional<std::string> changeRefusal() const;
    // Writes the vault now when a save is pending or running, or a change is
    // not on disk yet; blocks until written. A failure leaves the change in
    // memory and unsaved.
    void flushPendingSave();
    // Replaces the vault with the document on disk. `done` hears whether it
    // did: false after a failed load (whose toast shows) and when an edit
    // made meanwhile, or one that is not on disk yet, kept the document in
    // memory.
    void reloadFromDisk(std::function<void(bool reloaded)> done = {});
    // Reloads when another process replaced the vault file, unless a save
    // of the store's own is still to come.
    void reloadIfChangedOnDisk();
    // Saves again a change whose save failed, unless a save is on its way.
    void retryUnsavedChanges();
    // One pass of the 30 s timer.
    void backgroundPoll();

    // Why the last load of the vault failed; none once one succeeded.
    const std::optional<std::string>& vaultReadFailure() const { return vaultReadFailure_; }
    // Why the vault in memory holds changes that are not on disk (the last
    // save failed); none while everything is saved or on its way.
    const std::optional<std::string>& unsavedChangesReason() const { return unsavedChangesReason_; }
    // What keeps the data folder from holding the vault, as last found (at
    // start, after a failed save, at each poll while it lasts).
    const std::optional<DataFolderProblem>& dataFolderProblem() const { return dataFolderProblem_; }
    std::filesystem::path vaultFilePath() const;
    // The one thing the windows' marker says, most pressing first: a change
    // not on disk, a vault that could not be read, a data folder that cannot
    // take the vault. None while all is well.
    std::optional<VaultSaveNotice> saveNotice() const;

    std::uint64_t saveGeneration() const { return saveGeneration_; }
    bool hasInFlightSave() const { return hasInFlightSave_; }
    bool hasPendingSave() const { return pendingSave_ != nullptr; }
    // Whether a load has succeeded since start-up.
    bool hasLoadedVault() const { return hasLoadedVault_; }
    const std::optional<VaultFileStamp>& lastVaultStamp() const { return lastVaultStamp_; }
    // Blocks until the I/O worker has finished everything submitted so far.
    void drainIoQueue();

    // ---- core operations that write the vault file ----
    // Runs `work` off the GUI thread with the repository, one such operation
    // at a time: before it the pending save is flushed; while it runs the
    // store's own saves wait; after it the vault is reloaded, or, when the
    // user changed the vault meanwhile, merged with the file by `writer`'s
    // rule and saved. `done` then runs on the GUI thread with what `work`
    // threw (or null) and whether the vault in memory now holds the file's
    // state. `work` must not touch the store.
    using VaultWritingWork = std::function<void(VaultRepository&, std::stop_token)>;
    using VaultWritingDone = std::function<void(std::exception_ptr error, bool reloaded)>;
    void runVaultWritingOperation(VaultWriter writer, VaultWritingWork work,
                                  VaultWritingDone done = {});
    bool isRunningVaultWritingOperation() const { return runningOperation_ != nullptr; }

    // Runs `work` on the store's thread pool and `then` on the GUI thread
    // afterwards, unless the store is gone. For blocking calls that do not
    // write the vault (authentication, connection tests).
    void runInBackground(std::function<void(std::stop_token)> work, std::function<void()> then);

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
    static constexpr int mailSyncMaxPerAccount = 10;
    static constexpr std::chrono::milliseconds menuBarFlashDuration{25'000};
    static constexpr std::chrono::milliseconds webDavAutoSyncDelay{1'500};
    static constexpr std::chrono::milliseconds minimumEmailCleanupDelay{100};

    // One mail sync in the core, off the GUI thread; dropped while one runs.
    // A silent sync (the background poll's) reports nothing but what it finds.
    void syncMail(bool userInitiated, bool silent);
    // Copies, flashes and notifies the newest code or sign-in link, as the
    // settings ask.
    void announceNewEmail(const EmailOtpRecord& record);
    // Shows `text` beside the tray icon for 25 s from this call.
    void flashMenuBar(std::string text);
    // Shows the notification when `granted`. Runs on whatever thread the
    // answer arrives on and touches no store state.
    static void postUserNotification(UserNotifier& notifier, bool granted, std::string title,
                                     std::string body);
    // Marks the record used now; it goes from the vault 30 s later.
    void markEmailUsed(const std::string& id);
    // Opens the record's sign-in link in the default browser and marks the
    // record used. Only http and https links with a host are opened; when
    // the link cannot be opened the record stays unused and a toast says so.
    // True when it was opened.
    bool openEmailLink(const EmailOtpRecord& record);
    // Removes the record `afterSeconds` from now (at least 0.1 s), whatever
    // its state then; a newer request for the id replaces this one.
    void scheduleEmailCleanup(const std::string& id, double afterSeconds);
    // Drops the records expired at `now` and puts every used record left on
    // its way out.
    void pruneExpiredEmails(Date now);
    void pruneExpiredEmails() { pruneExpiredEmails(this->now()); }
    void deleteEmail(const std::string& id);
    void clearMailCache();
    // Sends the record to the AI again; one run per record at a time.
    void reextractEmailWithAI(const EmailOtpRecord& record);
    Date lastMailPollAt() const { return lastMailPollAt_; }
    // Ids of the records whose removal is scheduled.
    IdSet emailCleanupIds() const;

    // Starts a WebDAV sync 1.5 s from now, replacing (and stopping) the one
    // requested before, unless sync or its automatic mode is off by then.
    void scheduleWebDavAutoSync();
    bool isWebDavAutoSyncWaiting() const;
    // One WebDAV sync with the vault's settings, whether automatic sync is on
    // or not; dropped while one runs.
    void syncWebDav(WebDavSyncMode mode, bool silent);
    // Whether a change of `field` sends the vault somewhere else (the
    // address, the account, the passphrase that seals it).
    static bool isSyncDestinationField(std::string WebDavSyncConfig::*field);
    // Sets a destination field once the device owner approves; `done` hears
    // whether it changed. Refused, the old value stays.
    void changeSyncDestination(std::string WebDavSyncConfig::*field, std::string value,
                               std::function<void(bool applied)> done = {});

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
    struct LoadOutcome;
    struct PendingSave;
    struct SaveFailure;
    struct SaveWaiter;
    struct VaultWritingOperation;

    // persistence
    LoadOutcome loadNow();
    bool applyLoadOutcome(LoadOutcome outcome);
    void scheduleSave(bool isRetry);
    void submitSave(std::shared_ptr<PendingSave> save);
    SaveFailure saveFailure(std::exception_ptr error);
    void completeSave(std::uint64_t generation, std::optional<VaultFileStamp> stamp);
    void failSave(std::uint64_t generation, const SaveFailure& failure, bool isRetry);
    void settleWaiters(std::uint64_t generation, const std::optional<std::string>& error);
    void setSaveState(std::optional<std::string> unsavedReason,
                      std::optional<DataFolderProblem> folderProblem);
    void setVaultReadFailure(std::optional<std::string> failure);
    void cancelPendingSave();
    void showLoadFailure(const std::string& error);
    void showSaveFailure(const std::string& error);
    // Shows why no change is taken now and answers true, or answers false.
    bool refuseChange();

    // vault-writing operations
    void startNextVaultWritingOperation();
    void finishVaultWritingOperation(std::exception_ptr error);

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

    // persistence
    std::shared_ptr<PendingSave> pendingSave_;
    std::uint64_t saveGeneration_ = 0;
    // A flush settles every generation up to this one: their completions,
    // still queued, must not bring back an older file stamp.
    std::uint64_t flushedGeneration_ = 0;
    bool hasInFlightSave_ = false;
    bool hasLoadedVault_ = false;
    std::optional<std::string> vaultReadFailure_;
    std::optional<std::string> unsavedChangesReason_;
    std::optional<DataFolderProblem> dataFolderProblem_;
    std::vector<SaveWaiter> saveWaiters_;
    std::optional<VaultFileStamp> lastVaultStamp_;
    int reloadsInFlight_ = 0;

    std::deque<std::unique_ptr<VaultWritingOperation>> queuedOperations_;
    std::unique_ptr<VaultWritingOperation> runningOperation_;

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
    struct WebDavAutoSyncTask;
    bool hasEnabledMailAccount() const;
    void pollMail();
    void finishMailSync(const MailSyncReport* report, std::exception_ptr error, bool silent);
    void removeEmailRecords(const std::function<bool(const EmailOtpRecord&)>& remove);
    bool wantsWebDavAutoSync() const;
    void requestWebDavAutoSync(bool triggerAutoSync);
    void runWebDavSync(WebDavSyncMode mode, bool silent, const WebDavAutoSyncTask* caller);
    bool activateEmail(const std::string& id);

    Date lastMailPollAt_ = Date::min();
    std::unique_ptr<ScheduledTimer> flashClearTimer_;
    std::map<std::string, std::unique_ptr<ScheduledTimer>> emailCleanupTasks_;
    std::shared_ptr<WebDavAutoSyncTask> webDavAutoSyncTask_;

    // Declared last: destroyed first, so no job outlives what it uses.
    std::stop_source stopSource_;
    QThreadPool pool_;
    std::unique_ptr<SerialIoWorker> ioWorker_;
};

} // namespace tovrin
