#pragma once

#include "platform/CompositorWatch.hpp"

namespace tovrin::testing {

// Stands in for the display's compositing manager: the test starts and
// stops it.
class ScriptedCompositorWatch : public CompositorWatch {
public:
    explicit ScriptedCompositorWatch(bool compositing) : compositing_(compositing) {}

    bool isCompositing() const override { return compositing_; }

    void set(bool compositing) {
        if (compositing != compositing_) {
            compositing_ = compositing;
            reportChanged(compositing_);
        }
    }

private:
    bool compositing_;
};

} // namespace tovrin::testing
