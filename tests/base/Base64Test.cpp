/*
 * Checks the encoder and two decoders against fixed vectors. Both decoders must agree on canonical
 * text, and the second test shows where only the lenient one accepts the input.
 */
#include "core/base/Base64.hpp"

#include <gtest/gtest.h>

namespace tovrin::base64 {
namespace {

// Keeps a refusal apart from an empty result: "" decodes to an empty string, bad input to nullopt.
std::optional<std::string> asText(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

TEST(Base64Test, EncodesRfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(encode(std::string_view(plain)), encoded);
        EXPECT_EQ(asText(decodeStrict(encoded)), plain);
        EXPECT_EQ(asText(decodeLenient(encoded)), plain);
    }
    // The bytes FB FF split into the six-bit values 62, 63 and 60, which are '-', '_' and '8'
    // here; the false leaves out the closing '='.
    EXPECT_EQ(encode(std::string_view("\xfb\xff"), Alphabet::urlSafe, false), "-_8");
}

// Leniency covers padding, alphabet and white space, but not broken structure. "Zm9vY" fails in
// both because one digit left over holds six bits, too few for a byte.
TEST(Base64Test, StrictAndLenientReaders) {
    struct Case {
        const char* name;
        const char* input;
        std::optional<std::string> strict;
        std::optional<std::string> lenient;
    };
    const Case cases[] = {
        {"missing padding", "Zm8", std::nullopt, "fo"},
        {"url-safe alphabet", "-_8=", std::nullopt, "\xfb\xff"},
        {"white space", "Zm9v\nYmFy", std::nullopt, "foobar"},
        {"one stray digit", "Zm9vY", std::nullopt, std::nullopt},
        {"digit after padding", "Zg==Zg==", std::nullopt, std::nullopt},
        {"too much padding", "Zg===", std::nullopt, std::nullopt},
        {"padding alone", "====", std::nullopt, std::nullopt},
        {"foreign character", "Zm9*", std::nullopt, std::nullopt},
        {"mixed alphabets", "+/-_", std::nullopt, "\xfb\xff\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(asText(decodeStrict(c.input)), c.strict);
        EXPECT_EQ(asText(decodeLenient(c.input)), c.lenient);
    }
}

} // namespace
} // namespace tovrin::base64
