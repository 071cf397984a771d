#include "core/mail/MailSyncService.hpp"

#include "core/ai/AIExtractor.hpp"
#include "core/base/CoreError.hpp"
#include "core/imap/ImapClient.hpp"
#include "core/mail/EmailFilterEvaluator.hpp"
#include "core/mail/EmailOtpExtractor.hpp"
#include "core/mail/MailSyncError.hpp"
#include "core/mime/MimeParser.hpp"
#include "core/model/EmailRecordOrder.hpp"
#include "core/model/VaultData.hpp"
#include "core/vault/VaultRepository.hpp"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <set>
#include <unordered_map>

namespace tovrin::MailSyncService {
namespace {

// A record made from a new message, before it joins the sync's records.
struct NewRecord {
    EmailOtpRecord record;
    bool likelyVerificationEmail = false;
};

struct AccountFetchOutcome {
    ImapAccount account;
    std::uint32_t highestUid = 0;
    std::int64_t fetchedCount = 0;
    // In the order the messages were fetched.
    std::vector<NewRecord> records;
    std::optional<std::string> error;
};

struct AccountUpdate {
    std::uint32_t lastUid = 0;
    std::optional<std::string> error;
};

// The text a failed fetch leaves in the report and in the account's
// lastError. Our own errors carry user-facing texts that name no secret;
// anything else gets a fixed text rather than a library's message.
std::string failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CoreError& error) {
        return error.description();
    } catch (...) {
        return "邮箱同步失败";
    }
}

std::string recordId(const ImapAccount& account, std::uint32_t uid) {
    return account.id + ":" + std::to_string(uid);
}

// The record of one fetched message, or nothing when the message is too old
// or the filter refuses it.
std::optional<NewRecord> recordOf(const ImapAccount& account, const ImapFetchedMessage& message,
                                  const EmailFilterConfig& filter, double maxAgeSeconds,
                                  const Clock& clock) {
    const std::string_view raw(reinterpret_cast<const char*>(message.rawData.data()),
                               message.rawData.size());
    const ParsedEmail parsed = MimeParser::parse(raw, clock);
    const Date now = clock();
    if (maxAgeSeconds > 0 && secondsBetween(parsed.receivedAt, now) > maxAgeSeconds) {
        return std::nullopt;
    }
    if (filter.enabled && !EmailFilterEvaluator::evaluate(filter, parsed.from, account.username,
                                                          parsed.subject, parsed.combinedText, true)
                               .accepted) {
        return std::nullopt;
    }
    const RegexOtpResult extraction =
        EmailOtpExtractor::extract(parsed.subject, parsed.combinedText);
    return NewRecord{EmailOtpRecord::make({
                         .id = recordId(account, message.uid),
                         .accountId = account.id,
                         .accountEmail = account.username,
                         .uid = message.uid,
                         .from = parsed.from,
                         .senderDomain = parsed.senderDomain,
                         .subject = parsed.subject,
                         .bodyPreview = parsed.preview,
                         .bodyText = parsed.combinedText,
                         // A sender's clock ahead of ours must not make a
                         // record that never expires.
                         .receivedAt = std::min(parsed.receivedAt, now),
                         .regexOtpCode = extraction.otpCode,
                         .regexMagicLink = extraction.magicLink,
                     }),
                     extraction.likelyVerificationEmail};
}

// Fetches one account and, on the same thread, turns its messages into
// records, so that the accounts' parsing runs in parallel as well. Messages
// whose record `stored` already holds are not parsed. A failed fetch is the
// outcome's error; a failure of the parsing is the sync's.
AccountFetchOutcome fetchAccount(const ImapAccount& account, int maxPerAccount,
                                 double maxAgeSeconds, const Clock& clock,
                                 const EmailFilterConfig& filter,
                                 const std::set<std::string>& stored) {
    ImapClient::NewMessages fetched;
    try {
        fetched = ImapClient::fetchNewMessages(account, account.lastUid, maxPerAccount,
                                               maxAgeSeconds, clock);
    } catch (...) {
        return {account, account.lastUid, 0, {}, failureText(std::current_exception())};
    }
    AccountFetchOutcome outcome{account,
                                fetched.highestUid,
                                static_cast<std::int64_t>(fetched.messages.size()),
                                {},
                                std::nullopt};
    for (const ImapFetchedMessage& message : fetched.messages) {
        if (stored.count(recordId(account, message.uid)) > 0) {
            continue;
        }
        if (std::optional<NewRecord> made =
                recordOf(account, message, filter, maxAgeSeconds, clock)) {
            outcome.records.push_back(std::move(*made));
        }
    }
    return outcome;
}

