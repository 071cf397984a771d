/*
 * Prepends new audit events and trims the tail, so 98 entries plus 5 end as 100.
 */
#include "core/access/AuditLog.hpp"

namespace tovrin::AuditLog {

void insertNewest(std::vector<AuditEvent>& log, const std::vector<AuditEvent>& events) {
    log.insert(log.begin(), events.begin(), events.end());
    if (log.size() > capacity) {
        log.resize(capacity);
    }
}

} // namespace tovrin::AuditLog
