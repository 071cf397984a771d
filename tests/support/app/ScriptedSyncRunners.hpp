#pragma once

#include "core/sync/WebDavSyncResult.hpp"
#include "state/MailSyncRunner.hpp"
#include "state/WebDavSyncRunner.hpp"
#include "support/app/Gate.hpp"

#include <atomic>
#include <functional>
#include <mutex>

namespace tovrin::testing {

// Mail sync as the test scripts it: each call passes the gate, then runs the
// script (which may write through the repository, return a report or
// throw). Without a script a sync returns an empty report.
class ScriptedMailSyncRunner final : public MailSyncRunner {
public:
    struct SyncCall {
        int maxPerAccount = 0;
        bool allowAI = false;
        bool forceAI = false;
        double maxAgeSeconds = 0;
    };
    using SyncScript = std::function<MailSyncReport(VaultRepository&, const SyncCall&)>;
    using ReextractScript = std::function<EmailOtpRecord(std::string_view, VaultRepository&)>;

    // The file's contents the store passes are left to the script to read.
    MailSyncReport sync(VaultRepository& repository, int maxPerAccount, bool allowAI, bool forceAI,
                        double maxAgeSeconds, std::optional<VaultData> fileContents) override;
    EmailReextraction reextractEmailWithAI(std::string_view emailId, VaultRepository& repository,
                                           std::optional<VaultData> fileContents) override;

    void setSyncScript(SyncScript script);
    void setReextractScript(ReextractScript script);
    Gate& gate() { return gate_; }
    int syncCount() const { return syncs_; }
    int reextractCount() const { return reextractions_; }
    SyncCall lastSyncCall() const;

private:
    mutable std::mutex mutex_;
    SyncScript syncScript_;
    ReextractScript reextractScript_;
    SyncCall lastCall_;
    std::atomic<int> syncs_ = 0;
    std::atomic<int> reextractions_ = 0;
    Gate gate_;
};

// WebDAV sync as the test scripts it. A Script's sync leaves the reading of
// its outcome to the caller; a CommittingScript gets what the caller said the
// vault file holds and answers the document it committed. Without a script a
// sync does nothing.
class ScriptedWebDavSyncRunner final : public WebDavSyncRunner {
public:
    using Script = std::function<WebDavSyncResult(VaultRepository&, WebDavSyncMode)>;
    using CommittingScript = std::function<std::optional<VaultData>(
        VaultRepository&, WebDavSyncMode, std::optional<VaultData> fileContents)>;

    std::optional<VaultData> sync(VaultRepository& repository, WebDavSyncMode mode,
                                  std::optional<VaultData> fileContents,
                                  std::stop_token stop) override;

    void setScript(Script script);
    void setCommittingScript(CommittingScript script);
    Gate& gate() { return gate_; }
    int syncCount() const { return syncs_; }
    // Whether the last sync had been asked to stop by the time its script ran.
    bool lastSyncSawStop() const { return lastSyncSawStop_; }

private:
    std::mutex mutex_;
    Script script_;
    CommittingScript committingScript_;
    std::atomic<bool> lastSyncSawStop_ = false;
    std::atomic<int> syncs_ = 0;
    Gate gate_;
};

} // namespace tovrin::testing
