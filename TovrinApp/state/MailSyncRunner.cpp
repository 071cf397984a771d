/*
 * Forwards both calls to MailSyncService and keeps no state, so the service's results and
 * exceptions reach the caller unchanged.
 */
#include "state/MailSyncRunner.hpp"

#include "core/mail/MailSyncService.hpp"

namespace tovrin {

MailSyncReport CoreMailSyncRunner::sync(VaultRepository& repository, int maxPerAccount,
                                        bool allowAI, bool forceAI, double maxAgeSeconds,
                                        std::optional<VaultData> fileContents) {
    // `systemNow` is the one argument the interface does not carry, so callers of the runner
    // cannot choose the clock.
    return MailSyncService::sync(repository, maxPerAccount, allowAI, forceAI, maxAgeSeconds,
                                 systemNow, std::move(fileContents));
}

EmailReextraction CoreMailSyncRunner::reextractEmailWithAI(std::string_view emailId,
                                                           VaultRepository& repository,
                                                           std::optional<VaultData> fileContents) {
    return MailSyncService::reextractEmailWithAI(emailId, repository, std::move(fileContents));
}

} // namespace tovrin
