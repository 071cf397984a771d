#pragma once

#include "core/base/Date.hpp"
#include "core/mail/MailSyncReport.hpp"
#include "core/model/VaultData.hpp"
#include "core/text/L10n.hpp"
#include "state/ToastKind.hpp"
#include "state/VaultPersistence.hpp"

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace tovrin {

class AppClock;
class MailSyncRunner;
class ScheduledTimer;
class Scheduler;
class UrlOpener;
class UserNotifier;

// Verification mail on the store's side: mail syncs in the core (the user's
// and the poll's), what they announce (copy, menu-bar flash, notification),
// the life of the records in the vault (used, cleaned up, expired) and the
// AI re-extraction of one record.
//
// The vault and the published flags (syncing, extracting, flash text) stay
// the store's; this reads and changes them through the Host. Runs on the GUI
// thread.
class MailDesk final {
public:
    static constexpr int syncMaxPerAccount = 10;
    static constexpr std::chrono::milliseconds menuBarFlashDuration{25'000};
    static constexpr std::chrono::milliseconds minimumEmailCleanupDelay{100};

    using IdSet = std::set<std::string>;
    using VaultEdit = std::function<void(VaultData&)>;

    struct Services {
        std::shared_ptr<MailSyncRunner> runner;
        std::shared_ptr<AppClock> clock;
        std::shared_ptr<Scheduler> scheduler;
        // Either may be null: no notifications, no links opened.
        std::shared_ptr<UserNotifier> notifier;
        std::shared_ptr<UrlOpener> urlOpener;
    };

    // What the store lends.
    struct Host {
        std::function<const VaultData&()> vault;
        // Changes the vault in memory (observers hear of it once); `save`
        // then saves it, with a toast once saved when a message is given.
        std::function<void(const VaultEdit&)> editVault;
        std::function<void(std::optional<std::string> savedMessage)> save;
        // Why no change is taken now (shown already), or none.
        std::function<bool()> refuseChange;
        std::function<bool()> isVaultUnreadable;
        std::function<void()> clampSelection;
        std::function<L10n()> text;
        std::function<void(std::string, ToastKind)> showToast;
        std::function<bool()> isLocked;
        // Copies a record's code, marked sensitive, as a copy of its row.
        std::function<void(const std::string& code, const EmailOtpRecord& record)> copyCode;
        std::function<bool()> isSyncing;
        std::function<void(bool)> setSyncing;
        std::function<const IdSet&()> extractingIds;
        std::function<void(IdSet)> setExtractingIds;
        std::function<void(std::optional<std::string>)> setFlashText;
        std::function<void(VaultWriter, VaultPersistence::VaultHandingBackWork,
                           VaultPersistence::VaultWritingDone)>
            runVaultWritingOperation;
    };

    MailDesk(Services services, Host host);
    ~MailDesk();
    MailDesk(const MailDesk&) = delete;
    MailDesk& operator=(const MailDesk&) = delete;

    // One mail sync in the core, off the GUI thread; dropped while one runs.
    // A silent sync (the poll's) reports nothing but what it finds.
    void sync(bool userInitiated, bool silent);
    // The mail part of the 30 s poll: prunes, then syncs when the interval
    // of the settings has passed since the last sync began.
    void poll();
    // Copies, flashes and notifies the newest code or sign-in link, as the
    // settings ask.
    void announceNewEmail(const EmailOtpRecord& record);
    // Shows `text` beside the tray icon for 25 s from this call.
    void flashMenuBar(std::string text);
    // Shows the notification when `granted`. Runs on whatever thread the
    // answer arrives on and touches no state.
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
    void deleteEmail(const std::string& id);
    void clearMailCache();
    // Sends the record to the AI again; one run per record at a time.
    void reextractWithAI(const EmailOtpRecord& record);

    Date lastPollAt() const { return lastPollAt_; }
    // Ids of the records whose removal is scheduled.
    IdSet cleanupIds() const;

private:
    bool hasEnabledAccount() const;
    void finishSync(const MailSyncReport* report, std::exception_ptr error, bool silent);
    void removeRecords(const std::function<bool(const EmailOtpRecord&)>& remove);
    Date now() const;

    Services services_;
    Host host_;
    Date lastPollAt_ = Date::min();
    std::unique_ptr<ScheduledTimer> flashClearTimer_;
    std::map<std::string, std::unique_ptr<ScheduledTimer>> cleanupTasks_;
};

} // namespace tovrin
