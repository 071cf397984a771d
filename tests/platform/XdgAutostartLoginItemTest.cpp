/*
 * Checks the autostart entry that starts the application at login, both as text and as a file on
 * disk. The first test feeds program paths to the static quoting function alone. The other two
 * point XDG_CONFIG_HOME at a temporary directory before they build the item, so entries are
 * written, read back and removed there and not in the user's own configuration.
 */
#include "platform/XdgAutostartLoginItem.hpp"

#include "vault/VaultFixtures.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tovrin {
namespace {

using testing::ScopedEnvironment;
using testing::TemporaryDirectory;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(XdgAutostartLoginItemTest, ExecValueQuotesWhatTheDesktopEntryFormatReserves) {
    struct Case {
        const char* name;
        const char* program;
        const char* exec;
    };
    // Inside quotes a reserved character is escaped twice, once for the quoting and once for the
    // entry's string value. So $ becomes two backslashes and $, and one backslash becomes four. A
    // percent sign is doubled instead and needs no quotes.
    const Case cases[] = {
        {"plain path", "/usr/bin/tovrin-app", "/usr/bin/tovrin-app"},
        {"space", "/opt/My Apps/tovrin-app", "\"/opt/My Apps/tovrin-app\""},
        {"dollar and backtick", "/opt/$x`y`/app", "\"/opt/\\\\$x\\\\`y\\\\`/app\""},
        {"double quote", "/opt/a\"b/app", "\"/opt/a\\\\\"b/app\""},
        {"backslash", "/opt/a\\b/app", "\"/opt/a\\\\\\\\b/app\""},
        {"percent is a field code", "/opt/100%/app", "/opt/100%%/app"},
        {"single quote", "/opt/it's/app", "\"/opt/it's/app\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XdgAutostartLoginItem::execValue(c.program), c.exec) << c.name;
    }
}

TEST(XdgAutostartLoginItemTest, RegistersDetectsAndRemovesTheEntry) {
    TemporaryDirectory temporary;
    // Nothing creates this folder beforehand, so registering has to.
    const auto config = temporary.path() / "config home";
    ScopedEnvironment environment("XDG_CONFIG_HOME", config.string());
    XdgAutostartLoginItem item("io.tovrin.Tovrin", "/opt/My Apps/tovrin-app");

    EXPECT_FALSE(item.isEnabled());
    item.registerItem();
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(item.entryPath(), config / "autostart" / "io.tovrin.Tovrin.desktop");
    const std::string entry = readFile(item.entryPath());
    EXPECT_NE(entry.find("\nExec=\"/opt/My Apps/tovrin-app\"\n"), std::string::npos) << entry;
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);

    item.unregisterItem();
    EXPECT_FALSE(item.isEnabled());
    EXPECT_FALSE(std::filesystem::exists(item.entryPath()));
    EXPECT_NO_THROW(item.unregisterItem()) << "removing a missing entry is not an error";
}

TEST(XdgAutostartLoginItemTest, AnEntryTurnedOffByTheDesktopCountsAsOff) {
    TemporaryDirectory temporary;
    ScopedEnvironment environment("XDG_CONFIG_HOME", temporary.path().string());
    XdgAutostartLoginItem item("io.tovrin.Tovrin", "/usr/bin/tovrin-app");
    for (const char* line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        // Each round needs a fresh entry, or the Hidden=true of the first would still turn the
        // second off.
        item.registerItem();
        std::ofstream(item.entryPath(), std::ios::app) << line << "\n";
        EXPECT_FALSE(item.isEnabled()) << line;
    }
    item.registerItem();
    EXPECT_TRUE(item.isEnabled()) << "registering again writes a fresh entry";
}

} // namespace
} // namespace tovrin
