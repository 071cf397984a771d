// The store's side of verification mail: starting mail syncs in the core,
// announcing what they find, the lifetime of the records in the vault, and
// the AI re-extraction of one record.
#include "platform/UserNotifier.hpp"
#include "state/AppStore.hpp"
#include "state/AppStoreInternals.hpp"

#include <algorithm>
#include <cmath>

namespace tovrin {

namespace {

// Messages older than this are not fetched; the same age expires a record.
constexpr double mailMaxAgeSeconds = EmailOtpRecord::maxAgeSeconds;

} // namespace

bool AppStore::hasEnabledMailAccount() const {
    return std::any_of(vault_.imapAccounts.begin(), vault_.imapAccounts.end(),
                       [](const ImapAccount& account) { return account.enabled; });
}

void AppStore::syncMail(bool userInitiated, bool silent) {
    if (isSyncingMail_) {
        return;
    }
    if (!hasEnabledMailAccount()) {
        if (!silent) {
            showToast(l10n().pick("请先添加并启用邮箱", "Add and enable a mail account first"),
                      ToastKind::info);
        }
        return;
    }
    setIsSyncingMail(true);
    // The poll's interval runs from the start of the last sync of any kind.
    lastMailPollAt_ = now();
    auto report = std::make_shared<MailSyncReport>();
    // A sync the user asked for always sends the newest record to the AI.
    runVaultWritingOperation(
        VaultWriter::mailSync,
        [runner = services_.mailSync, report, forceAI = userInitiated](VaultRepository& repository,
                                                                       std::stop_token) {
            *report =
                runner->sync(repository, mailSyncMaxPerAccount, true, forceAI, mailMaxAgeSeconds);
        },
        [this, report, silent](std::exception_ptr error, bool) {
            finishMailSync(error ? nullptr : report.get(), error, silent);
        });
}

void AppStore::finishMailSync(const MailSyncReport* report, std::exception_ptr error, bool silent) {
    if (!report) {
        if (!silent) {
            showToast(l10n().coreError(errorDescription(error)), ToastKind::failure);
        }
    } else if (!report->newActionableEmails.empty()) {
        // The newest one; silent syncs announce too, and nothing else shows.
        announceNewEmail(report->newActionableEmails.front());
    } else if (silent) {
        // Nothing new and nobody asked.
    } else if (!report->accountErrors.empty()) {
        showToast(l10n().pick("同步失败：", "Sync failed: ") +
                      l10n().coreError(report->accountErrors.begin()->second),
                  ToastKind::failure);
    } else {
        const std::string count = std::to_string(report->fetchedCount);
        showToast(l10n().pick("已刷新 " + count + " 封新邮件", "Synced " + count + " new messages"),
                  ToastKind::success);
    }
    setIsSyncingMail(false);
}

void AppStore::announceNewEmail(const EmailOtpRecord& record) {
    const AppSettings& settings = vault_.settings;
    const std::string sender = record.displayIssuer();
    const auto code = record.bestOtpCode();
    if (!code && !record.bestMagicLink()) {
        return;
    }
    std::string title;
    std::string body;
    if (isLocked()) {
        // Locked, nothing of the mail leaves the vault: no copy, no code
        // beside the tray icon, and a notification that only names the
        // sender. The record is in the panel once it is unlocked.
        if (!settings.notifyOnNewEmailOtp) {
            return;
        }
        title = code ? l10n().pick("收到来自 " + sender + " 的新验证码",
                                   "New verification code from " + sender)
                     : l10n().pick("收到来自 " + sender + " 的登录链接",
                                   "New sign-in link from " + sender);
    } else if (code) {
        if (settings.autoCopyNewEmailOtp) {
            clipboard_.copy(*code, CopyTarget{CopyTargetKind::emailCode, record.id}, sender,
                            AutoClear::afterDelay);
        }
        if (settings.showNewOtpInMenuBar) {
            flashMenuBar(*code);
        }
        if (!settings.notifyOnNewEmailOtp) {
            return;
        }
        title = sender + l10n().pick(" 验证码：", " Code: ") + *code;
        body = record.displaySummary();
    } else {
        // The link stays out of the notification, and nothing is copied.
        if (!settings.notifyOnNewEmailOtp) {
            return;
        }
        title = sender + l10n().pick(" 登录链接", " Sign-in Link");
        body = record.displaySummary();
    }
    const std::shared_ptr<UserNotifier>& notifier = services_.notifier;
    if (!notifier || !notifier->isAvailable()) {
        return;
    }
    notifier->requestAuthorization([weakNotifier = std::weak_ptr<UserNotifier>(notifier),
                                    title = std::move(title),
                                    body = std::move(body)](bool granted) mutable {
        if (const auto notifier = weakNotifier.lock()) {
            postUserNotification(*notifier, granted, std::move(title), std::move(body));
        }
    });
}

void AppStore::postUserNotification(UserNotifier& notifier, bool granted, std::string title,
                                    std::string body) {
    if (!granted) {
        return;
    }
    notifier.post({.title = std::move(title), .body = std::move(body)});
}

void AppStore::flashMenuBar(std::string text) {
    setMenuBarFlashText(text);
    if (onMenuBarFlashChanged) {
        onMenuBarFlashChanged(text);
    }
    // Replacing the timer cancels the previous flash's clearing: a newer code
    // shows for its own full time.
    flashClearTimer_ = services_.scheduler->after(menuBarFlashDuration, [this] {
        setMenuBarFlashText(std::nullopt);
        if (onMenuBarFlashChanged) {
            onMenuBarFlashChanged(std::nullopt);
        }
    });
}

void AppStore::markEmailUsed(const std::string& id) {
    const auto record = std::find_if(vault_.emails.begin(), vault_.emails.end(),
                                     [&id](const EmailOtpRecord& email) { return email.id == id; });
    // While the vault cannot be read the mark could not be saved; the code
    // was copied all the same, so nothing is said.
    if (record == vault_.emails.end() || vaultReadFailure_) {
        return;
    }
    const auto index = record - vault_.emails.begin();
    // Used again, the grace starts again.
    editVault([&](VaultData& vault) { vault.emails[index].usedAt = now(); });
    persist(false);
    scheduleEmailCleanup(id, EmailOtpRecord::usedGraceSeconds);
}

bool AppStore::openEmailLink(const EmailOtpRecord& record) {
    const auto link = record.bestMagicLink();
    if (!link || !services_.urlOpener || !services_.urlOpener->openWebLink(*link)) {
        showToast(l10n().pick("无法打开链接", "Could not open link"), ToastKind::failure);
        return false;
    }
    // A copy: `record` may live in the list that the mark rewrites.
    markEmailUsed(std::string(record.id));
    return true;
}

void AppStore::scheduleEmailCleanup(const std::string& id, double afterSeconds) {
    const auto delay = std::max(minimumEmailCleanupDelay,
                                std::chrono::milliseconds(std::llround(afterSeconds * 1000)));
    // Assigning over an entry destroys its timer, which cancels it.
    emailCleanupTasks_[id] = services_.scheduler->after(delay, [this, id] {
        // Erasing the entry destroys this callback: nothing captured is read
        // after it.
        AppStore* const store = this;
        const std::string recordId = id;
        store->emailCleanupTasks_.erase(recordId);
        store->removeEmailRecords(
            [&recordId](const EmailOtpRecord& record) { return record.id == recordId; });
    });
}

void AppStore::removeEmailRecords(const std::function<bool(const EmailOtpRecord&)>& remove) {
    const auto before = vault_.emails.size();
    if (std::none_of(vault_.emails.begin(), vault_.emails.end(), remove)) {
        return;
    }
    editVault([&](VaultData& vault) { std::erase_if(vault.emails, remove); });
    if (vault_.emails.size() != before) {
        persist(false);
        clampSelection();
    }
}

void AppStore::pruneExpiredEmails(Date now) {
    const auto expired = [now](const EmailOtpRecord& record) {
        return record.isExpired(now, EmailOtpRecord::usedGraceSeconds,
                                EmailOtpRecord::maxAgeSeconds);
    };
    const auto before = vault_.emails.size();
    if (std::any_of(vault_.emails.begin(), vault_.emails.end(), expired)) {
        editVault([&](VaultData& vault) { std::erase_if(vault.emails, expired); });
    }
    // Tasks of records that are gone, pruned now or earlier by another writer.
    IdSet present;
    for (const EmailOtpRecord& record : vault_.emails) {
        present.insert(record.id);
    }
    std::erase_if(emailCleanupTasks_,
                  [&present](const auto& entry) { return !present.contains(entry.first); });
    // Records marked used by the command-line tool, or before a restart, go
    // when their grace ends.
    for (const EmailOtpRecord& record : vault_.emails) {
        if (record.usedAt && !emailCleanupTasks_.contains(record.id)) {
            const double remaining =
                EmailOtpRecord::usedGraceSeconds - secondsBetween(*record.usedAt, now);
            scheduleEmailCleanup(record.id, std::max(0.1, remaining));
        }
    }
    if (vault_.emails.size() != before) {
        persist(false);
        clampSelection();
    }
}

IdSet AppStore::emailCleanupIds() const {
    IdSet ids;
    for (const auto& entry : emailCleanupTasks_) {
        ids.insert(entry.first);
    }
    return ids;
}

void AppStore::deleteEmail(const std::string& id) {
    if (refuseChange()) {
        return;
    }
    emailCleanupTasks_.erase(id);
    editVault([&id](VaultData& vault) {
        std::erase_if(vault.emails,
                      [&id](const EmailOtpRecord& record) { return record.id == id; });
    });
    // Mail records leave no deletion record: they are never synced.
    persist(false);
    clampSelection();
}

void AppStore::clearMailCache() {
    if (refuseChange()) {
        return;
    }
    emailCleanupTasks_.clear();
    // The accounts keep their last fetched UIDs, so the next sync fetches
    // only what arrived after the cleared messages.
    editVault([](VaultData& vault) { vault.emails.clear(); });
    persist(false, toastWhenSaved(l10n().pick("已清空邮件缓存", "Mail cache cleared")));
    clampSelection();
}

void AppStore::reextractEmailWithAI(const EmailOtpRecord& record) {
    if (aiExtractingIds_.contains(record.id)) {
        return;
    }
    IdSet extracting = aiExtractingIds_;
    extracting.insert(record.id);
    setAiExtractingIds(std::move(extracting));
    auto updated = std::make_shared<EmailOtpRecord>();
    runVaultWritingOperation(
        VaultWriter::mailReextraction,
        [runner = services_.mailSync, id = record.id, updated](VaultRepository& repository,
                                                               std::stop_token) {
            *updated = runner->reextractEmailWithAI(id, repository);
        },
        [this, id = record.id, updated](std::exception_ptr error, bool) {
            const L10n text = l10n();
            if (error) {
                showToast(text.coreError(errorDescription(error)), ToastKind::failure);
            } else if (const auto code = updated->bestOtpCode()) {
                const std::string detail = updated->displayIssuer() + " · " + *code;
                showToast(text.pick("已提取 " + detail, "Extracted " + detail), ToastKind::success);
            } else if (updated->bestMagicLink()) {
                const std::string sender = updated->displayIssuer();
                showToast(
                    text.pick("已提取 " + sender + " 登录链接", "Extracted " + sender + " link"),
                    ToastKind::success);
            } else {
                showToast(text.pick("未发现验证码", "No verification code found"), ToastKind::info);
            }
            IdSet extracting = aiExtractingIds_;
            extracting.erase(id);
            setAiExtractingIds(std::move(extracting));
        });
}

void AppStore::pollMail() {
    pruneExpiredEmails();
    const std::int64_t minutes = vault_.settings.mailPollIntervalMinutes;
    if (minutes < 1 || isSyncingMail_ || !hasEnabledMailAccount()) {
        return;
    }
    if (secondsBetween(lastMailPollAt_, now()) < static_cast<double>(minutes) * 60) {
        return;
    }
    syncMail(false, true);
}

} // namespace tovrin
