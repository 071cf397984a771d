// The sync in its three modes, the sealed snapshot, and how outcomes reach
// the local vault.

#include "core/sync/WebDavSyncService.hpp"

#include "core/base/Text.hpp"
#include "core/vault/VaultRepository.hpp"

#include <condition_variable>
#include <mutex>

namespace tovrin::WebDavSyncService {

namespace {

CommittedSync resultOf(WebDavSyncMode mode, VaultData committed, bool uploaded, bool downloaded,
                       bool remoteCreated, Date now) {
    WebDavSyncResult result{.mode = std::string(rawValue(mode)),
                            .totpCount = static_cast<int>(committed.totps.size()),
                            .secretCount = static_cast<int>(committed.secrets.size()),
                            .imapAccountCount = static_cast<int>(committed.imapAccounts.size()),
                            .uploaded = uploaded,
                            .downloaded = downloaded,
                            .remoteCreated = remoteCreated,
                            .syncedAt = now};
    return {std::move(result), std::move(committed)};
}

// The success of a sync as the vault remembers it; `change` runs first.
VaultData commit(VaultRepository& repository, Date now,
                 const std::function<void(VaultData&)>& change = {}) {
    return repository.mutate([&](VaultData& vault) {
        if (change) {
            change(vault);
        }
        vault.syncConfig.lastSyncAt = now;
        vault.syncConfig.lastError.reset();
    });
}

// The vault keeps dates to the whole second; so does the sync's reference
// time, so that the result's `syncedAt` is the `lastSyncAt` read back and a
// deletion record exactly 90 days old is still 90 days old.
Date syncTime(const Clock& clock) {
    return dateFromSeconds(secondsSinceEpoch(clock()));
}

// A server may name a file by a weak ETag during the first second after it
// was written (Apache does), and a weak ETag never satisfies If-Match: the
// repeat after a 412 then waits until the server can give a strong one.
constexpr std::chrono::milliseconds strongETagDelay{1100};

bool isWeak(const std::optional<std::string>& etag) {
    return etag && etag->starts_with("W/");
}

// Returns early when a stop is requested; the next request then ends at once.
void waitUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, duration, [] { return false; });
}

struct Target {
    std::string url;
    std::string passphrase;
};

CommittedSync push(VaultRepository& repository, const WebDavSyncConfig& config,
                   const Target& target, std::stop_token stop, const Clock& clock) {
    const Date now = syncTime(clock);
    const VaultCrypto::Bytes snapshot = sealedSnapshot(repository.load(), target.passphrase);
    const WebDavUploadOutcome outcome = upload(target.url, snapshot, config, std::nullopt, stop);
    if (!outcome.stored) {
        throw WebDavSyncError::conflictRetryExhausted();
    }
    return resultOf(WebDavSyncMode::push, commit(repository, now), true, false, outcome.created,
                    now);
}

CommittedSync pull(VaultRepository& repository, const WebDavSyncConfig& config,
                   const Target& target, std::stop_token stop, const Clock& clock) {
    const RemoteVault remote = fetchRemote(target.url, config, target.passphrase, stop);
    const Date now = syncTime(clock);
    VaultData committed = commit(repository, now, [&](VaultData& vault) {
        if (remote.vault) {
            vault = merge(vault, *remote.vault, now);
        }
    });
    return resultOf(WebDavSyncMode::pull, std::move(committed), false, remote.vault.has_value(),
                    false, now);
}

CommittedSync bidirectional(VaultRepository& repository, const WebDavSyncConfig& config,
                            const Target& target, std::stop_token stop, const Clock& clock) {
    // Another device may write between our GET and PUT; its 412 earns one
    // full repeat with a fresh fetch and merge.
    for (bool retryAvailable = true;; retryAvailable = false) {
        const RemoteVault remote = fetchRemote(target.url, config, target.passphrase, stop);
        const Date now = syncTime(clock);
        const VaultData local = repository.load();
        const VaultData merged = remote.vault ? merge(local, *remote.vault, now) : local;
        const VaultCrypto::Bytes snapshot = sealedSnapshot(merged, target.passphrase);
        const WebDavUploadOutcome outcome = upload(target.url, snapshot, config, remote.etag, stop);
        if (outcome.conflict) {
            if (retryAvailable) {
                if (isWeak(remote.etag)) {
                    waitUnlessStopped(strongETagDelay, stop);
                }
                continue;
            }
            throw WebDavSyncError::conflictRetryExhausted();
        }
        // Merging into the current document, not overwriting it, keeps what
        // was edited or deleted locally while the requests were running.
        VaultData committed =
            commit(repository, now, [&](VaultData& vault) { vault = merge(vault, merged, now); });
        return resultOf(WebDavSyncMode::bidirectional, std::move(committed), true,
                        remote.vault.has_value(), outcome.created || !remote.vault, now);
    }
}

std::string descriptionOf(const std::exception& error) {
    if (const auto* coreError = dynamic_cast<const CoreError*>(&error)) {
        return coreError->description();
    }
    return error.what();
}

CommittedSync run(VaultRepository& repository, WebDavSyncMode mode,
                  const std::optional<WebDavSyncConfig>& configOverride,
                  std::optional<VaultData> fileContents, std::stop_token stop, const Clock& clock) {
    const WebDavSyncConfig config = configOverride ? *configOverride
                                    : fileContents ? fileContents->syncConfig
                                                   : repository.load().syncConfig;
    const std::optional<Url> url = config.remoteVaultURL();
    if (!url) {
        if (!text::isBlank(config.url)) {
            throw WebDavSyncError::invalidURL(config.url);
        }
        throw WebDavSyncError::notConfigured();
    }
    const std::optional<std::string> passphrase = trimmedNonEmpty(config.passphrase);
    if (!passphrase) {
        throw WebDavSyncError::notConfigured();
    }
    const Target target{url->text(), *passphrase};
    try {
        switch (mode) {
        case WebDavSyncMode::push:
            return push(repository, config, target, stop, clock);
        case WebDavSyncMode::pull:
            return pull(repository, config, target, stop, clock);
        case WebDavSyncMode::bidirectional:
            break;
        }
        return bidirectional(repository, config, target, stop, clock);
    } catch (const std::exception& error) {
        const std::string description = descriptionOf(error);
        try {
            repository.mutate([&](VaultData& vault) { vault.syncConfig.lastError = description; });
        } catch (...) {
            // The failure that caused this one is what the caller must see.
        }
        throw;
    }
}

} // namespace

WebDavSyncResult sync(VaultRepository& repository, WebDavSyncMode mode,
                      const std::optional<WebDavSyncConfig>& configOverride, std::stop_token stop,
                      const Clock& clock) {
    return run(repository, mode, configOverride, std::nullopt, std::move(stop), clock).result;
}

CommittedSync syncCommitting(VaultRepository& repository, WebDavSyncMode mode,
                             std::optional<VaultData> fileContents, std::stop_token stop,
                             const Clock& clock) {
    return run(repository, mode, std::nullopt, std::move(fileContents), std::move(stop), clock);
}

} // namespace tovrin::WebDavSyncService
