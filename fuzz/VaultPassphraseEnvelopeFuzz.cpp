#include "core/vault/VaultCrypto.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

// Arbitrary bytes as a backup or a synced snapshot sealed with a passphrase:
// only VaultCryptoError may come out. Every input that gets past the header
// costs a full key derivation, so this target runs slowly by nature; the
// local envelope has a target of its own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)tovrin::VaultCrypto::openWithPassphrase(std::span<const std::uint8_t>(data, size),
                                                      "fuzz");
    } catch (const tovrin::VaultCryptoError&) {
    }
    return 0;
}
