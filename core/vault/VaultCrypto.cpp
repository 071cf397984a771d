/*
 * Encrypts and decrypts whole byte strings with AES-256-GCM, in one envelope for a ready key and
 * another for a passphrase. Sealing writes a header first, the magic and for a passphrase also a
 * random salt, and then appends nonce, ciphertext and tag. Opening checks length and magic before
 * it touches the cipher. The header is authenticated as associated data in both, so a changed
 * magic or salt makes opening fail. No state is kept here between calls.
 */
#include "core/vault/VaultCrypto.hpp"

#include "core/base/CryptoLibrary.hpp"
#include "core/base/SecureRandom.hpp"
#include "core/base/Wipe.hpp"

#include <algorithm>
#include <climits>
#include <memory>

namespace tovrin::VaultCrypto {
namespace {

using Error = VaultCryptoError::Code;

// Lets unique_ptr free the context on every path, including the throws after a failed cipher step.
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const {
        CryptoLibrary::get().cipherContextFree(context);
    }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

using KeyBuffer = Wiped<Bytes>;

// OpenSSL takes these lengths as int, so a larger size must be refused before the casts below,
// which would otherwise change its value.
bool fitsInt(std::size_t size) {
    return size <= static_cast<std::size_t>(INT_MAX);
}

// Appends nonce | ciphertext | tag to `out`. A failure of the cipher to produce
// the combined form is `failure`.
void encryptInto(Bytes& out, ByteView plaintext, ByteView key, ByteView aad, Error failure) {
    // Both checks run before `out` grows, so a refused call leaves it untouched.
    if (key.size() != keyLength) {
        throw CipherKeyError();
    }
    if (!fitsInt(plaintext.size())) {
        throw VaultCryptoError(failure);
    }
    // Whatever `out` already holds is the caller's header and stays in front. With a 4-byte
    // header, start is 4 and the nonce begins at out[4]. The pointers are taken only after the
    // resize, which may move the storage.
    const std::size_t start = out.size();
    out.resize(start + nonceLength + plaintext.size() + tagLength);
    std::uint8_t* nonce = out.data() + start;
    std::uint8_t* ciphertext = nonce + nonceLength;
    std::uint8_t* tag = ciphertext + plaintext.size();
    // A fresh nonce for every call: GCM loses its protection when a nonce repeats under the same
    // key.
    fillSecureRandom({nonce, nonceLength});

    const CryptoLibrary& crypto = CryptoLibrary::get();
    CipherContext context(crypto.cipherContextNew());
    int length = 0;
    // The order matters. The cipher is chosen first, then the nonce length, and only then are key
    // and nonce given, as the nonce is read with that length. Associated data, marked by a null
    // output, goes before the plaintext, and the tag exists only after the final step. An empty
    // plaintext skips its update, since its data pointer may be null.
    const bool ok =
        context &&
        crypto.encryptInit(context.get(), crypto.aes256Gcm(), nullptr, nullptr, nullptr) == 1 &&
        crypto.cipherContextCtrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, nonceLength, nullptr) ==
            1 &&
        crypto.encryptInit(context.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
        crypto.encryptUpdate(context.get(), nullptr, &length, aad.data(),
                             static_cast<int>(aad.size())) == 1 &&
        (plaintext.empty() ||
         crypto.encryptUpdate(context.get(), ciphertext, &length, plaintext.data(),
                              static_cast<int>(plaintext.size())) == 1) &&
        crypto.encryptFinal(context.get(), ciphertext + plaintext.size(), &length) == 1 &&
        crypto.cipherContextCtrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagLength, tag) == 1;
    // Wiped before the shrink, because resize leaves the old bytes in the buffer's spare capacity.
    // The caller's header is kept.
    if (!ok) {
        wipeBytes(out.data() + start, out.size() - start);
        out.resize(start);
        throw VaultCryptoError(failure);
    }
}

// Opens nonce | ciphertext | tag (at least nonce and tag long), with
// `zerosAfter` zero bytes after the plaintext; every failure, a refused key
// included, is decryptionFailed.
Bytes decrypt(ByteView box, ByteView key, ByteView aad, std::size_t zerosAfter) {
    // These views do no bounds check of their own; both callers have already refused a box too
    // short for nonce and tag.
    const ByteView nonce = box.first(nonceLength);
    const ByteView tag = box.last(tagLength);
    const ByteView ciphertext = box.subspan(nonceLength, box.size() - nonceLength - tagLength);
    if (key.size() != keyLength || !fitsInt(ciphertext.size())) {
        throw VaultCryptoError(Error::decryptionFailed);
    }
    // GCM adds no padding, so plaintext and ciphertext are equally long. A ciphertext of 100 bytes
    // with zerosAfter 8 gives 108 bytes, the last 8 of them still zero from this construction.
    Bytes plaintext(ciphertext.size() + zerosAfter);
    // OpenSSL takes the expected tag through a non-const pointer.
    std::array<std::uint8_t, tagLength> expectedTag;
    std::copy(tag.begin(), tag.end(), expectedTag.begin());

    const CryptoLibrary& crypto = CryptoLibrary::get();
    CipherContext context(crypto.cipherContextNew());
    int length = 0;
    // The expected tag must be set before the final step, which is where it is compared; until
    // then the decrypted bytes are unverified.
    const bool ok =
        context &&
        crypto.decryptInit(context.get(), crypto.aes256Gcm(), nullptr, nullptr, nullptr) == 1 &&
        crypto.cipherContextCtrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, nonceLength, nullptr) ==
            1 &&
        crypto.decryptInit(context.get(), nullptr, nullptr, key.data(), nonce.data()) == 1 &&
        crypto.decryptUpdate(context.get(), nullptr, &length, aad.data(),
                             static_cast<int>(aad.size())) == 1 &&
        (ciphertext.empty() ||
         crypto.decryptUpdate(context.get(), plaintext.data(), &length, ciphertext.data(),
                              static_cast<int>(ciphertext.size())) == 1) &&
        crypto.cipherContextCtrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagLength,
                                 expectedTag.data()) == 1 &&
        crypto.decryptFinal(context.get(), plaintext.data() + ciphertext.size(), &length) == 1;
    if (!ok) {
        // Nothing decrypted before the tag check is handed out.
        wipeBytes(plaintext.data(), plaintext.size());
        throw VaultCryptoError(Error::decryptionFailed);
    }
    return plaintext;
}

