#include "core/base/Json.hpp"
#include "support/JsonComparison.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary bytes through the vault's JSON reader beside nlohmann's: both
// accept the same texts (but for a NUL byte and nesting beyond the reader's
// bound, which only nlohmann takes) and read the same values, only
// DecodingError comes out, and a tree written by the vault's writer reads
// back as the same tree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (tovrin::testing::readByDocument(text) != tovrin::testing::readAsTheVaultShould(text)) {
        __builtin_trap();
    }
    try {
        const tovrin::json::Json json = tovrin::json::parse(text);
        if (tovrin::testing::readByNlohmann(tovrin::json::write(json)) !=
            tovrin::testing::describe(json)) {
            __builtin_trap();
        }
        if (json.is_string()) {
            (void)tovrin::json::parseDate(json.get<std::string>());
        }
    } catch (const tovrin::json::DecodingError&) {
    }
    return 0;
}
