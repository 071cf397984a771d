#pragma once

#include <functional>

namespace tovrin::testing {

// Lets a serial I/O worker finish (`drain` blocks until it has) and delivers
// its completions, round after round: a completion may queue more work (a
// load after a write).
void settleWorker(const std::function<void()>& drain);
// Delivers events, draining between them, until `done` holds (at most 20
// real seconds).
bool waitWithWorker(const std::function<void()>& drain, const std::function<bool()>& done);

} // namespace tovrin::testing
