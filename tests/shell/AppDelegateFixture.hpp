#pragma once

#include "core/vault/VaultRepository.hpp"
#include "platform/testing/ScriptedGlobalClickMonitor.hpp"
#include "platform/testing/ScriptedGlobalHotKey.hpp"
#include "shell/AppDelegate.hpp"
#include "shell/ProductionServices.hpp"
#include "support/app/RecordingScreenRecordingHelper.hpp"
#include "support/app/ScriptedQrScanService.hpp"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tovrin::testing {

// The application's delegate over a store on the real vault in a folder of
// its own, with scripted clicks, capture and relaunch hooks; the hot key is
// scripted unless a test brings its own.
class AppDelegateFixture : public ::testing::Test {
protected:
    // A folder inside the temporary one, so that a test can take away the
    // right to create it.
    std::filesystem::path dataDirectory() const {
        return std::filesystem::path(folder.path().toStdString()) / "Tovrin";
    }

    void writeSettings(const std::function<void(AppSettings&)>& change) {
        VaultRepository repository(dataDirectory());
        VaultData vault = repository.load();
        change(vault.settings);
        repository.save(vault);
    }

    AppDelegate& launch(HotKeyGrab hotKeyAnswer = HotKeyGrab::Outcome::grabbed) {
        auto key = std::make_unique<ScriptedGlobalHotKey>(hotKeyAnswer);
        hotKey = key.get();
        return launchWith(std::move(key));
    }

    AppDelegate& launchWith(std::unique_ptr<GlobalHotKey> key) {
        AppDelegateParts parts;
        storeMade = false;
        parts.makeStore = [this] {
            storeMade = true;
            AppStoreServices services = productionAppStoreServices(dataDirectory());
            services.qrScanner = qrScanner;
            services.screenRecordingHelper = screenRecordingHelper;
            return std::make_unique<AppStore>(std::move(services));
        };
        parts.hotKey = std::move(key);
        parts.makeClicks = [] { return std::make_unique<ScriptedGlobalClickMonitor>(); };
        parts.relaunchGuard.atLaunch = [this] { guardCalls.push_back("launch"); };
        parts.relaunchGuard.atExplicitQuit = [this] { guardCalls.push_back("explicit quit"); };
        parts.relaunchGuard.atTermination = [this] { guardCalls.push_back("termination"); };
        parts.relaunchGuard.consumeFreshResumeMarker = [this] { return freshResumeMarker; };
        parts.exitProcess = [this](int status) { exitStatus = status; };
        delegate = std::make_unique<AppDelegate>(std::move(parts));
        delegate->applicationDidFinishLaunching();
        return *delegate;
    }

    // Runs the event loop through its first turn, where the delegate
    // finishes launching, and calls `atTheEnd` at its end, before anything
    // that came later.
    void runFirstTurn(const std::function<void()>& atTheEnd = {}) {
        bool done = false;
        QTimer::singleShot(0, delegate.get(), [&] {
            if (atTheEnd) {
                atTheEnd();
            }
            done = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    }

    QTemporaryDir folder;
    std::shared_ptr<ScriptedQrScanService> qrScanner = std::make_shared<ScriptedQrScanService>();
    std::shared_ptr<RecordingScreenRecordingHelper> screenRecordingHelper =
        std::make_shared<RecordingScreenRecordingHelper>();
    bool freshResumeMarker = false;
    // Whether the delegate has made its store (read the vault) yet.
    bool storeMade = false;
    ScriptedGlobalHotKey* hotKey = nullptr;
    std::vector<std::string> guardCalls;
    std::optional<int> exitStatus;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace tovrin::testing
