/*
 * Serves the random source's hook from a replaceable function, guarded by one mutex.
 */
#include "support/RandomSourceOverride.hpp"

#include "core/base/SecureRandomHook.hpp"

#include <mutex>

namespace tovrin {
namespace {

std::mutex sourceMutex;
testing::RandomSource replacement;

} // namespace

void testing::setRandomSource(RandomSource source) {
    std::lock_guard lock(sourceMutex);
    replacement = std::move(source);
}

std::optional<bool> SecureRandomHook::substituteFill(std::span<std::uint8_t> out) {
    std::lock_guard lock(sourceMutex);
    if (!replacement) {
        return std::nullopt;
    }
    // Runs with the mutex held, so a source must not call setRandomSource itself.
    return replacement(out);
}

} // namespace tovrin
