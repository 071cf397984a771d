#include "state/CoreVaultStorage.hpp"

#include <sys/stat.h>

namespace tovrin {

CoreVaultStorage::CoreVaultStorage(std::optional<std::filesystem::path> dataDirectory)
    : repository_(std::move(dataDirectory)) {}

VaultData CoreVaultStorage::load() {
    return repository_.load();
}

void CoreVaultStorage::save(const VaultData& document) {
    repository_.save(document);
}

std::optional<VaultFileStamp> CoreVaultStorage::fileStamp() const {
    return fileStampOf(repository_.vaultURL());
}

std::optional<VaultFileStamp> fileStampOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    const auto modified = std::chrono::seconds(status.st_mtim.tv_sec) +
                          std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return VaultFileStamp{Date(std::chrono::duration_cast<Date::duration>(modified)),
                          static_cast<std::uint64_t>(status.st_ino),
                          static_cast<std::uint64_t>(status.st_size)};
}

} // namespace tovrin
