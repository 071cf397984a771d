#include "core/totp/OtpauthUri.hpp"
#include "core/totp/TotpError.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary text through the otpauth URI reader: only TotpError may come out,
// and the URI written for whatever it reads must read back (a TotpError from
// that second reading escapes and counts as a finding).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tovrin::TotpItem item;
    try {
        item = tovrin::TotpEngine::parseOtpauthURI(text);
    } catch (const tovrin::TotpError&) {
        return 0;
    }
    (void)tovrin::TotpEngine::parseOtpauthURI(item.otpauthURI());
    return 0;
}
