#pragma once

#include "core/vault/VaultCryptoError.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The two sealed envelopes of the vault, both AES-256-GCM with a 96-bit random
// nonce and a 128-bit tag:
//
//   local      "TVL1" | nonce(12) | ciphertext | tag(16)         AAD = "TVL1"
//   passphrase "TVK1" | salt(16) | nonce(12) | ciphertext | tag(16)
//                                                   AAD = "TVK1" | salt
//
// The passphrase envelope's key is PBKDF2-HMAC-SHA256 over the passphrase's
// exact UTF-8 bytes. Other programs read and write both layouts, so they carry
// no length or parameter fields; the magic is the only version mark.
//
// Every operation is a pure function of its arguments and safe on any thread.
// A failing random source raises RandomSourceError: nothing is ever sealed with
// a key, salt or nonce that did not come from it.
namespace tovrin::VaultCrypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline constexpr std::array<std::uint8_t, 4> localMagic = {'T', 'V', 'L', '1'};
inline constexpr std::array<std::uint8_t, 4> backupMagic = {'T', 'V', 'K', '1'};

inline constexpr std::size_t keyLength = 32;
inline constexpr std::size_t saltLength = 16;
inline constexpr std::size_t nonceLength = 12;
inline constexpr std::size_t tagLength = 16;
// The backup and snapshot format carries no iteration count, so the count is
// fixed for every program that shares it.
inline constexpr int pbkdf2Iterations = 210'000;

// 32 bytes from the system's secure random source.
Bytes generateKey();

// The local envelope of `plaintext` under a 32-byte key (CipherKeyError for
// any other length).
Bytes seal(ByteView plaintext, ByteView key);
// invalidEnvelope for 32 bytes or fewer or another magic; decryptionFailed for
// a wrong key or altered bytes. The plaintext is followed by `zerosAfter` zero
// bytes, room that a reader of it may want past its end.
Bytes open(ByteView envelope, ByteView key, std::size_t zerosAfter = 0);

// One full PBKDF2 derivation per call; keys are not cached.
Bytes sealWithPassphrase(ByteView plaintext, std::string_view passphrase);
// invalidEnvelope for 48 bytes or fewer or another magic (checked before any
// derivation); decryptionFailed for a wrong passphrase or altered bytes. The
// plaintext is followed by `zerosAfter` zero bytes, as open() gives them.
Bytes openWithPassphrase(ByteView envelope, std::string_view passphrase,
                         std::size_t zerosAfter = 0);

// PBKDF2-HMAC-SHA256, 210,000 iterations, 32 bytes; keyDerivationFailed when
// the derivation reports an error.
Bytes deriveKey(std::string_view passphrase, ByteView salt);

} // namespace tovrin::VaultCrypto
