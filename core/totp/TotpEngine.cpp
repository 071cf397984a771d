#include "core/totp/TotpEngine.hpp"

#include "core/base/CoreError.hpp"
#include "core/base/CryptoLibrary.hpp"
#include "core/base/Text.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <openssl/core_names.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace tovrin::TotpEngine {
namespace {

constexpr std::string_view base32Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Full Unicode upper-casing: "ß" becomes "SS" and the dotless "ı" becomes
// "I", so non-ASCII input can still yield Base32 letters. ASCII text, the
// common case on every tick, skips ICU.
std::string uppercased(std::string_view text) {
    if (!isAscii(text)) {
        return text::uppercased(text);
    }
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// What a byte stands for in Base32 text: a letter's 5-bit value (ASCII
// letters of either case; upper-casing ASCII is the same under every
// mapping), a separator to skip, or nothing valid (non-ASCII bytes included).
constexpr std::uint8_t skipByte = 0x20;
constexpr std::uint8_t invalidByte = 0xff;

constexpr std::array<std::uint8_t, 256> base32Table = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(invalidByte);
    for (std::uint8_t value = 0; value < 32; ++value) {
        const char letter = base32Alphabet[value];
        table[static_cast<unsigned char>(letter)] = value;
        if (letter >= 'A' && letter <= 'Z') {
            table[static_cast<unsigned char>(letter - 'A' + 'a')] = value;
        }
    }
    table[' '] = table['-'] = table['='] = skipByte;
    return table;
}();

// Decodes Base32 whose letters are ASCII (other text is upper-cased by ICU
// first), handing each byte to `emit`. Spaces, "-" and "=" are skipped; any
// other character, and a text that yields no byte at all (empty, or a single
// letter) throw invalidBase32.
template <class Emit> void decodeAsciiBase32(std::string_view text, Emit&& emit) {
    std::uint32_t buffer = 0;
    int pendingBits = 0;
    bool emitted = false;
    for (char c : text) {
        const std::uint8_t value = base32Table[static_cast<unsigned char>(c)];
        if (value == skipByte) {
            continue;
        }
        if (value == invalidByte) {
            throw TotpError::invalidBase32();
        }
        buffer = (buffer << 5) | value;
        pendingBits += 5;
        if (pendingBits >= 8) {
            pendingBits -= 8;
            emit(static_cast<std::uint8_t>(buffer >> pendingBits));
            emitted = true;
            buffer &= (1u << pendingBits) - 1;
        }
    }
    if (!emitted) {
        throw TotpError::invalidBase32();
    }
}

struct MacDeleter {
    void operator()(EVP_MAC* mac) const { CryptoLibrary::get().macFree(mac); }
    void operator()(EVP_MAC_CTX* context) const { CryptoLibrary::get().macContextFree(context); }
};

[[noreturn]] void failHmac() {
    throw GenericError("OpenSSL", 0, "HMAC 计算失败");
}

const char* digestName(TotpAlgorithm algorithm) {
    switch (algorithm) {
    case TotpAlgorithm::sha1:
        return "SHA1";
    case TotpAlgorithm::sha256:
        return "SHA256";
    case TotpAlgorithm::sha512:
        return "SHA512";
    }
    return "SHA1";
}

EVP_MAC* hmac() {
    static const std::unique_ptr<EVP_MAC, MacDeleter> mac(
        CryptoLibrary::get().macFetch(nullptr, "HMAC", nullptr));
    if (!mac) {
        failHmac();
    }
    return mac.get();
}

// The ticker computes every item's code each second. Setting up an HMAC
// context (fetching the digest, allocating) costs more than the MAC of one
// 8-byte message, so each thread keeps one context per algorithm and only
// gives it the next key. Contexts are never shared between threads.
EVP_MAC_CTX* hmacContext(TotpAlgorithm algorithm) {
    thread_local std::array<std::unique_ptr<EVP_MAC_CTX, MacDeleter>, 3> contexts;
    auto& context = contexts[static_cast<std::size_t>(algorithm)];
    if (!context) {
        const CryptoLibrary& crypto = CryptoLibrary::get();
        std::unique_ptr<EVP_MAC_CTX, MacDeleter> created(crypto.macContextNew(hmac()));
        if (!created) {
            failHmac();
        }
        const OSSL_PARAM params[] = {
            crypto.paramUtf8String(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(digestName(algorithm)),
                                   0),
            crypto.paramEnd()};
        if (crypto.macContextSetParams(created.get(), params) != 1) {
            failHmac();
        }
        context = std::move(created);
    }
    return context.get();
}

// The end of the current step, seconds + remaining = (counter + 1) * period.
// A stored period can be absurdly long; the end then lies past the last date
// a Date can hold and is given as that date instead of overflowing.
Date stepEnd(std::int64_t seconds, std::int64_t remaining) {
    constexpr std::int64_t lastSecond =
        std::chrono::floor<std::chrono::seconds>(Date::max().time_since_epoch()).count();
    if (remaining > lastSecond - seconds) {
        return Date::max();
    }
    return dateFromSeconds(seconds + remaining);
}

} // namespace

