#include "shell/GlobalHotKeyService.hpp"

#include <QTimer>

namespace tovrin {
namespace {

// A grab that is made, or that the desktop has yet to answer, is ours to release.
bool holds(const HotKeyGrab& grab) {
    return grab.outcome == HotKeyGrab::Outcome::grabbed ||
           grab.outcome == HotKeyGrab::Outcome::pending;
}

} // namespace

GlobalHotKeyService::GlobalHotKeyService(std::unique_ptr<GlobalHotKey> key, QObject* parent)
    : QObject(parent), key_(std::move(key)) {
    key_->setOnChanged([this](const HotKeyGrab& grab) {
        if (!registered_) {
            return;
        }
        lastGrab_ = grab;
        registered_ = holds(lastGrab_);
        emit grabChanged(lastGrab_);
    });
}

GlobalHotKeyService::~GlobalHotKeyService() {
    unregisterHotKey();
}

HotKeyGrab GlobalHotKeyService::registerHotKey(std::function<void()> callback) {
    unregisterHotKey();
    callback_ = std::move(callback);
    // The callback in place when the press arrives runs, from the event loop.
    lastGrab_ = key_->grab([this] {
        QTimer::singleShot(0, this, [this] {
            if (callback_) {
                callback_();
            }
        });
    });
    registered_ = holds(lastGrab_);
    return lastGrab_;
}

void GlobalHotKeyService::unregisterHotKey() {
    if (!registered_) {
        return;
    }
    registered_ = false;
    key_->release();
}

} // namespace tovrin
