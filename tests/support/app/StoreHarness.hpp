#pragma once

#include "platform/testing/InProcessClipboard.hpp"
#include "platform/testing/RecordingUserNotifier.hpp"
#include "platform/testing/ScriptedDeviceOwnerAuthenticator.hpp"
#include "platform/testing/ScriptedUrlOpener.hpp"
#include "state/AppStore.hpp"
#include "support/app/FakeTime.hpp"
#include "support/app/RecordingScreenRecordingHelper.hpp"
#include "support/app/ScriptedQrScanService.hpp"
#include "support/app/ScriptedSyncRunners.hpp"
#include "support/app/ScriptedVaultStorage.hpp"

#include <chrono>
#include <functional>
#include <memory>

namespace tovrin::testing {

// Fakes for every service of the store, kept at hand, and the store made on
// them when the test asks (so it can prepare the vault file first).
class StoreHarness {
public:
    StoreHarness();
    ~StoreHarness();

    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<ScriptedVaultStorage> storage = std::make_shared<ScriptedVaultStorage>();
    std::shared_ptr<ScriptedMailSyncRunner> mailSync = std::make_shared<ScriptedMailSyncRunner>();
    std::shared_ptr<ScriptedWebDavSyncRunner> webDavSync =
        std::make_shared<ScriptedWebDavSyncRunner>();
    std::shared_ptr<InProcessClipboard> clipboard = std::make_shared<InProcessClipboard>();
    // Approves every prompt unless a test puts another one here before start().
    std::shared_ptr<ScriptedDeviceOwnerAuthenticator> authenticator =
        std::make_shared<ScriptedDeviceOwnerAuthenticator>(
            DeviceOwnerAvailability{true, {}}, DeviceOwnerVerdict{OwnerCheckOutcome::approved, {}});
    std::shared_ptr<ScriptedQrScanService> qrScanner = std::make_shared<ScriptedQrScanService>();
    std::shared_ptr<RecordingScreenRecordingHelper> screenRecordingHelper =
        std::make_shared<RecordingScreenRecordingHelper>();
    std::shared_ptr<RecordingUserNotifier> notifier = std::make_shared<RecordingUserNotifier>();
    std::shared_ptr<ScriptedUrlOpener> urlOpener = std::make_shared<ScriptedUrlOpener>();
    // The core's own: the settings tests try real servers on loopback. A
    // test of the store's handling puts a scripted one here before start().
    std::shared_ptr<ConnectionTester> connectionTester = std::make_shared<CoreConnectionTester>();

    AppStoreServices services() const;
    // Creates the store (loading the vault as it starts).
    AppStore& start();
    AppStore& store() { return *store_; }
    void stop() { store_.reset(); }

    // Lets the I/O worker finish and delivers its completions.
    void settle();
    // Moves the fake time on, then settles.
    void advance(std::chrono::milliseconds duration);
    // Delivers events until `done` holds (at most 20 real seconds).
    bool waitUntil(const std::function<bool()>& done);

private:
    void drain();

    std::unique_ptr<AppStore> store_;
};

} // namespace tovrin::testing
