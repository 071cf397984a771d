#pragma once

#include <functional>

namespace tovrin {

// Whether a compositing manager draws the display: only then do a window's
// translucent pixels show what lies behind it; without one they paint black.
// Used from the GUI thread only; changes are told from the event loop.
class CompositorWatch {
public:
    virtual ~CompositorWatch() = default;

    virtual bool isCompositing() const = 0;

    // Hears every later start or stop of the compositing manager.
    void setOnChanged(std::function<void(bool compositing)> onChanged) {
        onChanged_ = std::move(onChanged);
    }

protected:
    void reportChanged(bool compositing) const {
        if (onChanged_) {
            onChanged_(compositing);
        }
    }

private:
    std::function<void(bool)> onChanged_;
};

} // namespace tovrin
