// Loads the vault in DATA_DIR, draws from the random source and computes a
// TOTP code, in a process of its own that does not link libcrypto, so that
// the library it opens is the one the loader finds for it. Prints one line
// per step: "vault <items or error>", "random <ok or error>", "totp <code or
// error>".
#include "core/base/CoreError.hpp"
#include "core/base/SecureRandom.hpp"
#include "core/totp/TotpEngine.hpp"
#include "core/vault/VaultRepository.hpp"

#include <array>
#include <cstdio>
#include <functional>
#include <string>

namespace {

void step(const char* name, const std::function<std::string()>& run) {
    std::string outcome;
    try {
        outcome = run();
    } catch (const tovrin::CoreError& error) {
        outcome = error.description();
    }
    std::printf("%s %s\n", name, outcome.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: CryptoLoadProbe DATA_DIR\n", stderr);
        return 2;
    }
    step("vault", [&] {
        return std::to_string(tovrin::VaultRepository(argv[1]).load().totps.size()) + " items";
    });
    step("random", [] {
        std::array<std::uint8_t, 16> bytes{};
        tovrin::fillSecureRandom(bytes);
        return std::string("ok");
    });
    step("totp", [] {
        // RFC 4226's first test value.
        const std::string key = "12345678901234567890";
        return tovrin::TotpEngine::hotp(
            {reinterpret_cast<const std::uint8_t*>(key.data()), key.size()}, 0, 6,
            tovrin::TotpAlgorithm::sha1);
    });
}
