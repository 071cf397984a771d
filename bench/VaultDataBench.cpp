/*
 * Measures how long a vault takes to become JSON text and to be read back, with 1000 and 10000
 * records. Both benchmarks get their input from the same generator before the timed loop starts,
 * so building it costs no measured time. The records depend on the index alone, which keeps runs
 * comparable. Each benchmark also reports the size of the JSON and the throughput in bytes.
 */
#include "core/model/VaultData.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace tovrin;

const Date when = dateFromSeconds(1714979289);

// The base has twelve digits already, so adding the index keeps the last group of the UUID shape
// at full width without padding: index 7 gives 100000000007. It also keeps the start position of
// `substr` from going below zero.
std::string itemId(std::size_t i) {
    std::string suffix = std::to_string(100000000000 + i);
    return "0f8fad5b-d9cb-469f-a165-" + suffix.substr(suffix.size() - 12);
}

// A vault of `items` records: half TOTP items, three in ten credentials and
// two in ten mail records with a mail-sized body.
VaultData sampleVault(std::size_t items) {
    VaultData vault;
    const std::string body(600, 'x');
    for (std::size_t i = 0; i < items; ++i) {
        const std::string n = std::to_string(i);
        // The last digit of the index picks the kind, so 1000 items give 500, 300 and 200 records.
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            // The flag is true where the index divides by 7, such as 0, 14 and 21; 7 itself lands
            // in the credential branch.
            vault.totps.emplace_back(itemId(i), "Issuer " + n, "user" + n + "@example.com",
                                     "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP", 6, 30, TotpAlgorithm::sha1,
                                     i % 7 == 0, std::vector<std::string>{"work"}, when, when);
            break;
        case 5:
        case 6:
        case 7:
            vault.secrets.emplace_back(itemId(i), CredentialKind::login, "Site " + n,
                                       "site" + n + ".example.com", "user" + n,
                                       "correct-horse-battery-" + n, "", AiAccessPolicy::prompt,
                                       "note " + n, std::vector<std::string>{}, false, when, when);
            break;
        default:
            vault.emails.push_back(EmailOtpRecord{
                .id = "acc:" + n,
                .accountId = "acc",
                .accountEmail = "me@example.com",
                .uid = static_cast<std::uint32_t>(i),
                .from = "Service <noreply@service.example>",
                .senderDomain = "service.example",
                .subject = "Your verification code " + n,
                .bodyPreview = "Use 123456 to sign in",
                .bodyText = body,
                .receivedAt = when,
                .regexOtpCode = "123456",
                .regexMagicLink = "https://service.example/verify?token=" + n,
                .aiAttempted = true,
            });
            break;
        }
    }
    vault.updatedAt = when;
    return vault;
}

void BM_EncodeVault(benchmark::State& state) {
    const VaultData vault = sampleVault(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = json::encodeDocument(vault);
        // Overwritten, not summed: the vault is constant, so each pass yields the same size, and
        // the throughput below multiplies it by the iterations.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["jsonBytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeVault)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DecodeVault(benchmark::State& state) {
    // Encoded once outside the loop; the temporary vault is gone before timing begins.
    const std::string text =
        json::encodeDocument(sampleVault(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        VaultData vault = json::decodeDocument<VaultData>(text);
        benchmark::DoNotOptimize(vault.totps.data());
    }
    state.counters["jsonBytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeVault)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
