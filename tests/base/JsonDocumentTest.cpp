/*
 * Compares json::Document with nlohmann's parser, first on chosen texts and then on thousands of
 * random ones. Both results are turned into a comparable description, with an empty optional for a
 * refusal. Further tests cover texts that must be refused, nesting far beyond the limit, and a
 * document used after its source text is gone.
 */
#include "core/base/JsonDocument.hpp"

#include "support/JsonComparison.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace tovrin {
namespace {

using json::Document;

// The last text nests exactly maxDepth arrays, the deepest that is still accepted; the refusal
// test below goes one level further.
TEST(JsonDocumentTest, ReadsValuesAsNlohmannDoes) {
    // nlohmann keeps the same conventions: a byte order mark skipped, the
    // last of duplicate keys, doubles beyond 64-bit integers.
    const std::string cases[] = {
        R"("plain")",
        R"("\"\\\/\b\f\n\r\t")",
        R"("\u0000\u001f\u00e9\u4E2D\ud83d\uDE00")",
        "\"中文 😀 é\"",
        "0",
        "-0",
        "-0.0",
        "1.0",
        "1e2",
        "1E+2",
        "1e-2",
        "0.1e1",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "123456789012345678901234567890",
        "1e-400",
        "-1e-400",
        "4.9e-324",
        "2.2250738585072011e-308",
        " \t\r\n[ 1 , 2 ]\n",
        "\xEF\xBB\xBF{}",
        R"({"a":1,"b":2,"a":3})",
        R"({"b":1,"a":2,"c":{"z":[],"y":{}}})",
        R"({"a":1,"a":null})",
        R"({"a\/b":1,"a/b":2})",
        R"({"é":1,"z":2,"Z":3,"":4})",
        "[[],{},[{}],true,false,null]",
        R"({"n":[18446744073709551616,-9223372036854775809,1e2],"s":"18446744073709551616"})",
        "[" + std::string(Document::maxDepth - 1, '[') + std::string(Document::maxDepth, ']'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        const auto theirs = testing::readByNlohmann(text);
        // Two refusals would compare equal, so this makes sure nlohmann did accept the text.
        ASSERT_TRUE(theirs);
        EXPECT_EQ(testing::readByDocument(text), theirs);
    }
}

// What nlohmann refuses, and what it would take but RFC 8259 does not: a NUL
// byte after the value (nlohmann stops reading there) and nesting deeper than
// the reader's bound.
TEST(JsonDocumentTest, RefusesWhatIsNotJsonWithoutQuotingIt) {
    // Texts with a NUL byte are built with an explicit length, since the plain constructor would
    // stop at that byte.
    const std::string cases[] = {
        "",
        " ",
        "{",
        "[1,]",
        std::string("[1,\0]", 5),
        R"({"a":1,})",
        "[1 2]",
        "01",
        "1.",
        ".5",
        "1e",
        "-",
        "+1",
        "[-]",
        "1e400",
        "-1e400",
        "1" + std::string(400, '0') + "",
        "tru",
        "True",
        "NaN",
        "'a'",
        "/* note */ 1",
        R"("hunter2 unterminated)",
        "\"a\x01hunter2\"",
        R"("\x")",
        R"("\u12")",
        R"("\uD800")",
        R"("\uD800\u0041")",
        R"("\uDC00")",
        "\"\xFF\"",
        "\"\xC0\x80\"",
        "\"\xED\xA0\x80\"",
        "\"\xE4\xB8\"",
        "\"\xF4\x90\x80\x80\"",
        R"({"a" 1})",
        "{1:2}",
        R"({"a":})",
        "[1]]",
        "[1] x",
        "1 2",
        "\xEF\xBB{}",
        "\xEF\xBB\xBF\xEF\xBB\xBF{}",
        " \xEF\xBB\xBF{}",
        "[" + std::string(Document::maxDepth, '[') + std::string(Document::maxDepth + 1, ']'),
        std::string("[1] \0 x", 7),
        std::string("[1]\0", 4),
        std::string("\"hunter2\0\"", 10),
    };
    for (const std::string& text : cases) {
        // PrintToString escapes control and invalid bytes, and the cut keeps the deeply nested
        // text short.
        SCOPED_TRACE(::testing::PrintToString(text.substr(0, 80)));
        try {
            Document::parse(text);
            ADD_FAILURE() << "parsed";
        } catch (const json::DecodingError& error) {
            EXPECT_EQ(error.kind(), json::DecodingErrorKind::dataCorrupted);
            EXPECT_EQ(error.path(), "");
            // Some texts contain this word next to the error, so a message that quotes its input
            // would be caught.
            EXPECT_EQ(error.description().find("hunter2"), std::string::npos);
        }
    }
}

