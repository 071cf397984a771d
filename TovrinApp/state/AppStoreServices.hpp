#pragma once

#include "core/access/DeviceOwnerAuthenticator.hpp"
#include "platform/Clipboard.hpp"
#include "platform/UrlOpener.hpp"
#include "platform/UserNotifier.hpp"
#include "state/AppClock.hpp"
#include "state/ConnectionTester.hpp"
#include "state/MailSyncRunner.hpp"
#include "state/QrScanService.hpp"
#include "state/Scheduler.hpp"
#include "state/ScreenRecordingHelperPresenter.hpp"
#include "state/VaultStorage.hpp"
#include "state/WebDavSyncRunner.hpp"

#include <memory>

namespace tovrin {

// Everything the store reaches outside itself. Production fills it with the
// core and the desktop; tests with fakes that they keep a handle on.
struct AppStoreServices {
    std::shared_ptr<VaultStorage> storage;
    std::shared_ptr<MailSyncRunner> mailSync;
    std::shared_ptr<WebDavSyncRunner> webDavSync;
    std::shared_ptr<AppClock> clock;
    std::shared_ptr<Scheduler> scheduler;
    // ---- services added by the lock, clipboard and notification work go below ----
    // Either may be null: no notifications, no links opened.
    std::shared_ptr<UserNotifier> notifier;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<Clipboard> clipboard;
    std::shared_ptr<DeviceOwnerAuthenticator> authenticator;
    // Both live in the shell (they need widgets), which sets them before
    // the panel can ask for a scan.
    std::shared_ptr<QrScanService> qrScanner;
    std::shared_ptr<ScreenRecordingHelperPresenter> screenRecordingHelper;
    // The servers the settings window tries out.
    std::shared_ptr<ConnectionTester> connectionTester;
};

} // namespace tovrin
