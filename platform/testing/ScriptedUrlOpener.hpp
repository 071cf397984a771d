#pragma once

#include "platform/UrlOpener.hpp"

#include <mutex>
#include <vector>

namespace tovrin::testing {

// Stands in for the desktop's URL handler: refuses what the real opener
// refuses, answers the rest as the test sets, and remembers every link that
// reached the "system".
class ScriptedUrlOpener : public UrlOpener {
public:
    explicit ScriptedUrlOpener(bool systemOpens = true);

    bool openWebLink(const std::string& url) override;

    void setSystemOpens(bool systemOpens);
    std::vector<std::string> opened() const;

private:
    mutable std::mutex mutex_;
    bool systemOpens_;
    std::vector<std::string> opened_;
};

} // namespace tovrin::testing
