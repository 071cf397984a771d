#include "platform/DesktopUrlOpener.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

// Links come from outside mail: anything but an http or https URL with a
// host is refused before the desktop's handler sees it.
TEST(DesktopUrlOpenerTest, RefusesEverythingButWebLinks) {
    const char* const refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "https://",
        "http:/no-host",
        "ftp://files.example/a",
        " https://example.com",
        "https://exa mple.com",
        "",
        "x-scheme-handler://run?command=rm",
    };
    DesktopUrlOpener opener;
    for (const char* url : refused) {
        EXPECT_FALSE(opener.openWebLink(url)) << url;
    }
}

} // namespace
} // namespace tovrin
