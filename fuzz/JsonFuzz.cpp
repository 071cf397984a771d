#include "core/base/Json.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary bytes through the vault JSON reader: only DecodingError may come
// out, and whatever parses must write back without failing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const tovrin::json::Json json = tovrin::json::parse(text);
        (void)tovrin::json::write(json);
        if (json.is_string()) {
            (void)tovrin::json::parseDate(json.get<std::string>());
        }
    } catch (const tovrin::json::DecodingError&) {
    }
    return 0;
}
