#pragma once

#include "core/vault/VaultRepository.hpp"
#include "state/VaultStorage.hpp"
#include "support/app/Gate.hpp"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace tovrin::testing {

// The store's storage on a real repository in a temporary folder (removed
// afterwards), with failures and pauses that the test scripts. The scripted
// failures are GenericErrors carrying the given text.
class ScriptedVaultStorage final : public VaultStorage {
public:
    ScriptedVaultStorage();
    // On the folder given (which may not exist yet), left in place afterwards.
    explicit ScriptedVaultStorage(std::filesystem::path directory);
    ~ScriptedVaultStorage() override;

    VaultData load() override;
    FileStamp save(const VaultData& document) override;
    std::optional<FileStamp> fileStamp() const override;
    VaultRepository& repository() override { return repository_; }

    const std::filesystem::path& directory() const { return directory_; }
    const std::filesystem::path& vaultFile() const { return repository_.vaultURL(); }

    // Every load (or save) fails with `text` until cleared with none.
    void setLoadFailure(std::optional<std::string> text);
    void setSaveFailure(std::optional<std::string> text);
    // Runs once, when the next load has read the file and before it returns:
    // what another process does while the store reads.
    void afterNextRead(std::function<void()> action);
    // Runs once, when the next save has put its file in place and before it
    // returns: what another process does just after the store wrote.
    void afterNextSave(std::function<void()> action);
    // Saves stop at this gate (before writing) while it is closed.
    Gate& saveGate() { return saveGate_; }

    int loadCount() const { return loads_; }
    int saveCount() const { return saves_; }
    // The last document written by the store, as it was handed over.
    std::optional<VaultData> lastSaved() const;

    // What another process does: writes the document with a repository of
    // its own (an atomic replace), or the bytes as they are.
    void writeAsOtherProcess(const VaultData& document);
    void writeRawVaultFile(std::string_view bytes);
    // The document on disk, read with a repository of its own.
    VaultData readAsOtherProcess() const;

private:
    std::filesystem::path directory_;
    bool ownsDirectory_ = true;
    VaultRepository repository_;
    mutable std::mutex mutex_;
    std::optional<std::string> loadFailure_;
    std::function<void()> afterNextSave_;
    std::optional<std::string> saveFailure_;
    std::function<void()> afterNextRead_;
    std::optional<VaultData> lastSaved_;
    std::atomic<int> loads_ = 0;
    std::atomic<int> saves_ = 0;
    Gate saveGate_;
};

} // namespace tovrin::testing