bool acceptedByFilter(const EmailFilterConfig& filter, const EmailOtpRecord& record) {
    return EmailFilterEvaluator::evaluate(filter, record.from, record.accountEmail, record.subject,
                                          record.bodyText, record.isActionable())
        .accepted;
}

// The records of one sync: stored ones first (in stored order), then new ones
// in the order they were made, so that records received at the same instant
// always sort the same way.
class RecordIndex {
public:
    explicit RecordIndex(const std::vector<EmailOtpRecord>& stored) {
        for (const EmailOtpRecord& record : stored) {
            // A vault holding one id twice (never written by this program)
            // keeps the first of them.
            if (!contains(record.id)) {
                add(record);
            }
        }
    }

    bool contains(const std::string& id) const { return positions_.count(id) > 0; }
    void add(EmailOtpRecord record) {
        positions_.emplace(record.id, records_.size());
        records_.push_back(std::move(record));
    }
    std::vector<EmailOtpRecord> takeRecords() { return std::move(records_); }

private:
    std::vector<EmailOtpRecord> records_;
    std::unordered_map<std::string, std::size_t> positions_;
};

// Picks at most four records for AI extraction, newest first. A record
// older than `windowSeconds` before `now` is passed over; the age is counted
// in seconds, so that a window longer than the clock's range cuts nothing.
std::vector<std::size_t> chooseAIJobs(const std::vector<EmailOtpRecord>& records, bool forceAI,
                                      Date now, double windowSeconds,
                                      const std::set<std::string>& newIds,
                                      const std::set<std::string>& likelyNewIds) {
    std::vector<std::size_t> jobs;
    for (std::size_t i = 0; i < records.size() && jobs.size() < maxAIJobsPerSync; ++i) {
        const EmailOtpRecord& record = records[i];
        if (i == 0 && forceAI) {
            jobs.push_back(i);
            continue;
        }
        const bool isNew = newIds.count(record.id) > 0;
        if (secondsBetween(record.receivedAt, now) > windowSeconds || record.aiAttempted ||
            (!isNew && record.aiExtraction.has_value())) {
            continue;
        }
        if (likelyNewIds.count(record.id) > 0 || record.isActionable() ||
            EmailOtpExtractor::extract(record.subject, record.bodyText).likelyVerificationEmail) {
            jobs.push_back(i);
        }
    }
    return jobs;
}

std::optional<AIEmailExtraction> runAIJob(const EmailOtpRecord& record, const AIConfig& config) {
    try {
        return AIExtractor::extract(record.from, record.senderDomain, record.subject,
                                    record.bodyText, config);
    } catch (...) {
        // A failed job only marks the record attempted; the sync reports
        // nothing for it.
        return std::nullopt;
    }
}

