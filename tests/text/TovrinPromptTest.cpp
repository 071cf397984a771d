/*
 * Checks the texts that tovrin offers to AI agents: a short prompt in English and in Chinese, and
 * a longer Markdown guide. The commands quoted in backticks are pulled out of both prompts and
 * compared, so that the translations cannot drift apart in what they tell an agent to run.
 */
#include "core/text/TovrinPrompt.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tovrin {
namespace {

// Every text between backticks, in order.
std::vector<std::string> quotedCommands(std::string_view text) {
    std::vector<std::string> commands;
    std::size_t start = 0;
    while ((start = text.find('`', start)) != std::string_view::npos) {
        const auto end = text.find('`', start + 1);
        // A backtick without a partner ends the search and adds nothing.
        if (end == std::string_view::npos) {
            break;
        }
        commands.emplace_back(text.substr(start + 1, end - start - 1));
        // Continues behind the closing backtick; otherwise the prose between two commands would be
        // taken for a command.
        start = end + 1;
    }
    return commands;
}

TEST(TovrinPromptTest, BothAgentPromptsCarryTheSameCommandLines) {
    const auto english = TovrinPrompt::agentPrompt(true);
    const auto chinese = TovrinPrompt::agentPrompt(false);
    // Pins the exact length in bytes, so any edit of the English prompt has to update this number.
    EXPECT_EQ(english.size(), 1263u);
    EXPECT_TRUE(english.starts_with("You have access"));
    EXPECT_TRUE(chinese.starts_with("你可以使用本机"));
    EXPECT_NE(english.back(), '\n');
    EXPECT_NE(chinese.back(), '\n');

    const auto englishCommands = quotedCommands(english);
    EXPECT_EQ(englishCommands.size(), 17u);
    EXPECT_EQ(englishCommands, quotedCommands(chinese));
    EXPECT_EQ(englishCommands.back(), "tovrin --llm");
}

TEST(TovrinPromptTest, GuideIsOneMarkdownTextWithSixSections) {
    const auto guide = TovrinPrompt::llmGuide();
    EXPECT_TRUE(guide.starts_with("# tovrin — LLM / AI Agent Usage Guide\n"));
    EXPECT_EQ(guide.back(), '\n');
    std::size_t sections = 0;
    // The space after the two signs keeps deeper headings such as "\n### " out of the count.
    for (std::size_t at = guide.find("\n## "); at != std::string_view::npos;
         at = guide.find("\n## ", at + 1)) {
        ++sections;
    }
    EXPECT_EQ(sections, 6u);
}

} // namespace
} // namespace tovrin
