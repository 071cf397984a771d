/*
 * Hands back the preset answer to each grab and keeps the callback, which a simulated press runs
 * only while the latest grab was answered as grabbed and not released.
 */
#include "platform/testing/ScriptedGlobalHotKey.hpp"

namespace tovrin::testing {

ScriptedGlobalHotKey::ScriptedGlobalHotKey(HotKeyGrab answer) : answer_(std::move(answer)) {}

HotKeyGrab ScriptedGlobalHotKey::grab(std::function<void()> onPressed) {
    ++grabCount_;
    onPressed_ = std::move(onPressed);
    grabbed_ = answer_.outcome == HotKeyGrab::Outcome::grabbed;
    return answer_;
}

void ScriptedGlobalHotKey::release() {
    grabbed_ = false;
}

void ScriptedGlobalHotKey::press() {
    if (grabbed_ && onPressed_) {
        onPressed_();
    }
}

} // namespace tovrin::testing