// The list to write, built over the records as the mutate reads them: the
// kept records in kept order, each in its current stored form when it was
// stored (so a usedAt or a re-extraction written meanwhile survives) with
// this sync's AI result applied; new records as made; records that another
// writer removed stay removed, and records it added meanwhile stay.
std::vector<EmailOtpRecord>
mergeIntoCurrent(const std::vector<EmailOtpRecord>& current,
                 const std::vector<EmailOtpRecord>& kept, const std::set<std::string>& snapshotIds,
                 const std::set<std::string>& newIds,
                 const std::map<std::string, std::optional<AIEmailExtraction>>& aiResults) {
    std::unordered_map<std::string, const EmailOtpRecord*> currentById;
    for (const EmailOtpRecord& record : current) {
        currentById.emplace(record.id, &record);
    }
    std::vector<EmailOtpRecord> merged;
    std::set<std::string> placed;
    for (const EmailOtpRecord& record : kept) {
        const auto stored = currentById.find(record.id);
        if (stored == currentById.end()) {
            if (newIds.count(record.id) > 0) {
                merged.push_back(record);
                placed.insert(record.id);
            }
            continue;
        }
        EmailOtpRecord updated = *stored->second;
        if (const auto result = aiResults.find(record.id); result != aiResults.end()) {
            updated.aiAttempted = true;
            if (result->second) {
                updated.aiExtraction = result->second;
            }
        }
        merged.push_back(std::move(updated));
        placed.insert(record.id);
    }
    for (const EmailOtpRecord& record : current) {
        const bool known = snapshotIds.count(record.id) > 0 || newIds.count(record.id) > 0;
        if (!known && placed.insert(record.id).second) {
            merged.push_back(record);
        }
    }
    sortEmailRecordsNewestFirst(merged);
    return merged;
}

} // namespace

MailSyncReport sync(VaultRepository& repository, int maxPerAccount, bool allowAI, bool forceAI,
                    double maxAgeSeconds, const Clock& clock,
                    std::optional<VaultData> fileContents) {
    const VaultData snapshot = fileContents ? std::move(*fileContents) : repository.load();

    std::vector<ImapAccount> enabled;
    std::copy_if(snapshot.imapAccounts.begin(), snapshot.imapAccounts.end(),
                 std::back_inserter(enabled), [](const ImapAccount& a) { return a.enabled; });
    if (enabled.empty()) {
        throw MailSyncError(MailSyncError::Kind::noEnabledAccounts);
    }
    const EmailFilterConfig& filter = snapshot.emailFilter;
    const AIConfig& aiConfig = snapshot.aiConfig;

    RecordIndex index(snapshot.emails);
    std::set<std::string> snapshotIds;
    for (const EmailOtpRecord& record : snapshot.emails) {
        snapshotIds.insert(record.id);
    }

    // Every account at once; a sync takes about as long as its slowest account.
    std::vector<std::future<AccountFetchOutcome>> fetches;
    fetches.reserve(enabled.size());
    for (const ImapAccount& account : enabled) {
        fetches.push_back(std::async(std::launch::async, fetchAccount, std::cref(account),
                                     maxPerAccount, maxAgeSeconds, std::cref(clock),
                                     std::cref(filter), std::cref(snapshotIds)));
    }
    std::vector<AccountFetchOutcome> outcomes;
    for (auto& fetch : fetches) {
        outcomes.push_back(fetch.get());
    }

    // Outcomes are taken in the accounts' stored order rather than as the
    // fetches finished, so new records received at the same instant keep one
    // order from run to run.
    MailSyncReport report;
    std::map<std::string, AccountUpdate> accountUpdates;
    std::set<std::string> newIds;
    std::set<std::string> likelyNewIds;
    for (AccountFetchOutcome& outcome : outcomes) {
        const ImapAccount& account = outcome.account;
        if (outcome.error) {
            accountUpdates[account.id] = {account.lastUid, outcome.error};
            report.accountErrors[account.displayName()] = *outcome.error;
            continue;
        }
        accountUpdates[account.id] = {outcome.highestUid, std::nullopt};
        report.fetchedCount += outcome.fetchedCount;
        for (NewRecord& made : outcome.records) {
            // Two accounts stored with one id make the same record ids; the
            // first account's record stands.
            const std::string id = made.record.id;
            if (index.contains(id)) {
                continue;
            }
            index.add(std::move(made.record));
            newIds.insert(id);
            if (made.likelyVerificationEmail) {
                likelyNewIds.insert(id);
            }
        }
    }

    std::vector<EmailOtpRecord> records = index.takeRecords();
    sortEmailRecordsNewestFirst(records);

    std::map<std::string, std::optional<AIEmailExtraction>> aiResults;
    if (allowAI && aiConfig.isConfigured() && (forceAI || aiConfig.autoExtractOnSync)) {
        const double window = std::isnan(maxAgeSeconds)
                                  ? aiCutOffFloorSeconds
                                  : std::max(maxAgeSeconds, aiCutOffFloorSeconds);
        const std::vector<std::size_t> jobs =
            chooseAIJobs(records, forceAI, clock(), window, newIds, likelyNewIds);
        std::vector<std::future<std::optional<AIEmailExtraction>>> running;
        for (const std::size_t job : jobs) {
            running.push_back(std::async(std::launch::async, runAIJob, std::cref(records[job]),
                                         std::cref(aiConfig)));
        }
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            std::optional<AIEmailExtraction> extraction = running[i].get();
            EmailOtpRecord& record = records[jobs[i]];
            record.aiAttempted = true;
            if (extraction) {
                record.aiExtraction = extraction;
                ++report.aiExtractedCount;
            }
            aiResults[record.id] = std::move(extraction);
        }
    }

    const Date now = clock();
    std::vector<EmailOtpRecord> kept;
    for (EmailOtpRecord& record : records) {
        if (!record.isExpired(now, EmailOtpRecord::usedGraceSeconds, maxAgeSeconds) &&
            acceptedByFilter(filter, record)) {
            kept.push_back(std::move(record));
        }
    }
    const auto cap = static_cast<std::size_t>(
        std::max<std::int64_t>(snapshot.settings.maxStoredEmails, minimumStoredEmails));
    if (kept.size() > cap) {
        kept.resize(cap);
    }

    const VaultData written = repository.mutate([&](VaultData& vault) {
        vault.emails = mergeIntoCurrent(vault.emails, kept, snapshotIds, newIds, aiResults);
        for (ImapAccount& account : vault.imapAccounts) {
            const auto update = accountUpdates.find(account.id);
            if (update != accountUpdates.end()) {
                account.lastUid = update->second.lastUid;
                account.lastSyncAt = now;
                account.lastError = update->second.error;
            }
        }
    });

    for (const EmailOtpRecord& record : written.emails) {
        if (newIds.count(record.id) > 0 && record.isActionable()) {
            report.newActionableEmails.push_back(record);
        }
    }
    report.writtenVault = written;
    return report;
}

