#include "state/WebDavSyncRunner.hpp"

#include "core/sync/WebDavSyncService.hpp"

namespace tovrin {

std::optional<VaultData> CoreWebDavSyncRunner::sync(VaultRepository& repository,
                                                    WebDavSyncMode mode,
                                                    std::optional<VaultData> fileContents,
                                                    std::stop_token stop) {
    return WebDavSyncService::syncCommitting(repository, mode, std::move(fileContents),
                                             std::move(stop))
        .committed;
}

} // namespace tovrin
