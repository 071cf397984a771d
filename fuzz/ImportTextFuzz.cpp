#include "core/totp/TotpError.hpp"
#include "core/totp/TotpPlaintext.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Arbitrary bytes through the plaintext import: only TotpError may come out,
// and whatever it reads must export in both formats and import again (a
// TotpError from that second import escapes and counts as a finding).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        (void)tovrin::TotpEngine::importPlaintext(bytes);
    } catch (const tovrin::TotpError&) {
    }
    std::vector<tovrin::TotpItem> items;
    try {
        items = tovrin::TotpEngine::parseImportText(bytes);
    } catch (const tovrin::TotpError&) {
        return 0;
    }
    if (items.empty()) {
        return 0;
    }
    for (const tovrin::TotpPlaintextFormat format : tovrin::allTotpPlaintextFormats) {
        (void)tovrin::TotpEngine::importPlaintext(
            tovrin::TotpEngine::exportPlaintext(items, format));
    }
    return 0;
}
