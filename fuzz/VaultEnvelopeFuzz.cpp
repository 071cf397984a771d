#include "core/vault/VaultCrypto.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

// Arbitrary bytes as a vault file sealed with the local key: only
// VaultCryptoError may come out, and nothing may read outside the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tovrin::VaultCrypto::Bytes key(32, 0x5a);
    try {
        (void)tovrin::VaultCrypto::open(std::span<const std::uint8_t>(data, size), key);
    } catch (const tovrin::VaultCryptoError&) {
    }
    return 0;
}
