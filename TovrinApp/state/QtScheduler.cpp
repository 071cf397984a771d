#include "state/QtScheduler.hpp"

#include <QTimer>

namespace tovrin {
namespace {

class QtScheduledTimer final : public ScheduledTimer {
public:
    QtScheduledTimer(Scheduler::Duration interval, bool repeating, Scheduler::Callback callback) {
        timer_.setSingleShot(!repeating);
        // Second-scale ticks look wrong when the system coalesces them by
        // several percent; the debounce and toast delays want the same.
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(interval);
        QObject::connect(&timer_, &QTimer::timeout,
                         [callback = std::move(callback)] { callback(); });
        timer_.start();
    }

    void cancel() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace

std::unique_ptr<ScheduledTimer> QtScheduler::after(Duration delay, Callback callback) {
    return std::make_unique<QtScheduledTimer>(delay, false, std::move(callback));
}

std::unique_ptr<ScheduledTimer> QtScheduler::every(Duration interval, Callback callback) {
    return std::make_unique<QtScheduledTimer>(interval, true, std::move(callback));
}

} // namespace tovrin
