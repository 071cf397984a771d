#pragma once

#include "core/base/Date.hpp"
#include "core/mail/MailSyncReport.hpp"
#include "core/mail/MailWaitTargetType.hpp"
#include "core/model/EmailFilterConfig.hpp"
#include "core/model/EmailOtpRecord.hpp"
#include "core/model/VaultData.hpp"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {
class VaultRepository;
}

// Turns new messages in the user's IMAP mailboxes into e-mail records of the
// vault, and answers the questions asked of those records. Stateless: every
// operation works on a VaultRepository and plain values, from any thread.
namespace tovrin::MailSyncService {

inline constexpr int maxAIJobsPerSync = 4;
inline constexpr double aiCutOffFloorSeconds = 60;
inline constexpr std::int64_t minimumStoredEmails = 20;

// One pass over every enabled account, fetched in parallel (at most
// `maxPerAccount` new messages each): new messages become records, AI
// extraction runs for at most four of them, expired and refused records go,
// the newest max(maxStoredEmails, 20) stay, and records and accounts are
// written in one mutate that keeps what other writers changed meanwhile.
// Throws MailSyncError::noEnabledAccounts, or the repository's failures;
// failing accounts and AI jobs only show in the report, which also carries
// the document written. A caller that knows what the vault file holds (it
// wrote or read the file last) passes it as `fileContents`, which spares
// the first read; the write reads the file anyway.
MailSyncReport sync(VaultRepository& repository, int maxPerAccount, bool allowAI, bool forceAI,
                    double maxAgeSeconds, const Clock& clock = systemNow,
                    std::optional<VaultData> fileContents = std::nullopt);

// Sends one stored record to the AI again and stores the result; the answer
// carries the document written. `fileContents` as for `sync`. An unknown id
// fails with GenericError("Tovrin", 404, "未找到该邮件记录").
EmailReextraction reextractEmailWithAI(std::string_view emailId, VaultRepository& repository,
                                       std::optional<VaultData> fileContents = std::nullopt);

// The records that are neither expired nor refused by the filter, in the
// given order.
std::vector<EmailOtpRecord>
activeRecords(const std::vector<EmailOtpRecord>& emails, const EmailFilterConfig& filter, Date now,
              double usedGraceSeconds = EmailOtpRecord::usedGraceSeconds,
              double maxAgeSeconds = EmailOtpRecord::maxAgeSeconds);

// Runs syncs until a record received at most `lookbackSeconds` before the
// call matches the needles and offers what `target` asks for, and returns it
// as stored. Fails with MailSyncError::waitTimeout after `timeoutSeconds`,
// with the vault's read failure, or with OperationCancelled when `stop` is
// requested.
EmailOtpRecord waitForCode(VaultRepository& repository,
                           std::optional<std::string> fromContains = std::nullopt,
                           std::optional<std::string> accountContains = std::nullopt,
                           MailWaitTargetType target = MailWaitTargetType::any, bool useAI = false,
                           double timeoutSeconds = 60, double pollIntervalSeconds = 3,
                           double lookbackSeconds = 15, std::stop_token stop = {},
                           const Clock& clock = systemNow);

// Whether `record` ends a wait with these needles and target (receipt time
// aside).
bool matchesWait(const EmailOtpRecord& record, const std::optional<std::string>& fromContains,
                 const std::optional<std::string>& accountContains, MailWaitTargetType target);

} // namespace tovrin::MailSyncService
