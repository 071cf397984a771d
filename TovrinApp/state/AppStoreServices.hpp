#pragma once

#include "state/AppClock.hpp"
#include "state/MailSyncRunner.hpp"
#include "state/Scheduler.hpp"
#include "state/VaultStorage.hpp"
#include "state/WebDavSyncRunner.hpp"

#include <filesystem>
#include <memory>
#include <optional>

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
};

// The real core on the data folder (TOVRIN_DATA_DIR or the default one when
// `dataDirectory` is none), the system clock and QTimer.
AppStoreServices
productionAppStoreServices(std::optional<std::filesystem::path> dataDirectory = std::nullopt);

} // namespace tovrin
