/*
 * Checks one-time codes against the published RFC 4226 and RFC 6238 values, then the rules around
 * them: limits on digits and period, step arithmetic, Base32 and secret clean-up. The layers build
 * on each other: hotp works from raw key bytes and a counter, codeForSecret decodes a Base32
 * secret and derives the counter from a time, and code takes the same inputs from a TotpItem. The
 * step test therefore uses hotp as the reference for codeForSecret. The seeds are shared constants
 * that the tests only read.
 */
#include "core/totp/TotpEngine.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace tovrin {
namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// RFC 6238 appendix B seeds: the ASCII digits repeated to the hash's size.
const std::string sha1Seed = "12345678901234567890";
const std::string sha256Seed = "12345678901234567890123456789012";
const std::string sha512Seed = "1234567890123456789012345678901234567890123456789012345678901234";

TEST(TotpEngineTest, HotpReproducesRfc4226) {
    const char* expected[] = {"755224", "287082", "359152", "969429", "338314",
                              "254676", "287922", "162583", "399871", "520489"};
    const std::vector<std::uint8_t> key = bytesOf(sha1Seed);
    for (std::uint64_t counter = 0; counter < 10; ++counter) {
        SCOPED_TRACE(counter);
        EXPECT_EQ(TotpEngine::hotp(key, counter, 6, TotpAlgorithm::sha1), expected[counter]);
    }
}

TEST(TotpEngineTest, TotpReproducesRfc6238) {
    struct Case {
        std::int64_t time;
        const char* sha1;
        const char* sha256;
        const char* sha512;
    };
    const Case cases[] = {
        {59, "94287082", "46119246", "90693936"},
        {1111111109, "07081804", "68084774", "25091201"},
        {1111111111, "14050471", "67062674", "99943326"},
        {1234567890, "89005924", "91819424", "93441116"},
        {2000000000, "69279037", "90698825", "38618901"},
        {20000000000, "65353130", "77737706", "47863826"},
    };
    const struct {
        TotpAlgorithm algorithm;
        const std::string& seed;
    } algorithms[] = {{TotpAlgorithm::sha1, sha1Seed},
                      {TotpAlgorithm::sha256, sha256Seed},
                      {TotpAlgorithm::sha512, sha512Seed}};
    for (const Case& c : cases) {
        const char* codes[] = {c.sha1, c.sha256, c.sha512};
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::to_string(c.time) + " " +
                         std::string(rawValue(algorithms[i].algorithm)));
            // The seeds are raw bytes but codeForSecret takes Base32, so each passes through
            // encodeBase32 first; a fault in either direction of the coding would show up here
            // too. Time 59 with period 30 is counter 1.
            const std::string secret = TotpEngine::encodeBase32(bytesOf(algorithms[i].seed));
            EXPECT_EQ(TotpEngine::codeForSecret(secret, 8, 30, algorithms[i].algorithm,
                                                dateFromSeconds(c.time))
                          .code,
                      codes[i]);
        }
    }
}

TEST(TotpEngineTest, AlternatingKeysAndAlgorithmsNeverLeakIntoEachOther) {
    // Contexts are reused between calls: a code must depend on this call's key alone.
    const std::vector<std::uint8_t> first = bytesOf(sha1Seed);
    const std::vector<std::uint8_t> second = bytesOf("another key entirely");
    const std::string expected = TotpEngine::hotp(first, 1, 6, TotpAlgorithm::sha1);
    EXPECT_NE(TotpEngine::hotp(second, 1, 6, TotpAlgorithm::sha1), expected);
    EXPECT_NE(TotpEngine::hotp(first, 1, 6, TotpAlgorithm::sha256), expected);
    EXPECT_EQ(TotpEngine::hotp(first, 1, 6, TotpAlgorithm::sha1), expected);
    // An empty key must count as a key of its own, not as a request to keep the last one. It is
    // therefore used right after the first key, and again after the first key has been restored.
    const std::string empty = TotpEngine::hotp({}, 1, 6, TotpAlgorithm::sha1);
    EXPECT_NE(empty, expected);
    EXPECT_EQ(TotpEngine::hotp(first, 1, 6, TotpAlgorithm::sha1), expected);
    EXPECT_EQ(TotpEngine::hotp({}, 1, 6, TotpAlgorithm::sha1), empty);

    std::string fromOtherThread;
    std::thread([&] {
        fromOtherThread = TotpEngine::hotp(first, 1, 6, TotpAlgorithm::sha1);
    }).join();
    EXPECT_EQ(fromOtherThread, expected);
}