// JSON-like texts: mostly well formed, with the escapes, numbers, byte
// sequences and duplicate keys where readers differ, and some of them then
// damaged.
class RandomTexts {
public:
    // The seed fixes the engine's sequence, not the texts: distributions and the order in which
    // operands of + are evaluated may differ between compilers and libraries.
    explicit RandomTexts(unsigned seed) : random_(seed) {}

    std::string text() {
        std::string text = space() + value(0) + space();
        if (pick(3) == 0) {
            damage(text);
        }
        return text;
    }

private:
    // Gives 0 to count - 1, so count must be at least 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    std::string space() {
        static const char* const spaces[] = {"", "", "", " ", "\n\t", "\r\n  "};
        return spaces[pick(std::size(spaces))];
    }

    std::string value(int depth) {
        // From depth 5 on only the first four cases can be drawn, which are literals, numbers and
        // strings. This ends the recursion after at most five nested containers.
        switch (pick(depth < 5 ? 6 : 4)) {
        case 0: {
            static const char* const literals[] = {"true", "false", "null"};
            return literals[pick(3)];
        }
        case 1:
            return number();
        case 2:
        case 3:
            return string();
        case 4: {
            std::string array = "[" + space();
            for (int i = pick(5); i > 0; --i) {
                // i counts down, so the last element is the one with i equal to 1 and gets no
                // comma. A first draw of 0 gives an empty array.
                array += value(depth + 1) + space() + (i > 1 ? "," + space() : "");
            }
            return array + "]";
        }
        default: {
            std::string object = "{" + space();
            for (int i = pick(5); i > 0; --i) {
                object += key() + space() + ":" + space() + value(depth + 1) + space() +
                          (i > 1 ? "," + space() : "");
            }
            return object + "}";
        }
        }
    }

    std::string key() {
        // Few distinct keys, some spelt with escapes: duplicates are common.
        static const char* const keys[] = {R"("a")",   R"("b")", R"("\u0061")", R"("a\/b")",
                                           R"("a/b")", R"("é")", R"("")",       R"("Z")"};
        return pick(4) == 0 ? string() : keys[pick(std::size(keys))];
    }

    // May start with zeros, so it is used only after a non-zero digit or a decimal point.
    std::string digits(int most) {
        std::string text;
        for (int i = 1 + pick(most); i > 0; --i) {
            text += static_cast<char>('0' + pick(10));
        }
        return text;
    }

    std::string number() {
        std::string text = pick(3) == 0 ? "-" : "";
        // A leading zero always stands alone, as JSON demands. The long form reaches 26 digits,
        // well beyond what 64-bit integers hold.
        text += pick(4) == 0 ? "0" : std::to_string(1 + pick(9)) + digits(pick(3) == 0 ? 25 : 4);
        if (pick(3) == 0) {
            text += "." + digits(6);
        }
        if (pick(4) == 0) {
            static const char* const marks[] = {"e", "E", "e+", "e-"};
            // A third of the exponents lie between 290 and 329, around the points where a double
            // overflows or becomes zero; the rest are below 30.
            text += marks[pick(4)] + std::to_string(pick(3) == 0 ? 290 + pick(40) : pick(30));
        }
        return text;
    }

    std::string string() {
        static const char* const pieces[] = {"a",
                                             "plain text run",
                                             "中",
                                             "😀",
                                             "é",
                                             "/",
                                             R"(\")",
                                             R"(\\)",
                                             R"(\/)",
                                             R"(\n)",
                                             R"(\t)",
                                             R"(\b)",
                                             R"(\f)",
                                             R"(\r)",
                                             R"(\u0000)",
                                             R"(\u00e9)",
                                             R"(\uD83D\uDE00)",
                                             R"(\ud800)",
                                             R"(\udc00)",
                                             R"(\uD83Dx)",
                                             "\xE4",
                                             "\xB8",
                                             "\xF0\x9F",
                                             "\xFF",
                                             "\xC0\x80",
                                             "\x01"};
        std::string text = "\"";
        for (int i = pick(8); i > 0; --i) {
            text += pieces[pick(std::size(pieces))];
        }
        return text + "\"";
    }

    void damage(std::string& text) {
        static const char bytes[] = "{}[],:\"\\ 0e.-+tfnu\x80\xEF\xBB\xBF\xFF\0";
        // May equal the size, which means the very end of the text.
        const auto at = static_cast<std::size_t>(pick(static_cast<int>(text.size()) + 1));
        switch (pick(4)) {
        case 0:
            text.resize(at);
            break;
        case 1:
            // At the end there is no byte to erase, and the text stays as it was.
            if (at < text.size()) {
                text.erase(at, 1);
            }
            break;
        case 2:
            // Subtracting 1 leaves out only the terminator the compiler adds; the NUL written in
            // the literal can still be drawn.
            text.insert(at, 1, bytes[pick(sizeof bytes - 1)]);
            break;
        default:
            // Repeats up to three bytes from earlier in the text. substr makes a copy first, so
            // the insertion does not disturb its own source.
            text.insert(at, text.substr(at / 2, 3));
        }
    }

    std::mt19937 random_;
};

