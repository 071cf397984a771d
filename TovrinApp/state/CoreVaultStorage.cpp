/*
 * Passes the vault's loading and saving to the repository it owns, and takes the file's stamp from
 * the path that repository reports, without calling load().
 */
#include "state/CoreVaultStorage.hpp"

#include "core/vault/SecureFile.hpp"

namespace tovrin {

CoreVaultStorage::CoreVaultStorage(std::optional<std::filesystem::path> dataDirectory)
    : repository_(std::move(dataDirectory)) {}

VaultData CoreVaultStorage::load() {
    return repository_.load();
}

FileStamp CoreVaultStorage::save(const VaultData& document) {
    return repository_.save(document);
}

std::optional<FileStamp> CoreVaultStorage::fileStamp() const {
    return SecureFile::stampOf(repository_.vaultURL());
}

} // namespace tovrin
