#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tovrin {

// How a grab of the hot key went. `taken` means another program holds the
// same combination; `unavailable` that this desktop offers no way to grab
// keys for the whole session (Wayland, or no X connection).
struct HotKeyGrab {
    enum class Outcome { grabbed, taken, unavailable };

    Outcome outcome = Outcome::unavailable;
    // The system's detail where it gives one; never shown alone.
    std::optional<std::string> detail;

    bool operator==(const HotKeyGrab&) const = default;
};

// The session-wide hot key Alt+Space: pressed while any program has the
// focus, it reaches us. Used from the GUI thread only; `onPressed` runs there
// too, from the event loop, never inside `grab`.
class GlobalHotKey {
public:
    virtual ~GlobalHotKey() = default;

    // Replaces an earlier grab and its callback.
    virtual HotKeyGrab grab(std::function<void()> onPressed) = 0;
    // Harmless when nothing is grabbed.
    virtual void release() = 0;
};

} // namespace tovrin
