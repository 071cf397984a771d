#include "state/MailSyncRunner.hpp"

#include "core/mail/MailSyncService.hpp"

namespace tovrin {

MailSyncReport CoreMailSyncRunner::sync(VaultRepository& repository, int maxPerAccount,
                                        bool allowAI, bool forceAI, double maxAgeSeconds) {
    return MailSyncService::sync(repository, maxPerAccount, allowAI, forceAI, maxAgeSeconds);
}

EmailOtpRecord CoreMailSyncRunner::reextractEmailWithAI(std::string_view emailId,
                                                        VaultRepository& repository) {
    return MailSyncService::reextractEmailWithAI(emailId, repository);
}

} // namespace tovrin
