/*
 * Queues screen scans until the test finishes them, oldest first, and answers clipboard scans at
 * once.
 */
#include "ScriptedQrScanService.hpp"

namespace tovrin::testing {

void ScriptedQrScanService::scanScreenRegion(QObject* context, Completion completion) {
    ++screenScans;
    pending_.push_back({context, std::move(completion)});
}

QrScanOutcome ScriptedQrScanService::scanClipboard() {
    ++clipboardScans;
    return clipboardOutcome;
}

bool ScriptedQrScanService::finishScreenScan(QrScanOutcome outcome) {
    if (pending_.empty()) {
        return false;
    }
    Pending next = std::move(pending_.front());
    // Removed before the completion runs, so that one may ask for another scan. An entry whose
    // caller is gone is used up too, though the answer is false.
    pending_.pop_front();
    if (next.context.isNull()) {
        return false;
    }
    next.completion(std::move(outcome));
    return true;
}

} // namespace tovrin::testing
