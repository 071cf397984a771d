#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tovrin {

// How a grab of the hot key went. `pending` means the desktop answers later
// (its portal may first ask the user); `taken` that another program holds the
// same combination; `refused` that the desktop said no; `unavailable` that
// this desktop offers no way to grab keys for the whole session.
struct HotKeyGrab {
    enum class Outcome { grabbed, pending, taken, refused, unavailable };
    // Which key presses a grab hears: an X11 grab under XWayland sees only
    // those made while a window of an X11 program has the focus.
    enum class Reach { everywhere, x11WindowsOnly };

    HotKeyGrab() = default;
    HotKeyGrab(Outcome outcome) : outcome(outcome) {}
    HotKeyGrab(Outcome outcome, std::string detail) : outcome(outcome), detail(std::move(detail)) {}

    Outcome outcome = Outcome::unavailable;
    // The system's detail where it gives one; never shown alone.
    std::optional<std::string> detail;
    // The keys that trigger it, in the desktop's words, where the desktop
    // chooses them (its portal lets the user pick other keys).
    std::optional<std::string> trigger;
    Reach reach = Reach::everywhere;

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

    // Hears every later change of the grab: the desktop's answer to a
    // pending grab, or other keys the user chose for it. From the event loop,
    // never inside `grab` or `release`.
    void setOnChanged(std::function<void(const HotKeyGrab&)> onChanged) {
        onChanged_ = std::move(onChanged);
    }

protected:
    void reportChanged(const HotKeyGrab& grab) const {
        if (onChanged_) {
            onChanged_(grab);
        }
    }

private:
    std::function<void(const HotKeyGrab&)> onChanged_;
};

} // namespace tovrin
