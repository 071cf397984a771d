/*
 * Replays test scripts in place of real mail and WebDAV syncs. Each call copies its script under
 * the mutex, counts itself, stops at the gate and then runs the copy. Setters may therefore be
 * called from another thread while a sync is held.
 */
#include "support/app/ScriptedSyncRunners.hpp"

namespace tovrin::testing {

MailSyncReport ScriptedMailSyncRunner::sync(VaultRepository& repository, int maxPerAccount,
                                            bool allowAI, bool forceAI, double maxAgeSeconds,
                                            std::optional<VaultData>) {
    const SyncCall call{maxPerAccount, allowAI, forceAI, maxAgeSeconds};
    SyncScript script;
    {
        std::lock_guard lock(mutex_);
        lastCall_ = call;
        // Copied so that the script runs without the lock and may itself call the setters. As the
        // copy is taken before the gate, a script set while this call is held there applies to the
        // next call.
        script = syncScript_;
    }
    // Counted before the gate: once gate().waitForArrival() reports this call, syncCount() and
    // lastSyncCall() already include it.
    ++syncs_;
    gate_.pass();
    return script ? script(repository, call) : MailSyncReport{};
}

EmailReextraction ScriptedMailSyncRunner::reextractEmailWithAI(std::string_view emailId,
                                                               VaultRepository& repository,
                                                               std::optional<VaultData>) {
    ReextractScript script;
    {
        std::lock_guard lock(mutex_);
        script = reextractScript_;
    }
    ++reextractions_;
    gate_.pass();
    // A script writes through the repository and does not say what it
    // wrote: the store reads the file back.
    return {script ? script(emailId, repository) : EmailOtpRecord{}, std::nullopt};
}

void ScriptedMailSyncRunner::setSyncScript(SyncScript script) {
    std::lock_guard lock(mutex_);
    syncScript_ = std::move(script);
}

void ScriptedMailSyncRunner::setReextractScript(ReextractScript script) {
    std::lock_guard lock(mutex_);
    reextractScript_ = std::move(script);
}

ScriptedMailSyncRunner::SyncCall ScriptedMailSyncRunner::lastSyncCall() const {
    std::lock_guard lock(mutex_);
    return lastCall_;
}

std::optional<VaultData> ScriptedWebDavSyncRunner::sync(VaultRepository& repository,
                                                        WebDavSyncMode mode,
                                                        std::optional<VaultData> fileContents,
                                                        std::stop_token stop) {
    Script script;
    CommittingScript committingScript;
    {
        std::lock_guard lock(mutex_);
        script = script_;
        committingScript = committingScript_;
    }
    ++syncs_;
    gate_.pass();
    // Read after the gate, so a stop requested while the sync was held there is seen.
    lastSyncSawStop_ = stop.stop_requested();
    // A committing script takes precedence when both kinds are set, and the plain one is then not
    // run.
    if (committingScript) {
        return committingScript(repository, mode, std::move(fileContents));
    }
    if (script) {
        // The script's result is dropped; returning no document leaves the caller to find out what
        // was written.
        script(repository, mode);
    }
    return std::nullopt;
}

void ScriptedWebDavSyncRunner::setScript(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

void ScriptedWebDavSyncRunner::setCommittingScript(CommittingScript script) {
    std::lock_guard lock(mutex_);
    committingScript_ = std::move(script);
}

} // namespace tovrin::testing