// The text read where it lies, followed by bytes that would go on with a
// number, a string or a container if they were read as part of it.
std::optional<std::string> readInPlace(std::string_view text) {
    std::string buffer(text);
    for (std::size_t i = 0; i < Document::padding; ++i) {
        // Goes round the four characters 1, ", ] and }. After the text 12, for instance, a reader
        // that ran on would see 121.
        buffer += "1\"]}"[i % 4];
    }
    try {
        // The view ends where the text ends, while the padding behind it stays readable in the
        // buffer.
        const Document document =
            Document::parsePadded(std::string_view(buffer).substr(0, text.size()));
        // Described here because the buffer, which the document was read from in place, ends with
        // this function.
        return testing::describe(document, document.root());
    } catch (const json::DecodingError&) {
        return std::nullopt;
    }
}

TEST(JsonDocumentTest, RandomTextsReadAsNlohmannReadsThem) {
    RandomTexts texts(27);
    int accepted = 0;
    // Stops after the first text that fails, so the output shows one example rather than
    // thousands.
    for (int i = 0; i < 20000 && !::testing::Test::HasFailure(); ++i) {
        const std::string text = texts.text();
        const auto theirs = testing::readAsTheVaultShould(text);
        accepted += theirs ? 1 : 0;
        EXPECT_EQ(testing::readByDocument(text), theirs) << ::testing::PrintToString(text);
        // Checks the in-place reader against the same expectation, so both ways of parsing must
        // accept and refuse alike.
        EXPECT_EQ(readInPlace(text), theirs) << ::testing::PrintToString(text);
    }
    // Both sides of the comparison are exercised.
    EXPECT_GT(accepted, 2000);
    EXPECT_LT(accepted, 18000);
}

// A reader that used a stack frame per level without a bound could crash here. The last text is
// well formed, so only the depth limit can refuse it.
TEST(JsonDocumentTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    for (const char open : {'[', '{'}) {
        EXPECT_THROW(Document::parse(std::string(1'000'000, open)), json::DecodingError);
    }
    EXPECT_THROW(Document::parse(std::string(1'000'000, '[') + std::string(1'000'000, ']')),
                 json::DecodingError);
}

TEST(JsonDocumentTest, TheDocumentOutlivesItsText) {
    // One string holds an escape that has to be decoded and the other does not, so both kinds are
    // read back after the text is gone.
    auto text = std::make_unique<std::string>(R"({"b":["x\ty",2],"a":"plain"})");
    const Document document = Document::parse(*text);
    // Frees the text before the first lookup.
    text.reset();
    const Document::Index array = document.find(document.root(), "b");
    EXPECT_EQ(document.string(document.find(document.root(), "a")), "plain");
    EXPECT_EQ(document.string(document.first(array)), "x\ty");
    // Elements are reached by stepping from sibling to sibling: the number is the one after the
    // array's first.
    EXPECT_EQ(document.unsignedInteger(document.next(document.first(array))), 2u);
}

} // namespace
} // namespace tovrin
