#include "core/totp/TotpEngine.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Arbitrary text as a Base32 secret: decoding either gives bytes that
// encode and decode back to themselves or throws TotpError, a code is
// computed or refused the same way, normalising a secret never fails, and
// a secret that passes validation is Base32 letters only.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tovrin;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool decodes = false;
    try {
        const std::vector<std::uint8_t> bytes = TotpEngine::decodeBase32(text);
        decodes = true;
        if (bytes.empty() || TotpEngine::decodeBase32(TotpEngine::encodeBase32(bytes)) != bytes) {
            std::abort();
        }
    } catch (const TotpError& error) {
        if (error.kind() != TotpError::Kind::invalidBase32) {
            std::abort();
        }
    }
    try {
        const TotpCode code =
            TotpEngine::codeForSecret(text, 6, 30, TotpAlgorithm::sha1, dateFromSeconds(59));
        if (!decodes || code.code.size() != 6) {
            std::abort();
        }
    } catch (const TotpError&) {
        if (decodes) {
            std::abort();
        }
    }
    // The canonical form is stable, and a secret that passes the check is
    // Base32 letters only and decodes.
    const std::string secret = TotpEngine::normalizeSecret(text);
    if (TotpEngine::normalizeSecret(secret) != secret) {
        std::abort();
    }
    try {
        const std::string valid = TotpEngine::validatedSecret(text);
        if (valid != secret ||
            valid.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567") != std::string::npos ||
            TotpEngine::decodeBase32(valid).empty()) {
            std::abort();
        }
    } catch (const TotpError& error) {
        if (error.kind() != TotpError::Kind::invalidBase32) {
            std::abort();
        }
    }
    return 0;
}
