#pragma once

#include "core/base/Date.hpp"

#include <chrono>

namespace tovrin {

// The store's view of time. Wall-clock dates stamp records and compute codes;
// the boot-time reading measures delays that must keep running while the
// machine sleeps (a secret's deadline must not stretch over a suspend).
class AppClock {
public:
    virtual ~AppClock() = default;

    virtual Date now() const = 0;
    virtual std::chrono::nanoseconds sinceBoot() const = 0;
};

// CLOCK_REALTIME and CLOCK_BOOTTIME.
class SystemAppClock final : public AppClock {
public:
    Date now() const override;
    std::chrono::nanoseconds sinceBoot() const override;
};

} // namespace tovrin
