/*
 * Records each web link it is asked to open and returns the preset answer, while anything
 * Url::isWebLink rejects returns false unrecorded; one mutex guards the list and the answer for
 * callers on different threads.
 */
#include "platform/testing/ScriptedUrlOpener.hpp"

#include "core/base/Url.hpp"

namespace tovrin::testing {

ScriptedUrlOpener::ScriptedUrlOpener(bool systemOpens) : systemOpens_(systemOpens) {}

bool ScriptedUrlOpener::openWebLink(const std::string& url) {
    if (!Url::isWebLink(url)) {
        return false;
    }
    std::lock_guard lock(mutex_);
    opened_.push_back(url);
    return systemOpens_;
}

void ScriptedUrlOpener::setSystemOpens(bool systemOpens) {
    std::lock_guard lock(mutex_);
    systemOpens_ = systemOpens;
}

std::vector<std::string> ScriptedUrlOpener::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

} // namespace tovrin::testing
