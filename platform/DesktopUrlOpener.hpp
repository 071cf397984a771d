#pragma once

#include "platform/UrlOpener.hpp"

namespace tovrin {

// The desktop's URL handler (xdg-open or the portal, as Qt chooses).
class DesktopUrlOpener : public UrlOpener {
public:
    bool openWebLink(const std::string& url) override;
};

} // namespace tovrin
