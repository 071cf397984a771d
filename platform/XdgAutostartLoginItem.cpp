/*
 * Turns launch at login on and off by writing, inspecting and deleting one desktop entry file. The
 * file itself is the only record of the setting, so isEnabled() parses it afresh on each call and
 * sees edits made elsewhere. The three operations share entryPath(), which throws when no
 * configuration directory can be found: registering and unregistering pass that on, while
 * isEnabled() reports false.
 */
#include "platform/XdgAutostartLoginItem.hpp"

#include "core/vault/SecureFile.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tovrin {

namespace {

std::filesystem::path configHome() {
    // An empty or relative value is ignored and the path falls back to .config under HOME.
    if (const char* value = std::getenv("XDG_CONFIG_HOME"); value && *value == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        throw LoginItemError("无法确定用户配置目录（HOME 未设置）");
    }
    return std::filesystem::path(home) / ".config";
}

// Desktop Entry format, "The Exec key": an argument holding a reserved
// character must be quoted; inside quotes ", `, $ and \ take a backslash.
bool needsQuoting(std::string_view argument) {
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    // An empty argument needs quotes too, or it would vanish from the command line.
    return argument.empty() || argument.find_first_of(reserved) != std::string_view::npos;
}

// A key = value line in the group `[Desktop Entry]`, "false" and "0" aside,
// that turns the entry off.
bool turnsEntryOff(const std::string& line) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    auto trim = [](std::string text) {
        const auto first = text.find_first_not_of(" \t");
        // The carriage return is trimmed as well, so "Hidden = true\r" still reads as key Hidden
        // with value true.
        const auto last = text.find_last_not_of(" \t\r");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    const std::string key = trim(line.substr(0, equals));
    const std::string value = trim(line.substr(equals + 1));
    return (key == "Hidden" && value == "true") ||
           (key == "X-GNOME-Autostart-enabled" && value == "false");
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(std::string applicationId,
                                             std::filesystem::path executable)
    : applicationId_(std::move(applicationId)), executable_(std::move(executable)) {}

std::filesystem::path XdgAutostartLoginItem::entryPath() const {
    return configHome() / "autostart" / (applicationId_ + ".desktop");
}

// Works in two passes, and the order matters: the second must also double the backslashes the
// first put in. /opt/a$b becomes "/opt/a\$b" and then "/opt/a\\$b", quotes included; /opt/50%
// needs no quotes and becomes /opt/50%%.
std::string XdgAutostartLoginItem::execValue(std::string_view program) {
    std::string argument;
    if (needsQuoting(program)) {
        argument.push_back('"');
        for (char c : program) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') {
                argument.push_back('\\');
            }
            argument.push_back(c);
        }
        argument.push_back('"');
    } else {
        argument = program;
    }
    std::string value;
    for (char c : argument) {
        if (c == '%') {
            value += "%%";
        } else if (c == '\\') {
            value += "\\\\";
        } else {
            value.push_back(c);
        }
    }
    return value;
}

bool XdgAutostartLoginItem::isEnabled() const {
    std::error_code error;
    std::filesystem::path path;
    try {
        path = entryPath();
    } catch (const LoginItemError&) {
        return false;
    }
    // The error_code overload makes a missing file or a failed lookup read as disabled instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream in(path);
    std::string line;
    bool inMainGroup = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            // Each group header switches the flag, so keys in other groups of the file have no
            // effect.
            inMainGroup = line.rfind("[Desktop Entry]", 0) == 0;
        } else if (inMainGroup && turnsEntryOff(line)) {
            return false;
        }
    }
    // An entry that exists and has no line turning it off counts as enabled.
    return true;
}

void XdgAutostartLoginItem::registerItem() {
    const std::filesystem::path path = entryPath();
    const std::string program = executable_.string();
    // A line break would end the Exec line early and turn the rest of the path into a line of its
    // own. Refused before anything is written.
    if (program.find_first_of("\n\r") != std::string::npos) {
        throw LoginItemError("程序路径含有换行，无法写入自启动项");
    }
    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Name=Tovrin\n"
          << "Exec=" << execValue(program) << "\n"
          << "Icon=" << applicationId_ << "\n"
          << "Terminal=false\n"
          << "X-GNOME-Autostart-enabled=true\n";
    const std::string text = entry.str();
    // Failures of either step come out as LoginItemError with the path, so callers have one type
    // to handle.
    try {
        std::filesystem::create_directories(path.parent_path());
        SecureFile::writeAtomically(
            path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception&) {
        throw LoginItemError("无法写入自启动项：" + path.string());
    }
}

void XdgAutostartLoginItem::unregisterItem() {
    const std::filesystem::path path = entryPath();
    std::error_code error;
    // Removing a file that does not exist sets no error, so unregistering twice succeeds.
    std::filesystem::remove(path, error);
    if (error) {
        throw LoginItemError("无法删除自启动项：" + path.string());
    }
}

} // namespace tovrin
