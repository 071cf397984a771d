#include "core/model/VaultData.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary bytes through the vault document decoder: only DecodingError may
// come out, and the text written for a document that decodes must read back
// and write again byte for byte (the first write drops what the times of
// decoding carry below the second).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const tovrin::VaultData vault = tovrin::json::decodeDocument<tovrin::VaultData>(text);
        const std::string written = tovrin::json::encodeDocument(vault);
        const auto reread = tovrin::json::decodeDocument<tovrin::VaultData>(written);
        if (tovrin::json::encodeDocument(reread) != written) {
            __builtin_trap();
        }
    } catch (const tovrin::json::DecodingError&) {
    }
    return 0;
}
