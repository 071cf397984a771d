/*
 * Builds an AppStore on fake services and steps its background work under the test's control.
 * Fakes that must be ready when the store is built, such as the vault file, are prepared before
 * start().
 */
#include "support/app/StoreHarness.hpp"

#include "support/app/WorkerSettle.hpp"

namespace tovrin::testing {

StoreHarness::StoreHarness() = default;

StoreHarness::~StoreHarness() {
    // The store goes first, while the harness members are still alive.
    store_.reset();
}

AppStoreServices StoreHarness::services() const {
    AppStoreServices services;
    services.storage = storage;
    services.mailSync = mailSync;
    services.webDavSync = webDavSync;
    services.clock = time;
    // One object is both clock and scheduler, so a single advance() moves the two together.
    services.scheduler = time;
    services.clipboard = clipboard;
    services.authenticator = authenticator;
    services.qrScanner = qrScanner;
    services.screenRecordingHelper = screenRecordingHelper;
    services.notifier = notifier;
    services.urlOpener = urlOpener;
    services.connectionTester = connectionTester;
    return services;
}

AppStore& StoreHarness::start() {
    store_ = std::make_unique<AppStore>(services());
    return *store_;
}

void StoreHarness::settle() {
    settleWorker([this] { drain(); });
}

void StoreHarness::advance(std::chrono::milliseconds duration) {
    time->advance(duration);
    settle();
}

bool StoreHarness::waitUntil(const std::function<bool()>& done) {
    return waitWithWorker([this] { drain(); }, done);
}

void StoreHarness::drain() {
    // Lets settle(), advance() and waitUntil() be used before the store exists.
    if (store_) {
        store_->drainIoQueue();
    }
}

} // namespace tovrin::testing
