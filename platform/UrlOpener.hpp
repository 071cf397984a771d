#pragma once

#include <string>

namespace tovrin {

// Opens links in the user's default browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Opens `url` when it is an http or https URL with a host; anything else
    // is refused without being handed to the system. False when refused or
    // when the system could not open it.
    virtual bool openWebLink(const std::string& url) = 0;
};

} // namespace tovrin
