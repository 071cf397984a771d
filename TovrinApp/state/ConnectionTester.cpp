/*
 * Forwards each trial to the core's static functions, keeping no state of its own. Results and
 * exceptions pass through unchanged, so callers such as ConnectionTests decide how to report them.
 */
#include "state/ConnectionTester.hpp"

#include "core/imap/ImapClient.hpp"
#include "core/sync/WebDavSyncService.hpp"

namespace tovrin {

// Takes no stop token, unlike the other calls, so a stop request cannot reach a running IMAP test.
ImapTestResult CoreConnectionTester::testImap(const ImapAccount& account) {
    return ImapClient::testConnection(account);
}

std::string CoreConnectionTester::testAi(const AIConfig& config, std::stop_token stop) {
    return AIExtractor::testConnection(config, stop);
}

WebDavTestResult CoreConnectionTester::testWebDav(const WebDavSyncConfig& config,
                                                  std::stop_token stop) {
    return WebDavSyncService::testConnection(config, stop);
}

// Only returns the generated configuration; `current` is const, and applying the result is left to
// the caller.
AIExtractor::GeneratedFilterConfig
CoreConnectionTester::generateFilter(std::string_view request, const EmailFilterConfig& current,
                                     const AIConfig& config, std::stop_token stop) {
    return AIExtractor::generateFilterConfig(request, current, config, stop);
}

// The views are borrowed, so the caller's strings must stay valid until this blocking call
// returns.
AIEmailExtraction CoreConnectionTester::extractSample(std::string_view from,
                                                      std::string_view senderDomain,
                                                      std::string_view subject,
                                                      std::string_view body, const AIConfig& config,
                                                      std::stop_token stop) {
    return AIExtractor::extract(from, senderDomain, subject, body, config, stop);
}

} // namespace tovrin
