// What the store costs while the panel is open: the ticker's work each
// second, and publishing a whole vault (a reload, or an edit of it).
#include "bench/ScratchDirectory.hpp"
#include "core/base/SecureRandom.hpp"
#include "core/totp/TotpEngine.hpp"
#include "core/vault/VaultRepository.hpp"
#include "shell/ProductionServices.hpp"
#include "state/AppStore.hpp"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace tovrin {
namespace {

constexpr int itemCount = 1000;

VaultData largeVault() {
    VaultData vault;
    const Date created = dateFromSeconds(1'700'000'000);
    for (int index = 0; index < itemCount; ++index) {
        const auto id = "item-" + std::to_string(index);
        vault.totps.emplace_back(id, "Issuer " + std::to_string(index), "user@example.com",
                                 TotpEngine::encodeBase32(secureRandomBytes(20)), 6, 30,
                                 TotpAlgorithm::sha1, false, std::vector<std::string>{"work"},
                                 created, created);
    }
    for (int index = 0; index < 50; ++index) {
        vault.secrets.emplace_back("secret-" + std::to_string(index), CredentialKind::login,
                                   "Login " + std::to_string(index), "example.com", "alice",
                                   "password", TotpEngine::encodeBase32(secureRandomBytes(20)),
                                   AiAccessPolicy::prompt, "", std::vector<std::string>{}, false,
                                   created, created);
    }
    return vault;
}

// One second's tick: every code of 1,000 items and 50 logins, published.
void BM_TickerSecond(benchmark::State& state) {
    const auto vault = largeVault();
    TotpTicker ticker;
    auto now = systemNow();
    for (auto _ : state) {
        now += std::chrono::seconds(1);
        ticker.update(vault.totps, vault.secrets, now);
        benchmark::DoNotOptimize(ticker.totpCodes().size());
    }
    state.SetItemsProcessed(state.iterations() * (itemCount + 50));
}
BENCHMARK(BM_TickerSecond)->Unit(benchmark::kMicrosecond);

// Publishing a 1,000-item vault as a reload does: the document replaces the
// one in memory, an observer hears of it, the codes follow.
void BM_StorePublish(benchmark::State& state) {
    bench::ScratchDirectory scratch;
    const auto vault = largeVault();
    VaultRepository(scratch.path()).save(vault);
    auto services = productionAppStoreServices(scratch.path());
    AppStore store(std::move(services));
    std::size_t observed = 0;
    QObject::connect(&store, &AppStore::vaultChanged,
                     [&](const VaultData& published) { observed += published.totps.size(); });
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = vault;
        copy.updatedAt = systemNow();
        state.ResumeTiming();
        store.setVault(std::move(copy));
        store.refreshCodes();
    }
    benchmark::DoNotOptimize(observed);
}
BENCHMARK(BM_StorePublish)->Unit(benchmark::kMicrosecond);

// An edit as the operations make it: a change in place, then the save
// request, which takes the snapshot the I/O worker writes.
void BM_StoreEditAndPersist(benchmark::State& state) {
    bench::ScratchDirectory scratch;
    VaultRepository(scratch.path()).save(largeVault());
    AppStore store(productionAppStoreServices(scratch.path()));
    bool favorite = false;
    for (auto _ : state) {
        favorite = !favorite;
        store.editVault([&](VaultData& vault) { vault.totps[0].favorite = favorite; });
        store.persist(false);
    }
    store.flushPendingSave();
}
BENCHMARK(BM_StoreEditAndPersist)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tovrin

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
