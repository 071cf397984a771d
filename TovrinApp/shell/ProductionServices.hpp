#pragma once

#include "state/AppStoreServices.hpp"

#include <filesystem>
#include <optional>

namespace tovrin {

// The real core on the data folder (TOVRIN_DATA_DIR or the default one when
// `dataDirectory` is none), the system clock and QTimer, the desktop's
// clipboard (needs a QGuiApplication), polkit, desktop notifications and the
// default browser. The QR services are left to the shell.
AppStoreServices
productionAppStoreServices(std::optional<std::filesystem::path> dataDirectory = std::nullopt);

} // namespace tovrin
