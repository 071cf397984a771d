#pragma once

#include <functional>

namespace tovrin {

// Tells about every mouse-button press in the session, whichever program's
// window it lands on, without taking the press from that program. Used from
// the GUI thread only; `onPress` runs there. Where the desktop allows no
// such watching, `start` returns false and nothing is ever reported.
class GlobalClickMonitor {
public:
    virtual ~GlobalClickMonitor() = default;

    virtual bool start(std::function<void()> onPress) = 0;
    virtual void stop() = 0;
};

} // namespace tovrin
