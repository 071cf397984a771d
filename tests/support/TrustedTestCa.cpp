/*
 * Keeps one optional PEM path behind a mutex, set by tests and read through the HTTP client's
 * hook.
 */
#include "support/TrustedTestCa.hpp"

#include "core/net/HttpClientHook.hpp"

#include <mutex>

namespace tovrin {
namespace {

std::mutex caMutex;
std::optional<std::string> caFile;

} // namespace

void testing::setExtraTrustedCaFile(std::optional<std::string> pemFile) {
    std::lock_guard lock(caMutex);
    caFile = std::move(pemFile);
}

std::optional<std::string> HttpClientHook::extraTrustedCaFile() {
    std::lock_guard lock(caMutex);
    // Copied before the lock is released.
    return caFile;
}

} // namespace tovrin
