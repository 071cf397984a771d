// The program runs on Linux desktops: no text it shows or copies may name a
// thing of another system's (its fingerprint unlock, its file browser, its
// modifier-key symbols, its menu bar). The test reads every string literal of
// the program's sources, raw literals included, so a text added anywhere is
// covered.
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Literal {
    std::string text;
    // Counted from 1, and the line on which the literal opens, also for a raw literal that spans
    // several.
    int line;
};

// The string literals of C++ source text, comments and character literals
// skipped.
std::vector<Literal> stringLiterals(std::string_view source) {
    // Each pass of the loop looks at the text from the cursor on, recognises one comment, one
    // literal or one other character, and moves the cursor behind it.
    std::vector<Literal> literals;
    int line = 1;
    std::size_t at = 0;
    // The cursor moves only through here, which keeps the line count in step with it. An end
    // beyond the source is harmless because the loop also stops at the source's size.
    auto advanceTo = [&](std::size_t end) {
        for (; at < end && at < source.size(); ++at) {
            line += source[at] == '\n';
        }
    };
    while (at < source.size()) {
        const std::string_view rest = source.substr(at);
        if (rest.starts_with("//")) {
            // Stops on the newline, not behind it, so that the next pass counts it. Without a
            // newline, find gives npos and min turns that into the end of the source.
            advanceTo(std::min(source.find('\n', at), source.size()));
        } else if (rest.starts_with("/*")) {
            advanceTo(std::min(source.find("*/", at + 2), source.size()) + 2);
        } else if (rest.starts_with("R\"")) {
            // Has to be recognised at the R; one character later the quote would open an ordinary
            // literal. For R"x(raw "three")x" the delimiter is x and the closing mark )x", so the
            // inner quotes do not end the text.
            const auto open = source.find('(', at);
            const std::string close =
                ")" + std::string(source.substr(at + 2, open - at - 2)) + "\"";
            const auto end = std::min(source.find(close, open), source.size());
            const int start = line;
            literals.push_back({std::string(source.substr(open + 1, end - open - 1)), start});
            advanceTo(end + close.size());
        } else if (rest.front() == '"' || rest.front() == '\'') {
            // Character literals take the same path without being stored. If they were not
            // recognised, the quote in '"' would open a string and shift all that follows.
            const char quote = rest.front();
            std::string text;
            std::size_t end = at + 1;
            // An unescaped newline ends the scan too, so an unclosed quote does not run on into
            // the following lines.
            while (end < source.size() && source[end] != quote && source[end] != '\n') {
                // Drops the backslash and keeps the next character as it stands: an escaped quote
                // does not close the literal, and \n adds the letter n.
                if (source[end] == '\\') {
                    ++end;
                }
                text += source[end++];
            }
            if (quote == '"') {
                literals.push_back({text, line});
            }
            advanceTo(end + 1);
        } else {
            advanceTo(at + 1);
        }
    }
    return literals;
}

TEST(LinuxWordsTest, TheLiteralScannerFindsTextsAndSkipsComments) {
    // Three source lines: a quoted text in each kind of comment, a quote as a character literal,
    // and then the three real literals, which alone may be found.
    const auto literals = stringLiterals("// \"in a comment\"\n"
                                         "/* \"also\" */ f('\"', \"one \\\" two\");\n"
                                         "auto x = R\"x(raw \"three\")x\"; g(\"four\");\n");
    ASSERT_EQ(literals.size(), 3u);
    EXPECT_EQ(literals[0].text, "one \" two");
    EXPECT_EQ(literals[0].line, 2);
    EXPECT_EQ(literals[1].text, "raw \"three\"");
    EXPECT_EQ(literals[2].text, "four");
    EXPECT_EQ(literals[2].line, 3);
}

TEST(LinuxWordsTest, NoTextOfTheProgramNamesAnotherSystemsThings) {
    // Matched as case-sensitive substrings, so "Dock" would also flag a text containing "Docker".
    constexpr std::array words{
        "Touch ID",
        "Finder",
        "访达",
        "⌥",
        "⌘",
        "menu bar",
        "菜单栏",
        "Dock",
        "Keychain",
        "钥匙串",
        "System Settings",
        "System Preferences",
        "系统设置",
        "macOS",
    };
    const std::filesystem::path root(TOVRIN_SOURCE_DIR);
    std::vector<std::string> findings;
    std::size_t files = 0;
    // The tests are not among these folders, so the word list above does not report itself. A
    // folder that does not exist makes the iterator throw, which fails the test.
    for (const char* folder : {"core", "platform", "TovrinApp"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".hpp") {
                continue;
            }
            ++files;
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream content;
            content << file.rdbuf();
            for (const Literal& literal : stringLiterals(content.str())) {
                for (const char* word : words) {
                    if (literal.text.find(word) != std::string::npos) {
                        findings.push_back(std::filesystem::relative(entry.path(), root).string() +
                                           ":" + std::to_string(literal.line) + ": " + word);
                    }
                }
            }
        }
    }
    // With no files read there would be no findings either, and the test would pass without having
    // checked anything.
    ASSERT_GT(files, 0u) << "no sources under " << root;
    for (const auto& finding : findings) {
        // Each finding is a failure of its own, so one run lists them all as path, line and word.
        ADD_FAILURE() << finding;
    }
}

} // namespace
