#include "core/vault/VaultCrypto.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

// Arbitrary bytes as a vault file and as a backup: only VaultCryptoError may
// come out, and nothing may read outside the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tovrin::VaultCrypto::Bytes key(32, 0x5a);
    const std::span<const std::uint8_t> envelope(data, size);
    try {
        (void)tovrin::VaultCrypto::open(envelope, key);
    } catch (const tovrin::VaultCryptoError&) {
    }
    try {
        (void)tovrin::VaultCrypto::openWithPassphrase(envelope, "fuzz");
    } catch (const tovrin::VaultCryptoError&) {
    }
    return 0;
}
