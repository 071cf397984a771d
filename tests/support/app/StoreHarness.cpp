#include "support/app/StoreHarness.hpp"

#include <QCoreApplication>
#include <QTest>

namespace tovrin::testing {

StoreHarness::StoreHarness() = default;

StoreHarness::~StoreHarness() {
    store_.reset();
}

AppStoreServices StoreHarness::services() const {
    AppStoreServices services;
    services.storage = storage;
    services.mailSync = mailSync;
    services.webDavSync = webDavSync;
    services.clock = time;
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
    // A completion may queue more work (a load after a write): go round
    // until both sides are quiet.
    for (int round = 0; round < 4; ++round) {
        if (store_) {
            store_->drainIoQueue();
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

void StoreHarness::advance(std::chrono::milliseconds duration) {
    time->advance(duration);
    settle();
}

bool StoreHarness::waitUntil(const std::function<bool()>& done) {
    return QTest::qWaitFor(
        [&] {
            if (store_) {
                store_->drainIoQueue();
            }
            return done();
        },
        20000);
}

} // namespace tovrin::testing