TEST(TotpEngineTest, DigitsAreHeldAndCodesZeroPadded) {
    const std::vector<std::uint8_t> key = bytesOf(sha1Seed);
    // RFC 4226: counter 0 truncates to 1284755224.
    EXPECT_EQ(TotpEngine::hotp(key, 0, 10, TotpAlgorithm::sha1), "1284755224");
    // Digits are held to 4..10. A truncated HOTP value has 31 bits, at most 2147483647, so a code
    // never has more than ten digits; 12 therefore gives the same code as 10, and 3 gives the last
    // four digits, 5224.
    EXPECT_EQ(TotpEngine::hotp(key, 0, 12, TotpAlgorithm::sha1), "1284755224");
    EXPECT_EQ(TotpEngine::hotp(key, 0, 4, TotpAlgorithm::sha1), "5224");
    EXPECT_EQ(TotpEngine::hotp(key, 0, 3, TotpAlgorithm::sha1), "5224");
    // 1111111109 s with SHA-1 gives 07081804: the leading zero stays.
    EXPECT_EQ(TotpEngine::hotp(key, 1111111109 / 30, 8, TotpAlgorithm::sha1), "07081804");
    for (std::uint64_t counter = 0; counter < 200; ++counter) {
        const std::string code = TotpEngine::hotp(key, counter, 10, TotpAlgorithm::sha512);
        ASSERT_EQ(code.size(), 10u);
        ASSERT_LE(code, "2147483647");
    }
}

TEST(TotpEngineTest, StepsRemainingSecondsAndExpiry) {
    const std::string secret = TotpEngine::encodeBase32(bytesOf(sha1Seed));
    struct Case {
        const char* name;
        Date time;
        std::int64_t period;
        std::int64_t counter, remaining, usedPeriod, expiresAt;
    };
    // The counter is time / period rounded down, the expiry is (counter + 1) * period, and the
    // remaining seconds are the gap up to it: 1000 s at period 300 gives 3, 1200 and 200. Times
    // before 1970 count as time 0, and a period below 1 becomes 1, so second 59 is counter 59 and
    // expires at 60.
    const Case cases[] = {
        {"last second of a step", dateFromSeconds(59), 30, 1, 1, 30, 60},
        {"first second of a step", dateFromSeconds(60), 30, 2, 30, 30, 90},
        {"fractions round down", dateFromSeconds(59) + 900ms, 30, 1, 1, 30, 60},
        {"before 1970", dateFromSeconds(-100), 30, 0, 30, 30, 30},
        {"just before 1970", dateFromSeconds(0) - 1ms, 30, 0, 30, 30, 30},
        {"period zero", dateFromSeconds(59), 0, 59, 1, 1, 60},
        {"negative period", dateFromSeconds(59), -5, 59, 1, 1, 60},
        {"long period", dateFromSeconds(1000), 300, 3, 200, 300, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TotpCode code =
            TotpEngine::codeForSecret(secret, 6, c.period, TotpAlgorithm::sha1, c.time);
        EXPECT_EQ(code.code,
                  TotpEngine::hotp(bytesOf(sha1Seed), static_cast<std::uint64_t>(c.counter), 6,
                                   TotpAlgorithm::sha1));
        EXPECT_EQ(code.remainingSeconds, c.remaining);
        EXPECT_EQ(code.period, c.usedPeriod);
        EXPECT_EQ(code.expiresAt, dateFromSeconds(c.expiresAt));
    }
    // With the largest period the counter is 0 and the step ends INT64_MAX seconds after 1970.
    // That is beyond what a Date with sub-second ticks can hold, so the expiry is held at
    // Date::max() instead of overflowing.
    const TotpCode farOff = TotpEngine::codeForSecret(secret, 6, INT64_MAX, TotpAlgorithm::sha1,
                                                      dateFromSeconds(1714979289));
    EXPECT_EQ(farOff.expiresAt, Date::max());
}

TEST(TotpEngineTest, CodeOfAStoredItemUsesItsFieldsAsTheyAre) {
    TotpItem item;
    item.secret = TotpEngine::encodeBase32(bytesOf(sha256Seed));
    item.algorithm = TotpAlgorithm::sha256;
    // Twelve digits are outside the range, yet the item keeps them; the limit is applied when the
    // code is made, so ten characters come out. With 3 digits, the 8-digit code 46119246 shrinks
    // to its last four, 9246.
    item.digits = 12;
    item.period = 30;
    const TotpCode code = TotpEngine::code(item, dateFromSeconds(59));
    EXPECT_EQ(code.code.size(), 10u);
    item.digits = 8;
    EXPECT_EQ(TotpEngine::code(item, dateFromSeconds(59)).code, "46119246");
    item.digits = 3;
    EXPECT_EQ(TotpEngine::code(item, dateFromSeconds(59)).code, "9246");
    // No bytes, five bits only, a digit outside the Base32 alphabet, and a tab: each secret fails
    // when the code is computed, as nothing checked it on assignment.
    for (const char* secret : {"", "A", "MFRG1", "MF\tRGG"}) {
        SCOPED_TRACE(secret);
        item.secret = secret;
        EXPECT_THROW(TotpEngine::code(item, dateFromSeconds(59)), TotpError);
    }
}

TEST(TotpEngineTest, EncodesBase32WithoutPadding) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    // Each letter carries five bits and the last group is filled up with zeros: the bytes 00 ff
    // split into 00000 00011 11111 1 + 0000, which reads A, D, 7, Q.
    const Case cases[] = {
        {"", ""},
        {"a", "ME"},
        {"abc", "MFRGG"},
        {"f", "MY"},
        {"fo", "MZXQ"},
        {"foo", "MZXW6"},
        {"foob", "MZXW6YQ"},
        {"fooba", "MZXW6YTB"},
        {"foobar", "MZXW6YTBOI"},
        {std::string("\x00\xff", 2), "AD7Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TotpEngine::encodeBase32(bytesOf(c.bytes)), c.text);
        // decodeBase32 refuses empty text, so the empty case can't make the round trip.
        if (!c.bytes.empty()) {
            EXPECT_EQ(TotpEngine::decodeBase32(c.text), bytesOf(c.bytes));
        }
    }
}

TEST(TotpEngineTest, DecodesBase32Leniently) {
    const std::vector<std::uint8_t> abc = bytesOf("abc");
    // Spaces, hyphens and equals signs are skipped wherever they stand. Five letters hold 25 bits,
    // three bytes plus one spare bit; G is 00110 and H is 00111, so MFRGH differs from MFRGG only
    // in that spare bit.
    for (const char* text : {"MFRGG", "mfrgg", "MFRGG===", "MF RG-G", "=MFRGG", "M=F=R=G=G",
                             "MFRGH" /* left-over bits need not be zero */}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TotpEngine::decodeBase32(text), abc);
    }
    // Upper-casing is the full Unicode mapping: the dotless i becomes I.
    EXPECT_EQ(TotpEngine::decodeBase32("\u0131\u0131"), TotpEngine::decodeBase32("II"));
    for (const char* text : {"", "   ", "===", "A", "MFRG1", "MFRG8", "MF\tRGG", "MFRGG\n",
                             "MF_RGG", "MFRG\u00c9", "MF\xffRGG"}) {
        SCOPED_TRACE(text);
        try {
            TotpEngine::decodeBase32(text);
            ADD_FAILURE() << "decoded";
        } catch (const TotpError& error) {
            EXPECT_EQ(error, TotpError::invalidBase32());
        }
    }
}

