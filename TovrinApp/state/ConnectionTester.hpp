#pragma once

#include "core/ai/AIExtractor.hpp"
#include "core/imap/ImapTestResult.hpp"
#include "core/model/AIConfig.hpp"
#include "core/model/EmailFilterConfig.hpp"
#include "core/model/ImapAccount.hpp"
#include "core/model/WebDavSyncConfig.hpp"
#include "core/sync/WebDavTestResult.hpp"

#include <stop_token>
#include <string>
#include <string_view>

namespace tovrin {

// The settings window's road to the servers it tries out: an IMAP account, the
// AI endpoint, the WebDAV destination, and the model's filter generation and
// extraction of a sample mail. Called off the GUI thread; the calls block
// until the core returns and throw what the core throws. None of them writes
// the vault.
class ConnectionTester {
public:
    virtual ~ConnectionTester() = default;

    virtual ImapTestResult testImap(const ImapAccount& account) = 0;
    virtual std::string testAi(const AIConfig& config, std::stop_token stop) = 0;
    virtual WebDavTestResult testWebDav(const WebDavSyncConfig& config, std::stop_token stop) = 0;
    virtual AIExtractor::GeneratedFilterConfig generateFilter(std::string_view request,
                                                              const EmailFilterConfig& current,
                                                              const AIConfig& config,
                                                              std::stop_token stop) = 0;
    virtual AIEmailExtraction extractSample(std::string_view from, std::string_view senderDomain,
                                            std::string_view subject, std::string_view body,
                                            const AIConfig& config, std::stop_token stop) = 0;
};

// Production: ImapClient, AIExtractor and WebDavSyncService.
class CoreConnectionTester final : public ConnectionTester {
public:
    ImapTestResult testImap(const ImapAccount& account) override;
    std::string testAi(const AIConfig& config, std::stop_token stop) override;
    WebDavTestResult testWebDav(const WebDavSyncConfig& config, std::stop_token stop) override;
    AIExtractor::GeneratedFilterConfig generateFilter(std::string_view request,
                                                      const EmailFilterConfig& current,
                                                      const AIConfig& config,
                                                      std::stop_token stop) override;
    AIEmailExtraction extractSample(std::string_view from, std::string_view senderDomain,
                                    std::string_view subject, std::string_view body,
                                    const AIConfig& config, std::stop_token stop) override;
};

} // namespace tovrin
