#include "ScratchDirectory.hpp"
#include "core/vault/VaultCrypto.hpp"
#include "core/vault/VaultRepository.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <openssl/evp.h>

namespace {

using namespace tovrin;
namespace fs = std::filesystem;

// A vault of `items` entries, half TOTP items and half login credentials.
VaultData vaultOf(int items) {
    VaultData document;
    const Date created = dateFromSeconds(1'700'000'000);
    for (int i = 0; i < items; ++i) {
        const std::string n = std::to_string(i);
        if (i % 2 == 0) {
            document.totps.emplace_back("0f8fad5b-d9cb-469f-a165-" + n, "Issuer " + n,
                                        "user" + n + "@example.com", "JBSWY3DPEHPK3PXP", 6, 30,
                                        TotpAlgorithm::sha1, false,
                                        std::vector<std::string>{"work"}, created, created);
        } else {
            document.secrets.emplace_back("7c9e6679-7425-40de-944b-" + n, CredentialKind::login,
                                          "Site " + n, "site" + n + ".example.com", "user" + n,
                                          "correct-horse-" + n, "", AiAccessPolicy::prompt, "note",
                                          std::vector<std::string>{}, false, created, created);
        }
    }
    return document;
}

// open + decode of the whole vault
void BM_VaultLoad(benchmark::State& state) {
    const bench::ScratchDirectory directory;
    VaultRepository repository(directory.path());
    repository.save(vaultOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(repository.load());
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(repository.vaultURL()));
}
BENCHMARK(BM_VaultLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// encode + seal + write (temporary file, fsync, rename, fsync of the directory)
void BM_VaultSave(benchmark::State& state) {
    const bench::ScratchDirectory directory;
    VaultRepository repository(directory.path());
    const VaultData document = vaultOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        repository.save(document);
    }
}
BENCHMARK(BM_VaultSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

const std::string passphrase = "correct horse battery staple";
const std::vector<std::uint8_t> salt(16, 0x42);

void BM_DeriveKeyThroughEnvelope(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(VaultCrypto::deriveKey(passphrase, salt));
    }
}
BENCHMARK(BM_DeriveKeyThroughEnvelope)->Unit(benchmark::kMillisecond);

void BM_DeriveKeyBareOpenSsl(benchmark::State& state) {
    std::uint8_t key[32];
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(),
                          static_cast<int>(salt.size()), 210'000, EVP_sha256(), sizeof key, key);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_DeriveKeyBareOpenSsl)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
