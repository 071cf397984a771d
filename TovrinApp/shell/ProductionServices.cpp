/*
 * Creates the real implementations of the services and hands them over in one bundle.
 */
#include "shell/ProductionServices.hpp"

#include "platform/DBusUserNotifier.hpp"
#include "platform/DesktopUrlOpener.hpp"
#include "platform/PolkitDeviceOwnerAuthenticator.hpp"
#include "platform/QtClipboard.hpp"
#include "state/ConnectionTester.hpp"
#include "state/CoreVaultStorage.hpp"
#include "state/QtScheduler.hpp"

namespace tovrin {

// Each call makes a new set of objects, so two results share none of them. Members not assigned
// here keep the defaults of AppStoreServices.
AppStoreServices productionAppStoreServices(std::optional<std::filesystem::path> dataDirectory) {
    AppStoreServices services;
    // The path is moved away here and must not be read further down.
    services.storage = std::make_shared<CoreVaultStorage>(std::move(dataDirectory));
    services.mailSync = std::make_shared<CoreMailSyncRunner>();
    services.webDavSync = std::make_shared<CoreWebDavSyncRunner>();
    services.clock = std::make_shared<SystemAppClock>();
    // A separate object from the scheduler that PermissionDragHelperController::shared() keeps for
    // itself.
    services.scheduler = std::make_shared<QtScheduler>();
    services.notifier = std::make_shared<DBusUserNotifier>();
    services.urlOpener = std::make_shared<DesktopUrlOpener>();
    services.clipboard = std::make_shared<QtClipboard>();
    services.authenticator = std::make_shared<PolkitDeviceOwnerAuthenticator>();
    services.connectionTester = std::make_shared<CoreConnectionTester>();
    return services;
}

} // namespace tovrin
