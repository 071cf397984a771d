#pragma once

#include "core/vault/VaultRepository.hpp"
#include "state/VaultStorage.hpp"

#include <filesystem>
#include <optional>

namespace tovrin {

// The store's storage on the core's repository.
class CoreVaultStorage final : public VaultStorage {
public:
    // Without a directory the repository picks TOVRIN_DATA_DIR or the
    // default data folder.
    explicit CoreVaultStorage(std::optional<std::filesystem::path> dataDirectory = std::nullopt);

    VaultData load() override;
    FileStamp save(const VaultData& document) override;
    std::optional<FileStamp> fileStamp() const override;
    VaultRepository& repository() override { return repository_; }

private:
    VaultRepository repository_;
};

} // namespace tovrin
