#pragma once

#include "core/model/VaultData.hpp"
#include "core/sync/WebDavSyncMode.hpp"

#include <optional>
#include <stop_token>

namespace tovrin {

class VaultRepository;

// The store's road to WebDAV sync with the vault's own sync settings. Called
// off the GUI thread; blocks until done, stops early when `stop` is
// requested, and throws what the core throws. `fileContents` is what the
// vault file holds, when the caller knows; the answer is the local document
// the sync committed, or none when the runner cannot say.
class WebDavSyncRunner {
public:
    virtual ~WebDavSyncRunner() = default;

    virtual std::optional<VaultData> sync(VaultRepository& repository, WebDavSyncMode mode,
                                          std::optional<VaultData> fileContents,
                                          std::stop_token stop) = 0;
};

// Production: WebDavSyncService.
class CoreWebDavSyncRunner final : public WebDavSyncRunner {
public:
    std::optional<VaultData> sync(VaultRepository& repository, WebDavSyncMode mode,
                                  std::optional<VaultData> fileContents,
                                  std::stop_token stop) override;
};

} // namespace tovrin
