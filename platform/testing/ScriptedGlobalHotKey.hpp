#pragma once

#include "platform/GlobalHotKey.hpp"

#include <functional>

namespace tovrin::testing {

// Stands in for the desktop's key grab: answers grabs with the outcome a
// test sets, and lets the test press the key.
class ScriptedGlobalHotKey : public GlobalHotKey {
public:
    explicit ScriptedGlobalHotKey(HotKeyGrab answer = HotKeyGrab::Outcome::grabbed);

    HotKeyGrab grab(std::function<void()> onPressed) override;
    void release() override;

    void setAnswer(HotKeyGrab answer) { answer_ = answer; }
    // Presses Alt+Space; reaches the callback only while grabbed.
    void press();

    bool isGrabbed() const { return grabbed_; }
    int grabCount() const { return grabCount_; }

private:
    HotKeyGrab answer_;
    std::function<void()> onPressed_;
    bool grabbed_ = false;
    int grabCount_ = 0;
};

} // namespace tovrin::testing
