#pragma once

#include "core/sync/WebDavSyncMode.hpp"
#include "core/sync/WebDavSyncResult.hpp"

#include <stop_token>

namespace tovrin {

class VaultRepository;

// The store's road to WebDAV sync with the vault's own sync settings. Called
// off the GUI thread; blocks until done, stops early when `stop` is
// requested, and throws what the core throws.
class WebDavSyncRunner {
public:
    virtual ~WebDavSyncRunner() = default;

    virtual WebDavSyncResult sync(VaultRepository& repository, WebDavSyncMode mode,
                                  std::stop_token stop) = 0;
};

// Production: WebDavSyncService.
class CoreWebDavSyncRunner final : public WebDavSyncRunner {
public:
    WebDavSyncResult sync(VaultRepository& repository, WebDavSyncMode mode,
                          std::stop_token stop) override;
};

} // namespace tovrin
