// Verification mail: starting mail syncs in the core, announcing what they
// find, the lifetime of the records in the vault, and the AI re-extraction
// of one record.
#include "state/MailDesk.hpp"

#include "platform/UrlOpener.hpp"
#include "platform/UserNotifier.hpp"
#include "state/AppClock.hpp"
#include "state/MailSyncRunner.hpp"
#include "state/Scheduler.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tovrin {

namespace {

// Messages older than this are not fetched; the same age expires a record.
constexpr double mailMaxAgeSeconds = EmailOtpRecord::maxAgeSeconds;

} // namespace

MailDesk::MailDesk(Services services, Host host)
    : services_(std::move(services)), host_(std::move(host)) {}

MailDesk::~MailDesk() = default;

Date MailDesk::now() const {
    return services_.clock->now();
}

bool MailDesk::hasEnabledAccount() const {
    return std::any_of(host_.vault().imapAccounts.begin(), host_.vault().imapAccounts.end(),
                       [](const ImapAccount& account) { return account.enabled; });
}

void MailDesk::sync(bool userInitiated, bool silent) {
    if (host_.isSyncing()) {
        return;
    }
    if (!hasEnabledAccount()) {
        if (!silent) {
            host_.showToast(
                host_.text().pick("请先添加并启用邮箱", "Add and enable a mail account first"),
                ToastKind::info);
        }
        return;
    }
    host_.setSyncing(true);
    // The poll's interval runs from the start of the last sync of any kind.
    lastPollAt_ = now();
    auto report = std::make_shared<MailSyncReport>();
    // A sync the user asked for always sends the newest record to the AI.
    host_.runVaultWritingOperation(
        VaultWriter::mailSync,
        [runner = services_.runner, report, forceAI = userInitiated](
            VaultRepository& repository, std::optional<VaultData> fileContents,
            std::stop_token) -> std::optional<VaultData> {
            *report = runner->sync(repository, syncMaxPerAccount, true, forceAI, mailMaxAgeSeconds,
                                   std::move(fileContents));
            return std::exchange(report->writtenVault, std::nullopt);
        },
        [this, report, silent](std::exception_ptr error, bool) {
            finishSync(error ? nullptr : report.get(), error, silent);
        });
}

void MailDesk::finishSync(const MailSyncReport* report, std::exception_ptr error, bool silent) {
    if (!report) {
        if (!silent) {
            host_.showToast(host_.text().coreError(errorDescription(error)), ToastKind::failure);
        }
    } else if (!report->newActionableEmails.empty()) {
        // The newest one; silent syncs announce too, and nothing else shows.
        announceNewEmail(report->newActionableEmails.front());
    } else if (silent) {
        // Nothing new and nobody asked.
    } else if (!report->accountErrors.empty()) {
        host_.showToast(host_.text().pick("同步失败：", "Sync failed: ") +
                            host_.text().coreError(report->accountErrors.begin()->second),
                        ToastKind::failure);
    } else {
        const std::string count = std::to_string(report->fetchedCount);
        host_.showToast(
            host_.text().pick("已刷新 " + count + " 封新邮件", "Synced " + count + " new messages"),
            ToastKind::success);
    }
    host_.setSyncing(false);
}

