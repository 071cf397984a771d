#include "core/totp/TotpEngine.hpp"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

// The ticker computes the code of every item once a second. Both benchmarks
// do the whole work of one code (decode the Base32 secret, one HMAC-SHA1,
// truncate, format) over the same items; they differ only in how the HMAC is
// set up: TotpEngine keeps a context per thread, the baseline calls OpenSSL's
// one-shot HMAC(), which builds and frees a context for every code.

namespace {

using namespace tovrin;

constexpr int itemCount = 64;

std::vector<TotpItem> sampleItems() {
    std::vector<TotpItem> items;
    for (int i = 0; i < itemCount; ++i) {
        std::vector<std::uint8_t> key(20);
        for (std::size_t b = 0; b < key.size(); ++b) {
            key[b] = static_cast<std::uint8_t>(i * 31 + b * 7 + 1);
        }
        items.emplace_back("item-" + std::to_string(i), "Issuer " + std::to_string(i),
                           "user@example.com", TotpEngine::encodeBase32(key), 6, 30,
                           TotpAlgorithm::sha1, false, std::vector<std::string>{},
                           dateFromSeconds(0), dateFromSeconds(0));
    }
    return items;
}

std::string oneShotCode(const TotpItem& item, Date time) {
    const std::vector<std::uint8_t> key = TotpEngine::decodeBase32(item.secret);
    std::uint64_t counter = static_cast<std::uint64_t>(secondsSinceEpoch(time) / item.period);
    std::uint8_t message[8];
    for (int i = 7; i >= 0; --i) {
        message[i] = static_cast<std::uint8_t>(counter & 0xff);
        counter >>= 8;
    }
    std::uint8_t mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    if (HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), message, sizeof message, mac,
             &macLength) == nullptr) {
        throw std::runtime_error("HMAC failed");
    }
    const unsigned offset = mac[macLength - 1] & 0x0f;
    const std::uint32_t value = (static_cast<std::uint32_t>(mac[offset] & 0x7f) << 24) |
                                (static_cast<std::uint32_t>(mac[offset + 1]) << 16) |
                                (static_cast<std::uint32_t>(mac[offset + 2]) << 8) |
                                mac[offset + 3];
    std::string code = std::to_string(value % 1000000);
    code.insert(0, 6 - code.size(), '0');
    return code;
}

void BM_TotpCodesReusedContext(benchmark::State& state) {
    const std::vector<TotpItem> items = sampleItems();
    const Date now = dateFromSeconds(1714979289);
    for (auto _ : state) {
        for (const TotpItem& item : items) {
            TotpCode code = TotpEngine::code(item, now);
            benchmark::DoNotOptimize(code);
        }
    }
    state.counters["codes/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * itemCount), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TotpCodesReusedContext);

void BM_TotpCodesOneShotHmac(benchmark::State& state) {
    const std::vector<TotpItem> items = sampleItems();
    const Date now = dateFromSeconds(1714979289);
    if (oneShotCode(items[0], now) != TotpEngine::code(items[0], now).code) {
        state.SkipWithError("the baseline computes other codes than the engine");
        return;
    }
    for (auto _ : state) {
        for (const TotpItem& item : items) {
            std::string code = oneShotCode(item, now);
            benchmark::DoNotOptimize(code);
        }
    }
    state.counters["codes/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * itemCount), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TotpCodesOneShotHmac);

} // namespace

BENCHMARK_MAIN();
