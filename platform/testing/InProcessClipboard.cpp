/*
 * Keeps clipboard content in a map from type to data, with counters a test can read. Changes from
 * any side replace the whole map and move changeCount_, while writeCount_ and clearCount_ follow
 * only writeText() and clear().
 */
#include "platform/testing/InProcessClipboard.hpp"

namespace tovrin::testing {
namespace {

constexpr std::string_view plainTextType = "text/plain";

} // namespace

void InProcessClipboard::writeText(std::string_view text, bool sensitive) {
    content_.clear();
    content_.emplace(plainTextType, text);
    if (sensitive) {
        // The markers sit beside the text as types of their own, so text() reads the same either
        // way.
        content_.emplace(concealedClipboardType, "");
        content_.emplace(transientClipboardType, "");
        content_.emplace(passwordManagerHintType, passwordManagerHintSecret);
    }
    ++changeCount_;
    ++writeCount_;
}

void InProcessClipboard::clear() {
    content_.clear();
    ++changeCount_;
    ++clearCount_;
}

std::uint64_t InProcessClipboard::changeCount() const {
    return changeCount_;
}

std::optional<std::string> InProcessClipboard::text() const {
    return dataOf(plainTextType);
}

std::optional<std::string> InProcessClipboard::dataOf(std::string_view type) const {
    // The map's transparent comparison allows a lookup by string_view without building a string.
    const auto found = content_.find(type);
    if (found == content_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool InProcessClipboard::isEmpty() const {
    return content_.empty();
}

int InProcessClipboard::writeCount() const {
    return writeCount_;
}

int InProcessClipboard::clearCount() const {
    return clearCount_;
}

void InProcessClipboard::copyFromOtherProgram(std::string_view text) {
    content_.clear();
    content_.emplace(plainTextType, text);
    ++changeCount_;
}

void InProcessClipboard::takeOverByManager() {
    // Managers re-offer the text they read; the markers do not survive.
    const auto text = this->text();
    content_.clear();
    if (text) {
        content_.emplace(plainTextType, *text);
    }
    ++changeCount_;
}

} // namespace tovrin::testing
