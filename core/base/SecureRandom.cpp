/*
 * Fills buffers with random bytes from OpenSSL, or from a substitute fill function when the
 * program defines one, and reports a failure of either as RandomSourceError.
 */
#include "core/base/SecureRandom.hpp"

#include "core/base/CryptoLibrary.hpp"
#include "core/base/SecureRandomHook.hpp"

#include <limits>

namespace tovrin {

void fillSecureRandom(std::span<std::uint8_t> out) {
    if (out.empty()) {
        return;
    }
    std::optional<bool> ok;
    if (SecureRandomHook::substituteFill != nullptr) {
        ok = SecureRandomHook::substituteFill(out);
    }
    // Still empty when no substitute is linked in or it left the job to the system; a substitute
    // that answered false goes straight to the throw.
    if (!ok) {
        // The library call takes an int length, so a larger span fails instead of being narrowed
        // to a wrong size.
        ok = out.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
        if (*ok) {
            try {
                ok =
                    CryptoLibrary::get().randomBytes(out.data(), static_cast<int>(out.size())) == 1;
            } catch (const CryptoLibraryError&) {
                // No generator to draw from is a failing random source.
                ok = false;
            }
        }
    }
    if (!*ok) {
        throw RandomSourceError();
    }
}

std::vector<std::uint8_t> secureRandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    fillSecureRandom(bytes);
    return bytes;
}

} // namespace tovrin
