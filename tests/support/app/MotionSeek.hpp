#pragma once

#include <QtGlobal>
#include <functional>
#include <gtest/gtest.h>

class QObject;

namespace tovrin::testing {

// Holds every running motion animation under `root` (and `root` itself) at `ms` after its start,
// on Qt's animation time, so a test reads a transition's values at chosen
// moments without waiting. Past an animation's end it stops at its target.
void seekMotions(QObject& root, int ms);

// One transition: `start` sets it going on `root`; `read` gives the value
// that moves; it runs `durationMs` from `from` to `to`, `middle` of the way
// at half time.
struct Transition {
    const char* name;
    std::function<void()> start;
    std::function<qreal()> read;
    int durationMs;
    qreal from;
    qreal to;
    qreal middle;
};

// Starts `t` and checks its value at the start, half way and at the end.
inline void expectStartMiddleEnd(QObject& root, const Transition& t) {
    SCOPED_TRACE(t.name);
    t.start();
    seekMotions(root, 0);
    EXPECT_NEAR(t.read(), t.from, 1e-6);
    seekMotions(root, t.durationMs / 2);
    EXPECT_NEAR(t.read(), t.from + (t.to - t.from) * t.middle, 2e-3);
    seekMotions(root, t.durationMs);
    EXPECT_NEAR(t.read(), t.to, 1e-6);
}

} // namespace tovrin::testing
