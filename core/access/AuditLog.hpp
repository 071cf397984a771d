#pragma once

#include "core/model/AuditEvent.hpp"

#include <cstddef>
#include <vector>

// The vault's audit log: newest first, never more than `capacity` entries.
// The command-line tool keeps the same list by the same rule.
namespace tovrin::AuditLog {

inline constexpr std::size_t capacity = 100;

// Puts `events` in front of `log` in their given order (the first event
// becomes the newest entry) and drops the oldest entries beyond `capacity`.
void insertNewest(std::vector<AuditEvent>& log, const std::vector<AuditEvent>& events);

} // namespace tovrin::AuditLog
