#pragma once

#include <cstdint>
#include <optional>

class QWindow;

namespace tovrin {

// Putting a window on every workspace of an X11 desktop, through the
// window-manager hints of the Extended Window Manager Hints: the sticky
// state and the desktop number 0xFFFFFFFF ("all desktops").
namespace X11Workspaces {

inline constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

// Marks `window` for every workspace. Call it before the window is mapped:
// a window manager reads both hints when it maps a window (and drops the
// state when the window is withdrawn, so each show needs it again). Qt keeps
// state atoms it finds when it maps the window. False, and nothing done,
// when the program does not run on X11.
bool showOnAll(QWindow& window);

struct Hints {
    bool isSticky = false;
    std::optional<std::uint32_t> desktop;
};
// The hints the window carries now; nothing off X11.
std::optional<Hints> read(QWindow& window);

} // namespace X11Workspaces

} // namespace tovrin
