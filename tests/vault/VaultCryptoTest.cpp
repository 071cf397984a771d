/*
 * Checks the two envelope formats, the passphrase key derivation and the error texts of
 * VaultCrypto. Fixed envelopes and digests made elsewhere must open or match, and freshly sealed
 * envelopes must open again with the expected size and magic. Rejections run through tables of
 * envelope, key and expected code, with failureOf turning a thrown VaultCryptoError into a value
 * to compare. The tests share localKey and passphrase, and the one that swaps the random source
 * puts it back before it ends.
 */
#include "core/vault/VaultCrypto.hpp"

#include "core/base/SecureRandom.hpp"
#include "support/RandomSourceOverride.hpp"

#include <gtest/gtest.h>
#include <string>

namespace tovrin {
namespace {

using VaultCrypto::Bytes;
using Code = VaultCryptoError::Code;

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Takes two digits at a time; the bound drops a lone last digit, so "abc" gives the single byte
// ab. A pair such as "zz" makes std::stoi throw.
Bytes fromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// Wraps past 255 through the cast: sequence(3, 254) is fe, ff, 00.
Bytes sequence(std::size_t count, std::uint8_t first = 0) {
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::uint8_t>(first + i);
    }
    return out;
}

// nullopt means the operation finished, so comparing the result with a Code fails on success as
// well as on a wrong code. An exception of another type passes through and fails the test.
template <typename Operation> std::optional<Code> failureOf(Operation&& operation) {
    try {
        operation();
    } catch (const VaultCryptoError& error) {
        return error.code();
    }
    return std::nullopt;
}

// Both constants are inputs of the fixed envelopes below; changing either makes its envelope fail
// to open.
const Bytes localKey = sequence(32);
const std::string passphrase = "correct horse battery staple";

// Envelopes made by another AES-GCM implementation (Python's `cryptography`)
// with key 00..1f (local) or the passphrase above and salt 00..0f, nonce
// 64..6f, plaintext {"version":1}.
const char* const foreignLocalEnvelope =
    "54564c316465666768696a6b6c6d6e6f3339a8030b9a3ff1504065d9a7bf1c74d08f20105d8488b2592ac8e20d";
// Laid out as 4 bytes of magic, 16 of salt, 12 of nonce, 13 of ciphertext and 16 of tag, 61 in
// all. The indexes altered in the rejection table rest on these offsets.
const char* const foreignPassphraseEnvelope =
    "54564b31000102030405060708090a0b0c0d0e0f6465666768696a6b6c6d6e6f67cc694cde8599cfd5916dd52e"
    "07f2575d0136f9f1fa7a2597e4277ca4";

// Sealing and opening in the same code could agree on a wrong layout. Envelopes from another
// implementation pin the field order and the derivation.
TEST(VaultCryptoTest, OpensEnvelopesSealedElsewhere) {
    EXPECT_EQ(VaultCrypto::open(fromHex(foreignLocalEnvelope), localKey),
              bytes(R"({"version":1})"));
    EXPECT_EQ(VaultCrypto::openWithPassphrase(fromHex(foreignPassphraseEnvelope), passphrase),
              bytes(R"({"version":1})"));
}

// The derivation has no random part, so a changed hash or iteration count shows here; it would
// also leave existing passphrase envelopes unopenable.
TEST(VaultCryptoTest, DerivesPbkdf2HmacSha256KnownAnswers) {
    // Reference values from Python's hashlib.pbkdf2_hmac("sha256", ..., 210000, 32).
    EXPECT_EQ(VaultCrypto::deriveKey("password", bytes("salt")),
              fromHex("9d5f68774306eaee6c79c5b4d3a263907f81c55d4daa1c50585e1e849065e090"));
    EXPECT_EQ(VaultCrypto::deriveKey(passphrase, sequence(16)),
              fromHex("18465cade096c185b5f60765891fca3f74477e23fd9b6fc88faf7831a91753ac"));
}

TEST(VaultCryptoTest, SealsFreshEnvelopesThatOpen) {
    // The second plaintext is longer than a 16-bit length could count (65,535).
    const Bytes plaintexts[] = {bytes("x"), bytes(std::string(70'000, 'v'))};
    for (const Bytes& plaintext : plaintexts) {
        const Bytes first = VaultCrypto::seal(plaintext, localKey);
        const Bytes second = VaultCrypto::seal(plaintext, localKey);
        // The local form adds 4 bytes of magic, 12 of nonce and 16 of tag, 32 in all.
        EXPECT_EQ(first.size(), plaintext.size() + 32);
        EXPECT_EQ(Bytes(first.begin(), first.begin() + 4), bytes("TVL1"));
        // Equal plaintext and key must still give different envelopes: AES-GCM loses its
        // protection when a nonce repeats under one key.
        EXPECT_NE(first, second);
        EXPECT_EQ(VaultCrypto::open(first, localKey), plaintext);
        EXPECT_EQ(VaultCrypto::open(second, localKey), plaintext);
    }

    const Bytes plaintext = bytes(R"({"totps":[]})");
    const Bytes first = VaultCrypto::sealWithPassphrase(plaintext, passphrase);
    const Bytes second = VaultCrypto::sealWithPassphrase(plaintext, passphrase);
    // The passphrase form also carries the salt: 4 + 16 + 12 + 16 = 48.
    EXPECT_EQ(first.size(), plaintext.size() + 48);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 4), bytes("TVK1"));
    // Fresh salt and nonce every time.
    EXPECT_NE(Bytes(first.begin() + 4, first.begin() + 32),
              Bytes(second.begin() + 4, second.begin() + 32));
    EXPECT_EQ(VaultCrypto::openWithPassphrase(first, passphrase), plaintext);
    EXPECT_EQ(VaultCrypto::openWithPassphrase(second, passphrase), plaintext);

    EXPECT_EQ(VaultCrypto::generateKey().size(), 32u);
    EXPECT_NE(VaultCrypto::generateKey(), VaultCrypto::generateKey());
}

TEST(VaultCryptoTest, LocalEnvelopeRejectsShortForeignAndAlteredInput) {
    const Bytes sealed = VaultCrypto::seal(bytes("secret"), localKey);
    // Magic, nonce and tag already fill 32 bytes, which leaves no ciphertext, so this has to be a
    // format error.
    Bytes thirtyTwo = bytes("TVL1");
    thirtyTwo.resize(32, 0);
    Bytes otherKey = localKey;
    // The key keeps its length, so the failure has to come from the tag.
    otherKey[31] ^= 1;

    struct Case {
        const char* name;
        Bytes envelope;
        Bytes key;
        Code expected;
    };
    // What length and magic can tell is invalidEnvelope; what needs the key is decryptionFailed.
    // seal accepts an empty plaintext, but open refuses the 32 bytes it yields.
    const Case cases[] = {
        {"empty", {}, localKey, Code::invalidEnvelope},
        {"32 bytes with the magic", thirtyTwo, localKey, Code::invalidEnvelope},
        {"sealed empty plaintext", VaultCrypto::seal({}, localKey), localKey,
         Code::invalidEnvelope},
        {"passphrase envelope", fromHex(foreignPassphraseEnvelope), localKey,
         Code::invalidEnvelope},
        {"wrong key", sealed, otherKey, Code::decryptionFailed},
        {"key AES refuses", sealed, sequence(16), Code::decryptionFailed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf([&] { VaultCrypto::open(c.envelope, c.key); }), c.expected) << c.name;
    }

    // Every byte is covered: the magic by the format check, the rest by the tag.
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        Bytes altered = sealed;
        // On a letter of the magic this flips the case, T to t, so a comparison that ignored case
        // would be caught. The envelope has 6 + 32 = 38 bytes, and indexes 4 to 37 fall in nonce,
        // ciphertext and tag.
        altered[i] ^= 0x20;
        EXPECT_EQ(failureOf([&] { VaultCrypto::open(altered, localKey); }),
                  i < 4 ? Code::invalidEnvelope : Code::decryptionFailed)
            << "byte " << i;
    }
}

// One byte above the refused 32, which catches a length check that is off by one.
TEST(VaultCryptoTest, LeastLocalEnvelopeHoldsOneByte) {
    const Bytes sealed = VaultCrypto::seal(bytes("z"), localKey);
    ASSERT_EQ(sealed.size(), 33u);
    EXPECT_EQ(VaultCrypto::open(sealed, localKey), bytes("z"));
}

TEST(VaultCryptoTest, PassphraseEnvelopeRejectsShortForeignAndAlteredInput) {
    const Bytes sealed = fromHex(foreignPassphraseEnvelope); // 13 bytes of plaintext
    Bytes fortyEight = bytes("TVK1");
    fortyEight.resize(48, 7);

    struct Case {
        const char* name;
        Bytes envelope;
        std::string passphrase;
        Code expected;
    };
    // Works on a copy, so sealed stays intact for the other cases. Magic is at 0 to 3, salt at 4
    // to 19, nonce at 20 to 31, ciphertext at 32 to 44 and tag at 45 to 60.
    auto alteredAt = [&](std::size_t index) {
        Bytes altered = sealed;
        altered[index] ^= 0x01;
        return altered;
    };
    // The 45-byte local envelope is too short anyway, so it does not prove that the magic is
    // looked at; 17 + 32 = 49 bytes is long enough and must fail on the magic. An altered salt
    // derives another key, and then the tag fails.
    const Case cases[] = {
        {"48 bytes with the magic", fortyEight, passphrase, Code::invalidEnvelope},
        {"sealed empty plaintext", VaultCrypto::sealWithPassphrase({}, passphrase), passphrase,
         Code::invalidEnvelope},
        {"local envelope", fromHex(foreignLocalEnvelope) /* 45 bytes */, passphrase,
         Code::invalidEnvelope},
        {"local envelope of 49 bytes", VaultCrypto::seal(sequence(17), localKey), passphrase,
         Code::invalidEnvelope},
        {"altered magic", alteredAt(3), passphrase, Code::invalidEnvelope},
        {"altered salt", alteredAt(4), passphrase, Code::decryptionFailed},
        {"altered nonce", alteredAt(25), passphrase, Code::decryptionFailed},
        {"altered ciphertext", alteredAt(32), passphrase, Code::decryptionFailed},
        {"altered tag", alteredAt(sealed.size() - 1), passphrase, Code::decryptionFailed},
        {"trailing space", sealed, passphrase + " ", Code::decryptionFailed},
        {"empty passphrase", sealed, "", Code::decryptionFailed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf([&] { VaultCrypto::openWithPassphrase(c.envelope, c.passphrase); }),
                  c.expected)
            << c.name;
    }
}

// The two spellings look alike but have 5 and 6 bytes, and no normalisation may make them equal.
TEST(VaultCryptoTest, PassphraseIsUsedByteForByte) {
    const std::string composed = "caf\xc3\xa9";    // é as U+00E9
    const std::string decomposed = "cafe\xcc\x81"; // e + U+0301
    const Bytes sealed = VaultCrypto::sealWithPassphrase(bytes("x"), composed);
    EXPECT_EQ(VaultCrypto::openWithPassphrase(sealed, composed), bytes("x"));
    EXPECT_EQ(failureOf([&] { VaultCrypto::openWithPassphrase(sealed, decomposed); }),
              Code::decryptionFailed);
}

// Sealing reports a 16-byte key as CipherKeyError, while opening with one gives decryptionFailed.
TEST(VaultCryptoTest, SealingRefusesBadKeysAndAFailingRandomSource) {
    EXPECT_THROW(VaultCrypto::seal(bytes("x"), sequence(16)), CipherKeyError);
    EXPECT_THROW(VaultCrypto::seal(bytes("x"), {}), CipherKeyError);

    // The override outlasts this test unless cleared. EXPECT_THROW does not end the test when it
    // fails, so the reset below is still reached.
    testing::setRandomSource([](std::span<std::uint8_t>) { return false; });
    EXPECT_THROW(VaultCrypto::generateKey(), RandomSourceError);
    EXPECT_THROW(VaultCrypto::seal(bytes("x"), localKey), RandomSourceError);
    EXPECT_THROW(VaultCrypto::sealWithPassphrase(bytes("x"), passphrase), RandomSourceError);
    testing::setRandomSource({});
}

TEST(VaultCryptoTest, ErrorsCarryTheirTexts) {
    const std::pair<Code, const char*> texts[] = {
        {Code::invalidEnvelope, "加密文件格式无效"},
        {Code::decryptionFailed, "解密失败（密钥或密码不正确，或文件已损坏）"},
        {Code::keyDerivationFailed, "密钥派生失败"},
    };
    for (const auto& [code, text] : texts) {
        EXPECT_EQ(VaultCryptoError(code).description(), text);
        // what() returns a char pointer, for which EXPECT_EQ would compare addresses instead of
        // text.
        EXPECT_STREQ(VaultCryptoError(code).what(), text);
    }
    EXPECT_EQ(VaultCryptoError(Code::invalidEnvelope), VaultCryptoError(Code::invalidEnvelope));
    EXPECT_FALSE(VaultCryptoError(Code::invalidEnvelope) ==
                 VaultCryptoError(Code::decryptionFailed));
}

} // namespace
} // namespace tovrin
