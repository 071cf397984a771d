#pragma once

#include <string_view>

// Guide texts that teach an AI agent to go through the local `tovrin`
// command-line tool instead of reading secrets. Documentation only: nothing
// in the program parses or runs them.
namespace tovrin::TovrinPrompt {

// The short prompt the settings window shows and copies.
std::string_view agentPrompt(bool isEnglish);
// The tool's complete Markdown reference (one text for both languages).
std::string_view llmGuide();

} // namespace tovrin::TovrinPrompt