std::string normalizeSecret(std::string_view text) {
    std::string secret;
    if (isAscii(text)) {
        secret = uppercased(text);
        std::erase_if(secret,
                      [](char c) { return c == ' ' || c == '-' || (c >= '\t' && c <= '\r'); });
    } else {
        // Full-width and no-break spaces come with pasted and IME-typed text.
        icu::UnicodeString upper = text::toUnicode(text);
        upper.toUpper(icu::Locale::getRoot());
        icu::UnicodeString kept;
        for (std::int32_t at = 0; at < upper.length();) {
            const UChar32 c = upper.char32At(at);
            at += U16_LENGTH(c);
            if (c != u'-' && !u_isUWhiteSpace(c)) {
                kept.append(c);
            }
        }
        secret = text::toUtf8(kept);
    }
    while (!secret.empty() && secret.back() == '=') {
        secret.pop_back();
    }
    return secret;
}

std::string validatedSecret(std::string_view text) {
    std::string secret = normalizeSecret(text);
    if (secret.find_first_not_of(base32Alphabet) != std::string::npos) {
        throw TotpError::invalidBase32();
    }
    (void)decodeBase32(secret); // a single letter is no byte
    return secret;
}

std::vector<std::uint8_t> decodeBase32(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 5 / 8);
    const auto append = [&bytes](std::uint8_t byte) { bytes.push_back(byte); };
    if (isAscii(text)) {
        decodeAsciiBase32(text, append);
    } else {
        decodeAsciiBase32(text::uppercased(text), append);
    }
    return bytes;
}

std::string encodeBase32(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() * 8 + 4) / 5);
    std::uint32_t buffer = 0;
    int pendingBits = 0;
    for (std::uint8_t byte : bytes) {
        buffer = (buffer << 8) | byte;
        pendingBits += 8;
        while (pendingBits >= 5) {
            pendingBits -= 5;
            text += base32Alphabet[(buffer >> pendingBits) & 0x1f];
        }
        buffer &= (1u << pendingBits) - 1;
    }
    if (pendingBits > 0) {
        text += base32Alphabet[(buffer << (5 - pendingBits)) & 0x1f];
    }
    return text;
}

std::string hotp(std::span<const std::uint8_t> key, std::uint64_t counter, std::int64_t digits,
                 TotpAlgorithm algorithm) {
    std::array<std::uint8_t, 8> message;
    for (int i = 7; i >= 0; --i) {
        message[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(counter & 0xff);
        counter >>= 8;
    }
    EVP_MAC_CTX* context = hmacContext(algorithm);
    // A null key would make OpenSSL keep the previous item's key.
    static const std::uint8_t noKey = 0;
    const std::uint8_t* keyBytes = key.empty() ? &noKey : key.data();
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> mac;
    std::size_t macLength = 0;
    const CryptoLibrary& crypto = CryptoLibrary::get();
    if (crypto.macInit(context, keyBytes, key.size(), nullptr) != 1 ||
        crypto.macUpdate(context, message.data(), message.size()) != 1 ||
        crypto.macFinal(context, mac.data(), &macLength, mac.size()) != 1 || macLength < 20) {
        failHmac();
    }
    // RFC 4226 section 5.3, dynamic truncation.
    const std::size_t offset = mac[macLength - 1] & 0x0f;
    const std::uint64_t value = (static_cast<std::uint64_t>(mac[offset] & 0x7f) << 24) |
                                (static_cast<std::uint64_t>(mac[offset + 1]) << 16) |
                                (static_cast<std::uint64_t>(mac[offset + 2]) << 8) |
                                static_cast<std::uint64_t>(mac[offset + 3]);
    const std::int64_t length = std::clamp<std::int64_t>(digits, 4, 10);
    std::uint64_t modulus = 1;
    for (std::int64_t i = 0; i < length; ++i) {
        modulus *= 10;
    }
    std::uint64_t remainder = value % modulus;
    std::string code(static_cast<std::size_t>(length), '0');
    for (std::size_t i = code.size(); i-- > 0 && remainder > 0;) {
        code[i] = static_cast<char>('0' + remainder % 10);
        remainder /= 10;
    }
    return code;
}

TotpCode code(const TotpItem& item, Date time) {
    return codeForSecret(item.secret, item.digits, item.period, item.algorithm, time);
}

TotpCode codeForSecret(std::string_view secret, std::int64_t digits, std::int64_t period,
                       TotpAlgorithm algorithm, Date time) {
    // The ticker comes here for every item each second: an ASCII secret of
    // ordinary length decodes onto the stack instead of the heap.
    std::array<std::uint8_t, 128> stackKey;
    std::vector<std::uint8_t> heapKey;
    std::span<const std::uint8_t> key;
    if (isAscii(secret) && secret.size() * 5 / 8 <= stackKey.size()) {
        std::size_t length = 0;
        decodeAsciiBase32(secret, [&](std::uint8_t byte) { stackKey[length++] = byte; });
        key = std::span(stackKey.data(), length);
    } else {
        heapKey = decodeBase32(secret);
        key = heapKey;
    }
    const std::int64_t seconds = std::max<std::int64_t>(secondsSinceEpoch(time), 0);
    const std::int64_t step = std::max<std::int64_t>(period, 1);
    const std::int64_t counter = seconds / step;
    const std::int64_t remaining = step - seconds % step;
    return TotpCode{hotp(key, static_cast<std::uint64_t>(counter), digits, algorithm), remaining,
                    step, stepEnd(seconds, remaining)};
}

} // namespace tovrin::TotpEngine