TEST(TotpEngineTest, SecretsAreNormalisedAndRefusedRatherThanShortened) {
    struct Case {
        const char* text;
        const char* normalized; // what normalizeSecret gives
        bool valid;             // whether validatedSecret accepts it
    };
    // normalizeSecret also removes tabs and line breaks, which decodeBase32 refuses, and drops
    // equals signs only at the end, where decodeBase32 skips them anywhere. Its output may still
    // be invalid; validatedSecret is the one that throws.
    const Case cases[] = {
        {"jbsw y3dp-ehpk 3pxp", "JBSWY3DPEHPK3PXP", true},
        {"JBSW Y3DP\tEHPK\n3PXP", "JBSWY3DPEHPK3PXP", true},
        {"MFRGG===", "MFRGG", true},
        {"  mfrgg  ", "MFRGG", true},
        {"MF\u3000RG\u00a0GA", "MFRGGA", true}, // ideographic and no-break spaces
        {"stra\u00dfe", "STRASSE", true},       // the sharp s upper-cases to SS
        // Any character outside Base32 refuses the secret; none is dropped.
        {"ABC1890!!", "ABC1890!!", false},
        {"MFRG1", "MFRG1", false},
        {"MFRG8", "MFRG8", false},
        {"MF_RGG", "MF_RGG", false},
        {"M=FRGG", "M=FRGG", false}, // only trailing padding goes
        {"caf\u00e9", "CAF\u00c9", false},
        {"\uff21\uff22", "\uff21\uff22", false}, // full-width letters
        {"MF\xffRGG", "MF\ufffdRGG", false},     // a stray byte reads as U+FFFD
        {"", "", false},
        {" - = ", "", false},
        {"A", "A", false}, // one letter is no byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TotpEngine::normalizeSecret(c.text), c.normalized);
        try {
            EXPECT_EQ(TotpEngine::validatedSecret(c.text), c.normalized);
            EXPECT_TRUE(c.valid) << "accepted";
        } catch (const TotpError& error) {
            EXPECT_FALSE(c.valid) << "refused";
            EXPECT_EQ(error, TotpError::invalidBase32());
        }
    }
}

} // namespace
} // namespace tovrin
