#pragma once

#include "state/QrScanService.hpp"

#include <QPointer>
#include <deque>

namespace tovrin::testing {

// Stands in for the shell's scanner in store tests: answers with the
// permission and the outcomes a test sets, and counts the scans asked for.
// A screen scan completes only when the test calls `finishScreenScan`, so a
// test can look at the store while the user is still selecting a region.
class ScriptedQrScanService : public QrScanService {
public:
    bool permission = true;
    QrScanOutcome clipboardOutcome = QrScanOutcome::nothingFound();
    int screenScans = 0;
    int clipboardScans = 0;

    bool hasScreenCapturePermission() override { return permission; }
    void scanScreenRegion(QObject* context, Completion completion) override;
    QrScanOutcome scanClipboard() override;

    // Completes the oldest pending screen scan; false when none is pending or
    // its caller is gone.
    bool finishScreenScan(QrScanOutcome outcome);
    std::size_t pendingScreenScans() const { return pending_.size(); }

private:
    struct Pending {
        QPointer<QObject> context;
        Completion completion;
    };
    std::deque<Pending> pending_;
};

} // namespace tovrin::testing
