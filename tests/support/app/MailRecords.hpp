/*
 * Builds the values that mail tests feed to the store and compare with. The records and the vault
 * share the account id "work", so a record from mailRecord belongs to the account that mailVault
 * enables. A report from reportOf goes into syncFinding, which turns it into a script for
 * ScriptedMailSyncRunner::setSyncScript.
 */
#pragma once

#include "core/mail/MailSyncReport.hpp"
#include "core/model/VaultData.hpp"
#include "core/vault/VaultRepository.hpp"
#include "support/app/ScriptedSyncRunners.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Mail records, sync reports and vaults for the tests of the store's mail side.
namespace tovrin::testing {

// A record from GitHub of the account "work".
inline EmailOtpRecord mailRecord(std::string id, Date receivedAt, std::optional<std::string> code,
                                 std::optional<std::string> link = std::nullopt) {
    return EmailOtpRecord::make({.id = std::move(id),
                                 .accountId = "work",
                                 .from = "GitHub <noreply@github.com>",
                                 .senderDomain = "github.com",
                                 .subject = "Sign in to GitHub",
                                 .receivedAt = receivedAt,
                                 .regexOtpCode = std::move(code),
                                 .regexMagicLink = std::move(link)});
}

// The count is not derived from the records: reportOf(5, {one}) reports five fetched mails, of
// which one is actionable.
inline MailSyncReport reportOf(std::int64_t fetched, std::vector<EmailOtpRecord> records = {},
                               std::map<std::string, std::string> errors = {}) {
    MailSyncReport report;
    report.fetchedCount = fetched;
    report.newActionableEmails = std::move(records);
    report.accountErrors = std::move(errors);
    return report;
}

// Keeps order and duplicates, so comparing the result also checks how the records are sorted.
inline std::vector<std::string> ids(const std::vector<EmailOtpRecord>& records) {
    std::vector<std::string> out;
    for (const EmailOtpRecord& record : records) {
        out.push_back(record.id);
    }
    return out;
}

// An English vault with one enabled mail account "work", changed by `more`.
inline VaultData mailVault(const std::function<void(VaultData&)>& more = {}) {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    ImapAccount account;
    account.id = "work";
    account.label = "Work";
    account.enabled = true;
    vault.imapAccounts = {account};
    // Runs last, so `more` can override any default above. The check is needed because calling an
    // empty std::function throws.
    if (more) {
        more(vault);
    }
    return vault;
}

// A sync that finds `report`, after writing `records` as the core would.
inline ScriptedMailSyncRunner::SyncScript syncFinding(MailSyncReport report,
                                                      std::vector<EmailOtpRecord> records = {}) {
    // The script owns its copies and hands out a fresh report on each run, so it can serve several
    // syncs. Each run inserts the records again at the front in their given order: a vault holding
    // [a] with records [b, c] becomes [b, c, a], and a second run gives [b, c, b, c, a].
    return [report = std::move(report), records = std::move(records)](
               VaultRepository& repository, const ScriptedMailSyncRunner::SyncCall&) {
        repository.mutate([&](VaultData& vault) {
            vault.emails.insert(vault.emails.begin(), records.begin(), records.end());
        });
        return report;
    };
}

} // namespace tovrin::testing