void MailDesk::announceNewEmail(const EmailOtpRecord& record) {
    const AppSettings& settings = host_.vault().settings;
    const std::string sender = record.displayIssuer();
    const auto code = record.bestOtpCode();
    if (!code && !record.bestMagicLink()) {
        return;
    }
    std::string title;
    std::string body;
    if (host_.isLocked()) {
        // Locked, nothing of the mail leaves the vault: no copy, no code
        // beside the tray icon, and a notification that only names the
        // sender. The record is in the panel once it is unlocked.
        if (!settings.notifyOnNewEmailOtp) {
            return;
        }
        title = code ? host_.text().pick("收到来自 " + sender + " 的新验证码",
                                         "New verification code from " + sender)
                     : host_.text().pick("收到来自 " + sender + " 的登录链接",
                                         "New sign-in link from " + sender);
    } else if (code) {
        if (settings.autoCopyNewEmailOtp) {
            host_.copyCode(*code, record);
        }
        if (settings.showNewOtpInMenuBar) {
            flashMenuBar(*code);
        }
        if (!settings.notifyOnNewEmailOtp) {
            return;
        }
        title = sender + host_.text().pick(" 验证码：", " Code: ") + *code;
        body = record.displaySummary();
    } else {
        // The link stays out of the notification, and nothing is copied.
        if (!settings.notifyOnNewEmailOtp) {
            return;
        }
        title = sender + host_.text().pick(" 登录链接", " Sign-in Link");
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

void MailDesk::postUserNotification(UserNotifier& notifier, bool granted, std::string title,
                                    std::string body) {
    if (!granted) {
        return;
    }
    notifier.post({.title = std::move(title), .body = std::move(body)});
}

void MailDesk::flashMenuBar(std::string text) {
    host_.setFlashText(std::move(text));
    // Replacing the timer cancels the previous flash's clearing: a newer code
    // shows for its own full time.
    flashClearTimer_ = services_.scheduler->after(menuBarFlashDuration,
                                                  [this] { host_.setFlashText(std::nullopt); });
}

void MailDesk::markEmailUsed(const std::string& id) {
    const auto record = std::find_if(host_.vault().emails.begin(), host_.vault().emails.end(),
                                     [&id](const EmailOtpRecord& email) { return email.id == id; });
    // While the vault cannot be read the mark could not be saved; the code
    // was copied all the same, so nothing is said.
    if (record == host_.vault().emails.end() || host_.isVaultUnreadable()) {
        return;
    }
    const auto index = record - host_.vault().emails.begin();
    // Used again, the grace starts again.
    host_.editVault([&](VaultData& vault) { vault.emails[index].usedAt = now(); });
    host_.save(std::nullopt);
    scheduleEmailCleanup(id, EmailOtpRecord::usedGraceSeconds);
}

bool MailDesk::openEmailLink(const EmailOtpRecord& record) {
    const auto link = record.bestMagicLink();
    if (!link || !services_.urlOpener || !services_.urlOpener->openWebLink(*link)) {
        host_.showToast(host_.text().pick("无法打开链接", "Could not open link"),
                        ToastKind::failure);
        return false;
    }
    // A copy: `record` may live in the list that the mark rewrites.
    markEmailUsed(std::string(record.id));
    return true;
}

void MailDesk::scheduleEmailCleanup(const std::string& id, double afterSeconds) {
    const auto delay = std::max(minimumEmailCleanupDelay,
                                std::chrono::milliseconds(std::llround(afterSeconds * 1000)));
    // Assigning over an entry destroys its timer, which cancels it.
    cleanupTasks_[id] = services_.scheduler->after(delay, [this, id] {
        // Erasing the entry destroys this callback: nothing captured is read
        // after it.
        MailDesk* const desk = this;
        const std::string recordId = id;
        desk->cleanupTasks_.erase(recordId);
        desk->removeRecords(
            [&recordId](const EmailOtpRecord& record) { return record.id == recordId; });
    });
}

void MailDesk::removeRecords(const std::function<bool(const EmailOtpRecord&)>& remove) {
    const auto before = host_.vault().emails.size();
    if (std::none_of(host_.vault().emails.begin(), host_.vault().emails.end(), remove)) {
        return;
    }
    host_.editVault([&](VaultData& vault) { std::erase_if(vault.emails, remove); });
    if (host_.vault().emails.size() != before) {
        host_.save(std::nullopt);
        host_.clampSelection();
    }
}

void MailDesk::pruneExpiredEmails(Date now) {
    const auto expired = [now](const EmailOtpRecord& record) {
        return record.isExpired(now, EmailOtpRecord::usedGraceSeconds,
                                EmailOtpRecord::maxAgeSeconds);
    };
    const auto before = host_.vault().emails.size();
    if (std::any_of(host_.vault().emails.begin(), host_.vault().emails.end(), expired)) {
        host_.editVault([&](VaultData& vault) { std::erase_if(vault.emails, expired); });
    }
    // Tasks of records that are gone, pruned now or earlier by another writer.
    IdSet present;
    for (const EmailOtpRecord& record : host_.vault().emails) {
        present.insert(record.id);
    }
    std::erase_if(cleanupTasks_,
                  [&present](const auto& entry) { return !present.contains(entry.first); });
    // Records marked used by the command-line tool, or before a restart, go
    // when their grace ends.
    for (const EmailOtpRecord& record : host_.vault().emails) {
        if (record.usedAt && !cleanupTasks_.contains(record.id)) {
            const double remaining =
                EmailOtpRecord::usedGraceSeconds - secondsBetween(*record.usedAt, now);
            scheduleEmailCleanup(record.id, std::max(0.1, remaining));
        }
    }
    if (host_.vault().emails.size() != before) {
        host_.save(std::nullopt);
        host_.clampSelection();
    }
}

MailDesk::IdSet MailDesk::cleanupIds() const {
    IdSet ids;
    for (const auto& entry : cleanupTasks_) {
        ids.insert(entry.first);
    }
    return ids;
}

void MailDesk::deleteEmail(const std::string& id) {
    if (host_.refuseChange()) {
        return;
    }
    cleanupTasks_.erase(id);
    host_.editVault([&id](VaultData& vault) {
        std::erase_if(vault.emails,
                      [&id](const EmailOtpRecord& record) { return record.id == id; });
    });
    // Mail records leave no deletion record: they are never synced.
    host_.save(std::nullopt);
    host_.clampSelection();
}

void MailDesk::clearMailCache() {
    if (host_.refuseChange()) {
        return;
    }
    cleanupTasks_.clear();
    // The accounts keep their last fetched UIDs, so the next sync fetches
    // only what arrived after the cleared messages.
    host_.editVault([](VaultData& vault) { vault.emails.clear(); });
    host_.save(host_.text().pick("已清空邮件缓存", "Mail cache cleared"));
    host_.clampSelection();
}

void MailDesk::reextractWithAI(const EmailOtpRecord& record) {
    if (host_.extractingIds().contains(record.id)) {
        return;
    }
    IdSet extracting = host_.extractingIds();
    extracting.insert(record.id);
    host_.setExtractingIds(std::move(extracting));
    auto updated = std::make_shared<EmailOtpRecord>();
    host_.runVaultWritingOperation(
        VaultWriter::mailReextraction,
        [runner = services_.runner, id = record.id,
         updated](VaultRepository& repository, std::optional<VaultData> fileContents,
                  std::stop_token) -> std::optional<VaultData> {
            EmailReextraction result =
                runner->reextractEmailWithAI(id, repository, std::move(fileContents));
            *updated = std::move(result.record);
            return std::move(result.writtenVault);
        },
        [this, id = record.id, updated](std::exception_ptr error, bool) {
            const L10n text = host_.text();
            if (error) {
                host_.showToast(text.coreError(errorDescription(error)), ToastKind::failure);
            } else if (const auto code = updated->bestOtpCode()) {
                const std::string detail = updated->displayIssuer() + " · " + *code;
                host_.showToast(text.pick("已提取 " + detail, "Extracted " + detail),
                                ToastKind::success);
            } else if (updated->bestMagicLink()) {
                const std::string sender = updated->displayIssuer();
                host_.showToast(
                    text.pick("已提取 " + sender + " 登录链接", "Extracted " + sender + " link"),
                    ToastKind::success);
            } else {
                host_.showToast(text.pick("未发现验证码", "No verification code found"),
                                ToastKind::info);
            }
            IdSet extracting = host_.extractingIds();
            extracting.erase(id);
            host_.setExtractingIds(std::move(extracting));
        });
}

void MailDesk::poll() {
    pruneExpiredEmails(now());
    const std::int64_t minutes = host_.vault().settings.mailPollIntervalMinutes;
    if (minutes < 1 || host_.isSyncing() || !hasEnabledAccount()) {
        return;
    }
    if (secondsBetween(lastPollAt_, now()) < static_cast<double>(minutes) * 60) {
        return;
    }
    sync(false, true);
}

} // namespace tovrin
