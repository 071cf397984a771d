#pragma once

#include "core/mail/MailSyncReport.hpp"
#include "core/model/EmailOtpRecord.hpp"

#include <optional>
#include <string_view>

namespace tovrin {

class VaultRepository;

// The store's road to the mail sync service. Called off the GUI thread; the
// calls block until the core returns and throw what the core throws.
class MailSyncRunner {
public:
    virtual ~MailSyncRunner() = default;

    // `fileContents`: what the vault file holds, when the caller knows.
    virtual MailSyncReport sync(VaultRepository& repository, int maxPerAccount, bool allowAI,
                                bool forceAI, double maxAgeSeconds,
                                std::optional<VaultData> fileContents) = 0;
    virtual EmailReextraction reextractEmailWithAI(std::string_view emailId,
                                                   VaultRepository& repository,
                                                   std::optional<VaultData> fileContents) = 0;
};

// Production: MailSyncService.
class CoreMailSyncRunner final : public MailSyncRunner {
public:
    MailSyncReport sync(VaultRepository& repository, int maxPerAccount, bool allowAI, bool forceAI,
                        double maxAgeSeconds, std::optional<VaultData> fileContents) override;
    EmailReextraction reextractEmailWithAI(std::string_view emailId, VaultRepository& repository,
                                           std::optional<VaultData> fileContents) override;
};

} // namespace tovrin
