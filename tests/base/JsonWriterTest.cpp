#include "core/base/JsonWriter.hpp"

#include "support/JsonComparison.hpp"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace tovrin {
namespace {

using json::Json;

// Our text of a tree, compact with "\/" and indented without, beside
// nlohmann's.
void expectWrittenAsNlohmannDoes(const Json& tree) {
    EXPECT_EQ(json::write(tree), testing::nlohmannText(tree));
    EXPECT_EQ(json::write(tree, {.indent = 2, .escapeSlashes = false}),
              testing::nlohmannText(tree, 2));
}

std::string allControlCharacters() {
    std::string text;
    for (int c = 0; c < 0x20; ++c) {
        text += static_cast<char>(c);
    }
    return text + "\x7f";
}

TEST(JsonWriterTest, StringsAreEscapedAndRepairedAsNlohmannDoes) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"long plain run", "0f8fad5b-d9cb-469f-a165-70867728950e and then some more"},
        {"control characters", allControlCharacters()},
        {"quotes, backslashes and slashes", R"(a"b\c/d//"\\)"},
        {"Chinese and emoji", "中文验证码 🔑😀 é"},
        {"lone continuation byte", "a\x80z"},
        {"bytes that never start a character", "\xC0\x80\xC1\xBF\xF5\x80\x80\x80\xFF"},
        {"truncated at the end", "ab\xE4\xB8"},
        {"four-byte start truncated at the end", "\xF0\x9F\x98"},
        {"truncated before ASCII", "\xE4\xB8"
                                   "a\xF0\x9F\x98/x"},
        {"overlong, surrogate and beyond U+10FFFF", "\xE0\x80\x80\xED\xA0\x80\xF4\x90\x80\x80"},
        {"invalid byte across word boundaries", "1234567\xFF"
                                                "89abcdef/ghijklm\xE4"},
        {"valid character split over words", "1234567\xE4\xB8\xAD"
                                             "abcdefgh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectWrittenAsNlohmannDoes(Json(c.text));
        expectWrittenAsNlohmannDoes(Json{{c.text, c.text}});
    }
    EXPECT_EQ(json::write(Json("a/\x01\n\xFF")), "\"a\\/\\u0001\\n\xEF\xBF\xBD\"");
}

TEST(JsonWriterTest, DocumentsAreWrittenAsNlohmannDumpsThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const Json cases[] = {
        Json::object(),
        Json::array(),
        Json::array({Json::object(), Json::array(), nullptr, true, false}),
        {{"z", 1}, {"Z", 2}, {"é", 3}, {"a/b", {{"", Json::array()}}}, {"\"", "\n"}},
        {0, -1, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::uint64_t>::max()},
        {0.0, -0.0, 0.1, 100.0, 1e21, 1e-7, 123456789.125, 5e-324, 1.7976931348623157e308, -2.5,
         0.7, 1e15, 1e16, 1e-4, 1e-5, 0.00012, 123456789012345.6},
        {nan, infinity, -infinity},
        {{"deep", {{"deeper", {{"deepest", Json::array({1, Json::array({2})})}}}}}},
    };
    for (const Json& tree : cases) {
        SCOPED_TRACE(tree.dump());
        expectWrittenAsNlohmannDoes(tree);
    }
}

// Doubles take their shortest round-trip digits (std::to_chars) in the
// layout the vault's files have always had. nlohmann's Grisu2 digits are the
// same but for about one double in a hundred, where it writes a digit or two
// more (3.7036372320000003e+20 for 3.703637232e+20): both read back as the
// same double, and no record of the vault holds a double.
TEST(JsonWriterTest, DoublesTakeTheirShortestDigits) {
    struct Case {
        double value;
        std::string_view text;
    };
    const Case cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {-2.5, "-2.5"},
        {100.0, "100.0"},
        {1e14, "100000000000000.0"},
        {1e15, "1e+15"},
        {123456789012345.6, "123456789012345.6"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {1e21, "1e+21"},
        {0.001, "0.001"},
        {1.25e-4, "0.000125"},
        {1e-5, "1e-05"},
        {-1.5e-7, "-1.5e-07"},
        {3.703637232e+20, "3.703637232e+20"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const Case& c : cases) {
        json::Writer writer;
        writer.number(c.value);
        EXPECT_EQ(writer.take(), c.text);
    }
    std::mt19937_64 random(27);
    for (int i = 0; i < 20000 && !::testing::Test::HasFailure(); ++i) {
        const double value = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
        if (!std::isfinite(value)) {
            continue;
        }
        json::Writer writer;
        writer.number(value);
        const std::string ours = writer.take();
        const std::string theirs = Json(value).dump();
        SCOPED_TRACE(theirs);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(std::strtod(ours.c_str(), nullptr)),
                  std::bit_cast<std::uint64_t>(value));
        EXPECT_LE(ours.size(), theirs.size());
        EXPECT_EQ(ours.find('e') == std::string::npos, theirs.find('e') == std::string::npos);
    }
}

// Strings of random bytes, biased towards those the writer must treat
// apart, in trees of random shape. Doubles are held to their own test above.
class RandomTrees {
public:
    explicit RandomTrees(unsigned seed) : random_(seed) {}

    Json tree(int depth = 0) {
        switch (pick(depth < 4 ? 8 : 6)) {
        case 0:
            return nullptr;
        case 1:
            return pick(2) == 0;
        case 2:
            return static_cast<std::int64_t>(random_());
        case 3:
            return static_cast<std::uint64_t>(random_());
        case 4:
        case 5:
            return text();
        case 6: {
            Json array = Json::array();
            for (int i = pick(5); i > 0; --i) {
                array.push_back(tree(depth + 1));
            }
            return array;
        }
        default: {
            Json object = Json::object();
            for (int i = pick(5); i > 0; --i) {
                object[text()] = tree(depth + 1);
            }
            return object;
        }
        }
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    std::string text() {
        static const std::string pieces[] = {"a",    "/",        "\"",   "\\", "\n",
                                             "\x01", "\x7f",     "中",   "😀",  "\xE4",
                                             "\xB8", "\xF0\x9F", "\xFF", "é",  "plain text run"};
        std::string text;
        for (int i = pick(12); i > 0; --i) {
            text += pick(4) == 0 ? std::string(1, static_cast<char>(random_()))
                                 : pieces[pick(std::size(pieces))];
        }
        return text;
    }

    std::mt19937_64 random_;
};

TEST(JsonWriterTest, RandomDocumentsAreWrittenAsNlohmannDumpsThem) {
    RandomTrees trees(27);
    for (int i = 0; i < 3000; ++i) {
        const Json tree = trees.tree();
        SCOPED_TRACE(i);
        expectWrittenAsNlohmannDoes(tree);
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
}

} // namespace
} // namespace tovrin
