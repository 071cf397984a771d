// One bidirectional WebDAV sync against the Apache test server on loopback,
// and the share of it that is key derivation: such a sync opens the remote
// snapshot and seals the merged one, one PBKDF2 derivation each.

#include "ScratchDirectory.hpp"
#include "core/base/ItemId.hpp"
#include "core/sync/WebDavSyncService.hpp"
#include "core/vault/VaultRepository.hpp"
#include "support/ServerEnvironment.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

namespace {

using namespace tovrin;

// A vault of a typical size: 40 TOTP items, 20 credentials, 2 mail accounts.
void fill(VaultData& vault) {
    // One reading of the clock serves all TOTP items and credentials, so their creation and update
    // times are equal.
    const Date now = dateFromSeconds(secondsSinceEpoch(systemNow()));
    for (int index = 0; index < 40; ++index) {
        TotpItem item;
        item.id = newItemId();
        item.issuer = "Issuer " + std::to_string(index);
        item.account = "user" + std::to_string(index) + "@example.com";
        // The secrets run from 16 characters at index 0 to 23 at index 7, then start again at
        // index 8.
        item.secret = "JBFHX9CSUMMI2IFV" + std::string(index % 8, 'A');
        item.createdAt = item.updatedAt = now;
        vault.totps.push_back(item);
    }
    for (int index = 0; index < 20; ++index) {
        SecretItem item;
        item.id = newItemId();
        item.name = "credential " + std::to_string(index);
        item.value = std::string(32, 'v');
        item.createdAt = item.updatedAt = now;
        vault.secrets.push_back(item);
    }
    for (int index = 0; index < 2; ++index) {
        ImapAccount account;
        account.id = newItemId();
        account.host = "imap" + std::to_string(index) + ".example.com";
        account.username = "user@example.com";
        vault.imapAccounts.push_back(account);
    }
}

// Converts to floating-point seconds, so nothing is cut off: 1500 microseconds give 0.0015.
double secondsOf(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void BM_BidirectionalSync(benchmark::State& state) {
    std::map<std::string, std::string> apache;
    try {
        apache = testing::serverEnvironment("apache");
    } catch (const std::exception&) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed before `apache` is read.
        state.SkipWithError("the Apache test server is not running");
        return;
    }
    const bench::ScratchDirectory directory;
    VaultRepository repository(directory.path());
    repository.mutate([&](VaultData& vault) {
        fill(vault);
        // The library may call this function several times while it settles the iteration count;
        // the new id gives each call a remote folder of its own.
        vault.syncConfig.url = apache.at("APACHE_DAV_URL") + "bench-" + newItemId() + "/";
        vault.syncConfig.username = apache.at("APACHE_USER");
        vault.syncConfig.password = apache.at("APACHE_PASSWORD");
        vault.syncConfig.passphrase = "benchmark passphrase";
    });
    // Left untimed, because the first sync has no remote snapshot to open and would not match the
    // ones measured below.
    WebDavSyncService::sync(repository, WebDavSyncMode::bidirectional); // creates the remote file

    // The content of the salt does not change the cost of PBKDF2, so fixed bytes of the proper
    // length will do.
    const std::vector<std::uint8_t> salt(VaultCrypto::saltLength, 7);
    std::chrono::steady_clock::duration derivation{};
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const WebDavSyncResult result =
            WebDavSyncService::sync(repository, WebDavSyncMode::bidirectional);
        const auto synced = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(result);
        // The two derivations the sync just made, timed alone.
        benchmark::DoNotOptimize(VaultCrypto::deriveKey("benchmark passphrase", salt));
        benchmark::DoNotOptimize(VaultCrypto::deriveKey("benchmark passphrase", salt));
        const auto derived = std::chrono::steady_clock::now();
        total += synced - started;
        derivation += derived - synced;
        // Only the sync counts as iteration time. The two derivations run in the same pass but
        // stay out of the reported time, which works because the benchmark is registered with
        // UseManualTime.
        state.SetIterationTime(secondsOf(synced - started));
    }
    const double iterations = static_cast<double>(state.iterations());
    // Averages per iteration: 2 seconds over 4 iterations give 500 ms.
    state.counters["sync_ms"] = secondsOf(total) * 1000 / iterations;
    state.counters["keyDerivation_ms"] = secondsOf(derivation) * 1000 / iterations;
    // Derived by subtraction, not measured: a sync of 120 ms with 90 ms of derivation leaves 30 ms
    // for network, merging and the rest.
    state.counters["rest_ms"] = secondsOf(total - derivation) * 1000 / iterations;
}
// The three seconds are counted in manual time, so the run itself takes longer by the repeated
// derivations.
BENCHMARK(BM_BidirectionalSync)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

BENCHMARK_MAIN();