// Reads four bytes without looking at the size, so callers must test the length first.
bool startsWith(ByteView bytes, const std::array<std::uint8_t, 4>& magic) {
    return std::equal(magic.begin(), magic.end(), bytes.begin());
}

} // namespace

Bytes generateKey() {
    return secureRandomBytes(keyLength);
}

// The reserve covers the whole envelope, so encryptInto can grow it without moving it.
Bytes seal(ByteView plaintext, ByteView key) {
    Bytes envelope(localMagic.begin(), localMagic.end());
    envelope.reserve(localMagic.size() + nonceLength + plaintext.size() + tagLength);
    encryptInto(envelope, plaintext, key, localMagic, Error::invalidEnvelope);
    return envelope;
}

// At least one byte of ciphertext is needed: an envelope of just magic, nonce and tag is
// invalidEnvelope. The size test stands first so that startsWith has its bytes.
Bytes open(ByteView envelope, ByteView key, std::size_t zerosAfter) {
    if (envelope.size() <= localMagic.size() + nonceLength + tagLength ||
        !startsWith(envelope, localMagic)) {
        throw VaultCryptoError(Error::invalidEnvelope);
    }
    return decrypt(envelope.subspan(localMagic.size()), key, localMagic, zerosAfter);
}

// The salt is new each time, so the same passphrase gives a different key for each envelope. It is
// stored in the clear behind the magic, where openWithPassphrase finds it.
Bytes sealWithPassphrase(ByteView plaintext, std::string_view passphrase) {
    Bytes envelope(backupMagic.begin(), backupMagic.end());
    envelope.reserve(backupMagic.size() + saltLength + nonceLength + plaintext.size() + tagLength);
    envelope.resize(backupMagic.size() + saltLength);
    fillSecureRandom({envelope.data() + backupMagic.size(), saltLength});
    const KeyBuffer key{deriveKey(passphrase, ByteView(envelope).subspan(backupMagic.size()))};
    // At this point the envelope is exactly magic and salt. The copy keeps the associated data
    // apart from the buffer that encryptInto resizes.
    const Bytes aad = envelope;
    encryptInto(envelope, plaintext, key.value, aad, Error::invalidEnvelope);
    return envelope;
}

// A wrong passphrase still derives a key and shows only when the tag fails, so it gives the same
// decryptionFailed as damaged data.
Bytes openWithPassphrase(ByteView envelope, std::string_view passphrase, std::size_t zerosAfter) {
    const std::size_t header = backupMagic.size() + saltLength;
    if (envelope.size() <= header + nonceLength + tagLength || !startsWith(envelope, backupMagic)) {
        throw VaultCryptoError(Error::invalidEnvelope);
    }
    const Bytes aad(envelope.begin(), envelope.begin() + header);
    const KeyBuffer key{deriveKey(passphrase, ByteView(aad).subspan(backupMagic.size()))};
    return decrypt(envelope.subspan(header), key.value, aad, zerosAfter);
}

// PBKDF2 with HMAC-SHA-256. The iteration count is not stored in the envelope, so changing
// pbkdf2Iterations would make existing passphrase envelopes fail to open. The key is returned as
// plain Bytes; the callers here put it in a KeyBuffer to have it wiped.
Bytes deriveKey(std::string_view passphrase, ByteView salt) {
    if (!fitsInt(passphrase.size()) || !fitsInt(salt.size())) {
        throw VaultCryptoError(Error::keyDerivationFailed);
    }
    const CryptoLibrary& crypto = CryptoLibrary::get();
    Bytes key(keyLength);
    // An empty passphrase is a valid (if weak) password; OpenSSL wants a
    // non-null pointer for it.
    const char* password = passphrase.empty() ? "" : passphrase.data();
    if (crypto.pbkdf2Hmac(password, static_cast<int>(passphrase.size()), salt.data(),
                          static_cast<int>(salt.size()), pbkdf2Iterations, crypto.sha256(),
                          static_cast<int>(key.size()), key.data()) != 1) {
        wipeBytes(key.data(), key.size());
        throw VaultCryptoError(Error::keyDerivationFailed);
    }
    return key;
}

} // namespace tovrin::VaultCrypto
