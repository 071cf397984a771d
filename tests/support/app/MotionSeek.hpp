#pragma once

class QObject;

namespace tovrin::testing {

// Holds every running motion animation under `root` (and `root` itself) at `ms` after its start,
// on Qt's animation time, so a test reads a transition's values at chosen
// moments without waiting. Past an animation's end it stops at its target.
void seekMotions(QObject& root, int ms);

} // namespace tovrin::testing
