#include "core/base/SecureRandom.hpp"

#include <limits>
#include <mutex>
#include <openssl/rand.h>

namespace tovrin {
namespace {

std::mutex sourceMutex;
RandomSource testSource;

} // namespace

void fillSecureRandom(std::span<std::uint8_t> out) {
    if (out.empty()) {
        return;
    }
    bool ok = false;
    {
        std::lock_guard lock(sourceMutex);
        if (testSource) {
            ok = testSource(out);
        } else {
            ok = out.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
                 RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
        }
    }
    if (!ok) {
        throw RandomSourceError();
    }
}

std::vector<std::uint8_t> secureRandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    fillSecureRandom(bytes);
    return bytes;
}

void setRandomSourceForTesting(RandomSource source) {
    std::lock_guard lock(sourceMutex);
    testSource = std::move(source);
}

} // namespace tovrin
