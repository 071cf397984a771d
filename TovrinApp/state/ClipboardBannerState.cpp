/*
 * Stores the banner's two values. Each setter ignores an equal value and otherwise updates the
 * field before emitting, so slots reading the property see the new value.
 */
#include "state/ClipboardBannerState.hpp"

namespace tovrin {

ClipboardBannerState::ClipboardBannerState(QObject* parent) : QObject(parent) {}

void ClipboardBannerState::setRemaining(qint64 seconds) {
    if (remaining_ == seconds) {
        return;
    }
    remaining_ = seconds;
    emit remainingChanged(remaining_);
}

void ClipboardBannerState::setStatus(std::string status) {
    if (status_ == status) {
        return;
    }
    status_ = std::move(status);
    emit statusChanged(status_);
}

} // namespace tovrin
