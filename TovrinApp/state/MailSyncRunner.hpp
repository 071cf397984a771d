#pragma once

#include "core/mail/MailSyncReport.hpp"
#include "core/model/EmailOtpRecord.hpp"

#include <string_view>

namespace tovrin {

class VaultRepository;

// The store's road to the mail sync service. Called off the GUI thread; the
// calls block until the core returns and throw what the core throws.
class MailSyncRunner {
public:
    virtual ~MailSyncRunner() = default;

    virtual MailSyncReport sync(VaultRepository& repository, int maxPerAccount, bool allowAI,
                                bool forceAI, double maxAgeSeconds) = 0;
    virtual EmailOtpRecord reextractEmailWithAI(std::string_view emailId,
                                                VaultRepository& repository) = 0;
};

// Production: MailSyncService.
class CoreMailSyncRunner final : public MailSyncRunner {
public:
    MailSyncReport sync(VaultRepository& repository, int maxPerAccount, bool allowAI, bool forceAI,
                        double maxAgeSeconds) override;
    EmailOtpRecord reextractEmailWithAI(std::string_view emailId,
                                        VaultRepository& repository) override;
};

} // namespace tovrin
