#pragma once

#include <filesystem>
#include <string>

namespace tovrin::testing {

// Counts the times any process opens the vault file of a folder for reading,
// which every decryption of the vault does (writes go to a temporary file
// that replaces it). Watches from construction; the kernel queues each open
// as it happens, so a count taken after the work is complete.
class VaultFileReads {
public:
    explicit VaultFileReads(const std::filesystem::path& directory,
                            std::string fileName = "vault.enc");
    ~VaultFileReads();
    VaultFileReads(const VaultFileReads&) = delete;
    VaultFileReads& operator=(const VaultFileReads&) = delete;

    // Opens seen since construction.
    int count();

private:
    int descriptor_ = -1;
    std::string fileName_;
    int count_ = 0;
};

} // namespace tovrin::testing
