#include "core/totp/TotpEngine.hpp"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

// The ticker computes the code of every item once a second. Each benchmark
// does the whole work of one code (decode the Base32 secret, one HMAC,
// truncate, format) over the same items, and counts codes per second as
// items/s. The baseline differs only in how the HMAC is set up: TotpEngine
// keeps a context per thread, OpenSSL's one-shot HMAC() builds and frees one
// for every code.

namespace {

using namespace tovrin;

constexpr int itemCount = 64;

// Keys as long as the hash's output, as RFC 6238's own examples use them.
std::vector<TotpItem> sampleItems(TotpAlgorithm algorithm = TotpAlgorithm::sha1, int digits = 6) {
    const std::size_t keyLength = algorithm == TotpAlgorithm::sha1     ? 20
                                  : algorithm == TotpAlgorithm::sha256 ? 32
                                                                       : 64;
    std::vector<TotpItem> items;
    for (int i = 0; i < itemCount; ++i) {
        std::vector<std::uint8_t> key(keyLength);
        for (std::size_t b = 0; b < key.size(); ++b) {
            key[b] = static_cast<std::uint8_t>(i * 31 + b * 7 + 1);
        }
        items.emplace_back("item-" + std::to_string(i), "Issuer " + std::to_string(i),
                           "user@example.com", TotpEngine::encodeBase32(key), digits, 30, algorithm,
                           false, std::vector<std::string>{}, dateFromSeconds(0),
                           dateFromSeconds(0));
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

// Arguments: the algorithm (0 SHA-1, 1 SHA-256, 2 SHA-512) and the digits.
void BM_TotpCodes(benchmark::State& state) {
    const auto algorithm = static_cast<TotpAlgorithm>(state.range(0));
    const std::vector<TotpItem> items = sampleItems(algorithm, static_cast<int>(state.range(1)));
    const Date now = dateFromSeconds(1714979289);
    for (auto _ : state) {
        for (const TotpItem& item : items) {
            TotpCode code = TotpEngine::code(item, now);
            benchmark::DoNotOptimize(code);
        }
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(BM_TotpCodes)->ArgsProduct({{0, 1, 2}, {6, 8}})->ArgNames({"algorithm", "digits"});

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
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(BM_TotpCodesOneShotHmac);

} // namespace

BENCHMARK_MAIN();
