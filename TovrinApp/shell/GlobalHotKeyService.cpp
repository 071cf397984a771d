#include "shell/GlobalHotKeyService.hpp"

#include <QTimer>

namespace tovrin {

GlobalHotKeyService::GlobalHotKeyService(std::unique_ptr<GlobalHotKey> key, QObject* parent)
    : QObject(parent), key_(std::move(key)) {}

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
    registered_ = lastGrab_.outcome == HotKeyGrab::Outcome::grabbed;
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
