#pragma once

#include "core/base/Date.hpp"
#include "core/model/AuditEvent.hpp"
#include "core/model/VaultData.hpp"
#include "core/vault/FileStamp.hpp"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace tovrin {

// The one gateway to the vault on disk: the data directory, the sealed vault
// file `vault.enc` and the local key file `.master.key`.
//
// One lock per repository serialises load, save, mutate and the replacing
// import inside the process. It is not re-entrant: a step passed to `mutate`
// edits the document in memory and never calls the repository. Between
// processes nothing is locked: every write replaces the file atomically, so
// readers see an old or a new file whole and the last writer wins.
//
// Failures pass on unchanged: VaultRepositoryError for the files,
// VaultCryptoError for the envelopes, json::DecodingError for the document,
// and whatever an editing step throws.
class VaultRepository {
public:
    using EditingStep = std::function<void(VaultData&)>;

    // Without a directory: TOVRIN_DATA_DIR when it is set to more than white
    // space (trimmed; a relative path is taken from the current directory),
    // else $XDG_DATA_HOME/Tovrin, else ~/.local/share/Tovrin. Touches no file.
    explicit VaultRepository(std::optional<std::filesystem::path> dataDirectory = std::nullopt,
                             Clock clock = systemNow);

    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }
    const std::filesystem::path& vaultURL() const { return vaultURL_; }
    const std::filesystem::path& keyURL() const { return keyURL_; }

    // The stored document, or a fresh default one (nothing written, no folder
    // created) when there is no vault file yet.
    VaultData load();
    // Writes the document with `updatedAt` set to now (the caller's copy keeps
    // its own). Returns the stamp of the file written.
    FileStamp save(const VaultData& document);
    // Loads, runs `step`, stamps `updatedAt` and writes, all under the lock.
    // When the step throws, nothing is written. Returns the document written.
    VaultData mutate(const EditingStep& step);
    // The vault file's modification time; takes no lock.
    std::optional<Date> vaultModificationDate() const;
    // The stamp of the vault file as this repository last wrote it; none
    // before its first write.
    std::optional<FileStamp> lastWrittenStamp() const;

    // A complete backup (every list, configuration, audit event and deletion
    // record) sealed with the passphrase, written 0600.
    void exportBackup(const std::filesystem::path& destination, std::string_view passphrase);
    // The same backup of `document` as it is (a vault already in memory),
    // without reading the vault file.
    static void writeBackup(const VaultData& document, const std::filesystem::path& destination,
                            std::string_view passphrase);
    // Replace: writes the backup over the vault and returns it as decoded.
    // Merge: adds what the vault lacks, changes nothing it has, and returns the
    // document written.
    VaultData importBackup(const std::filesystem::path& source, std::string_view passphrase,
                           bool merge);

    // Audit log writers: newest first, the newest 100 kept. They never fail
    // towards the caller; a failed write loses only these events. Must not be
    // called from inside a `mutate` step.
    void recordAuditEvent(AuditEvent event) noexcept;
    void recordAuditEvents(std::vector<AuditEvent> events) noexcept;

private:
    VaultData defaultDocument() const;
    VaultData readLocked();
    std::vector<std::uint8_t> loadOrCreateKey();
    // Writes the document as of `updatedAt`.
    FileStamp writeLocked(const VaultData& document, Date updatedAt);

    std::filesystem::path dataDirectory_;
    std::filesystem::path vaultURL_;
    std::filesystem::path keyURL_;
    Clock clock_;
    mutable std::mutex lock_;
    std::optional<FileStamp> lastWritten_;
};

} // namespace tovrin
