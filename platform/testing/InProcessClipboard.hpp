#pragma once

#include "platform/Clipboard.hpp"

#include <map>
#include <optional>
#include <string>

namespace tovrin::testing {

// A clipboard that lives in the test: it keeps what was written type by type,
// counts changes as a desktop clipboard would, and lets a test play the other
// programs of the desktop.
class InProcessClipboard : public Clipboard {
public:
    void writeText(std::string_view text, bool sensitive) override;
    void clear() override;
    std::uint64_t changeCount() const override;
    std::optional<std::string> text() const override;

    // The data written under a type ("text/plain" for the text); none when the
    // content carries no such type.
    std::optional<std::string> dataOf(std::string_view type) const;
    bool isEmpty() const;
    int writeCount() const;
    int clearCount() const;

    // Another program copies `text`.
    void copyFromOtherProgram(std::string_view text);
    // A clipboard manager takes the content over: same text, new owner, and
    // the count moves.
    void takeOverByManager();

private:
    std::map<std::string, std::string, std::less<>> content_;
    std::uint64_t changeCount_ = 0;
    int writeCount_ = 0;
    int clearCount_ = 0;
};

} // namespace tovrin::testing
