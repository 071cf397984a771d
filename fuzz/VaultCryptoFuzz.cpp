#include "core/vault/VaultCrypto.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

// Arbitrary bytes as a vault file or as a backup: only VaultCryptoError may
// come out, and nothing may read outside the input. The first byte picks the
// envelope, so that the cheap local one is not held up by the passphrase
// envelope's full key derivation on every input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tovrin::VaultCrypto::Bytes key(32, 0x5a);
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> envelope(data + 1, size - 1);
    try {
        if (data[0] % 2 == 0) {
            (void)tovrin::VaultCrypto::open(envelope, key);
        } else {
            (void)tovrin::VaultCrypto::openWithPassphrase(envelope, "fuzz");
        }
    } catch (const tovrin::VaultCryptoError&) {
    }
    return 0;
}
