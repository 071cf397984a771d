#pragma once

#include "core/model/EmailOtpRecord.hpp"
#include "core/model/VaultData.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tovrin {

// What one mail sync did, for the caller to announce.
struct MailSyncReport {
    // Messages the successful fetches returned, also those skipped later.
    std::int64_t fetchedCount = 0;
    // AI jobs of this sync that returned an extraction.
    std::int64_t aiExtractedCount = 0;
    // Records made by this sync that were kept and offer a code or a link,
    // newest first.
    std::vector<EmailOtpRecord> newActionableEmails;
    // Display name of each account whose fetch failed, to the failure's text.
    std::map<std::string, std::string> accountErrors;
    // The document the sync wrote, as written: the caller can take it instead
    // of reading the file again. None from a sync that did not say.
    std::optional<VaultData> writtenVault;

    bool operator==(const MailSyncReport&) const = default;
};

// One record sent to the AI again: the record as updated, and the document
// the write left in the file (none from a caller that did not say).
struct EmailReextraction {
    EmailOtpRecord record;
    std::optional<VaultData> writtenVault;
};

} // namespace tovrin
