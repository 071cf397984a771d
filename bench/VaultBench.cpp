#include "ScratchDirectory.hpp"
#include "core/base/Json.hpp"
#include "core/vault/VaultCrypto.hpp"
#include "core/vault/VaultRepository.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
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

// The typical vault: 200 TOTP items, 60 credentials and 60 kept mails, about
// half a megabyte of JSON.
VaultData typicalVault() {
    VaultData document;
    const Date created = dateFromSeconds(1'700'000'000);
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        document.totps.emplace_back("0f8fad5b-d9cb-469f-a165-" + n, "Issuer " + n,
                                    "user" + n + "@example.com", "JBSWY3DPEHPK3PXP", 6, 30,
                                    TotpAlgorithm::sha1, false, std::vector<std::string>{"work"},
                                    created, created);
    }
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i);
        document.secrets.emplace_back("7c9e6679-7425-40de-944b-" + n, CredentialKind::login,
                                      "Site " + n, "https://site" + n + ".example.com/login",
                                      "user" + n, "correct-horse-" + n, "", AiAccessPolicy::prompt,
                                      "note", std::vector<std::string>{}, false, created, created);
    }
    for (int i = 0; i < 60; ++i) {
        EmailOtpRecord mail;
        mail.id = "account:" + std::to_string(i);
        mail.accountId = "account";
        mail.from = "Example <no-reply@example.com>";
        mail.subject = "Your code is 123456";
        mail.bodyPreview = std::string(200, 'p');
        mail.bodyText = std::string(8000, 'b') + " https://example.com/verify?t=abc";
        mail.receivedAt = created;
        document.emails.push_back(std::move(mail));
    }
    return document;
}

VaultData sizedVault(std::int64_t items) {
    return items == 0 ? typicalVault() : vaultOf(static_cast<int>(items));
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// Runs the path and its floor one after the other in every iteration, so
// that both see the same machine, and reports their medians, the ratio and
// the goal it is held to.
template <class Path, class Floor>
void besideFloor(benchmark::State& state, double goal, Path path, Floor floor) {
    std::vector<double> paths, floors;
    for (auto _ : state) {
        auto started = std::chrono::steady_clock::now();
        path();
        auto between = std::chrono::steady_clock::now();
        floor();
        auto ended = std::chrono::steady_clock::now();
        paths.push_back(std::chrono::duration<double, std::milli>(between - started).count());
        floors.push_back(std::chrono::duration<double, std::milli>(ended - between).count());
    }
    const double pathMedian = median(paths), floorMedian = median(floors);
    state.counters["path_ms"] = pathMedian;
    state.counters["floor_ms"] = floorMedian;
    state.counters["ratio"] = floorMedian > 0 ? pathMedian / floorMedian : 0;
    state.counters["goal"] = goal;
}

// Open (read + decrypt + decode) beside a bare parse of the same JSON;
// argument 0 is the typical vault.
void BM_VaultOpenBesideParse(benchmark::State& state) {
    const bench::ScratchDirectory directory;
    VaultRepository repository(directory.path());
    const VaultData document = sizedVault(state.range(0));
    repository.save(document);
    const std::string text = json::encodeDocument(document);
    besideFloor(
        state, state.range(0) == 0 ? 0 : 1.1, [&] { benchmark::DoNotOptimize(repository.load()); },
        [&] { benchmark::DoNotOptimize(json::Json::parse(text)); });
    state.counters["goal_ms"] = state.range(0) == 0 ? 5 : 0;
}
BENCHMARK(BM_VaultOpenBesideParse)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// Encoding for a save beside a bare dump() of the same document's tree.
void BM_VaultEncodeBesideDump(benchmark::State& state) {
    const VaultData document = sizedVault(state.range(0));
    const json::Json tree = json::parse(json::encodeDocument(document));
    besideFloor(
        state, 1.5, [&] { benchmark::DoNotOptimize(json::encodeDocument(document)); },
        [&] { benchmark::DoNotOptimize(tree.dump()); });
}
BENCHMARK(BM_VaultEncodeBesideDump)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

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
