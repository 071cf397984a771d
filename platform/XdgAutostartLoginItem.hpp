#pragma once

#include "platform/LoginItemService.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace tovrin {

// Launch at login through an XDG autostart entry,
// `$XDG_CONFIG_HOME/autostart/<applicationId>.desktop` (by default under
// ~/.config), which every freedesktop session starts at login.
class XdgAutostartLoginItem : public LoginItemService {
public:
    // `executable` is the program the entry starts, normally the running one.
    XdgAutostartLoginItem(std::string applicationId, std::filesystem::path executable);

    bool isEnabled() const override;
    void registerItem() override;
    void unregisterItem() override;

    std::filesystem::path entryPath() const;

    // The `Exec=` value that runs `program` with no arguments: quoted where
    // the Desktop Entry format asks for it, with `%` doubled and the
    // string-level backslash escape applied on top.
    static std::string execValue(std::string_view program);

private:
    std::string applicationId_;
    std::filesystem::path executable_;
};

} // namespace tovrin
