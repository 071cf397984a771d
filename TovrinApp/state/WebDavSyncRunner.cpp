#include "state/WebDavSyncRunner.hpp"

#include "core/sync/WebDavSyncService.hpp"

namespace tovrin {

WebDavSyncResult CoreWebDavSyncRunner::sync(VaultRepository& repository, WebDavSyncMode mode,
                                            std::stop_token stop) {
    return WebDavSyncService::sync(repository, mode, std::nullopt, std::move(stop));
}

} // namespace tovrin
