/*
 * Times the writing of a JSON document with 1000 or 10000 entries and the parsing of one fixed
 * date; the document is built before the loop, so only its writing is timed.
 */
#include "core/base/Json.hpp"
#include "support/JsonTree.hpp"

#include <benchmark/benchmark.h>

namespace {

using tovrin::json::Json;

Json sampleDocument(int items) {
    Json list = Json::array();
    for (int i = 0; i < items; ++i) {
        list.push_back({{"id", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                        {"issuer", "https://example.com/" + std::to_string(i)},
                        {"digits", 6},
                        {"createdAt", "2024-05-06T07:08:09Z"}});
    }
    return Json{{"totps", list}};
}

void BM_WriteVaultJson(benchmark::State& state) {
    const Json document = sampleDocument(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = tovrin::json::write(document);
        // Every pass writes the same document, so the last size times the iterations gives the
        // total written.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteVaultJson)->Arg(1000)->Arg(10000);

void BM_ParseDate(benchmark::State& state) {
    for (auto _ : state) {
        // Keeps the otherwise unused result from being optimised away.
        benchmark::DoNotOptimize(tovrin::json::parseDate("2024-05-06T07:08:09Z"));
    }
}
BENCHMARK(BM_ParseDate);

} // namespace

BENCHMARK_MAIN();
