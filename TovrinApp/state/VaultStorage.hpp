#pragma once

#include "core/model/VaultData.hpp"
#include "core/vault/FileStamp.hpp"

#include <optional>

namespace tovrin {

class VaultRepository;

// The store's road to the vault on disk. Production forwards to the core's
// VaultRepository; tests wrap a real repository in a temporary folder and
// script failures. Called from the store's I/O worker (load, save) and from
// the GUI thread (fileStamp), so implementations must be thread-safe.
class VaultStorage {
public:
    virtual ~VaultStorage() = default;

    // A missing vault file yields the default document, nothing written.
    virtual VaultData load() = 0;
    // Returns the stamp of the file it wrote.
    virtual FileStamp save(const VaultData& document) = 0;
    // None when there is no vault file or its attributes cannot be read.
    virtual std::optional<FileStamp> fileStamp() const = 0;
    // The repository itself, for the core services that write the vault
    // (mail sync, WebDAV sync, backups, audit records).
    virtual VaultRepository& repository() = 0;
};

} // namespace tovrin