EmailReextraction reextractEmailWithAI(std::string_view emailId, VaultRepository& repository,
                                       std::optional<VaultData> fileContents) {
    const VaultData vault = fileContents ? std::move(*fileContents) : repository.load();
    const auto found = std::find_if(vault.emails.begin(), vault.emails.end(),
                                    [&](const EmailOtpRecord& r) { return r.id == emailId; });
    if (found == vault.emails.end()) {
        throw GenericError("Tovrin", 404, "未找到该邮件记录");
    }
    const AIEmailExtraction extraction = AIExtractor::extract(
        found->from, found->senderDomain, found->subject, found->bodyText, vault.aiConfig);

    EmailOtpRecord updated = *found;
    updated.aiExtraction = extraction;
    updated.aiAttempted = true;
    // Only the two fields this call owns change, on the record as stored
    // now: a usedAt written during the request survives.
    VaultData written = repository.mutate([&](VaultData& current) {
        const auto record = std::find_if(current.emails.begin(), current.emails.end(),
                                         [&](const EmailOtpRecord& r) { return r.id == emailId; });
        if (record != current.emails.end()) {
            record->aiExtraction = extraction;
            record->aiAttempted = true;
        }
    });
    return {std::move(updated), std::move(written)};
}

std::vector<EmailOtpRecord> activeRecords(const std::vector<EmailOtpRecord>& emails,
                                          const EmailFilterConfig& filter, Date now,
                                          double usedGraceSeconds, double maxAgeSeconds) {
    std::vector<EmailOtpRecord> active;
    for (const EmailOtpRecord& record : emails) {
        if (!record.isExpired(now, usedGraceSeconds, maxAgeSeconds) &&
            acceptedByFilter(filter, record)) {
            active.push_back(record);
        }
    }
    return active;
}

} // namespace tovrin::MailSyncService
