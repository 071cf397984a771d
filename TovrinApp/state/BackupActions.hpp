#pragma once

#include "core/model/TotpItem.hpp"
#include "core/totp/TotpPlaintextFormat.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QObject;

namespace tovrin {

class AppStore;

// What leaves or enters the vault as a whole: backups sealed with a
// passphrase, plaintext 2FA files for other authenticator apps, and the
// audit record of a plaintext export. Every file written here holds secrets
// and is created readable by its owner only.
//
// Each action reports its outcome in the store's toast, in the interface's
// language, and only while `context` (the page that asked) still exists;
// `done` then tells that page the action is over. Failures show the core's
// own texts, never a library's message.
class BackupActions {
public:
    // A plaintext import reads no more than this.
    static constexpr std::int64_t maxPlaintextImportBytes = 16 * 1024 * 1024;

    explicit BackupActions(AppStore& store) : store_(store) {}

    // Seals the vault in memory (what the user sees, saved or not) into
    // `destination`. Refused while the vault file cannot be read: the vault
    // in memory is then not the user's.
    void exportBackup(std::filesystem::path destination, std::string passphrase, QObject* context);
    // Merges the backup into the vault: what the vault lacks is added,
    // nothing it holds changes.
    void importBackup(std::filesystem::path source, std::string passphrase, QObject* context);
    // Adds the items of a plaintext file (otpauth:// lines or a 2FAS backup)
    // that the vault does not hold yet.
    void importPlaintext(std::filesystem::path source, QObject* context);
    // Writes `items` in `format` to `destination`.
    void exportPlaintext(std::vector<TotpItem> items, TotpPlaintextFormat format,
                         std::filesystem::path destination, QObject* context,
                         std::function<void()> done);
    // Adds to the audit log that a plaintext export of every 2FA item was
    // approved or denied, as any edit of the vault is made and saved.
    void recordPlaintextExport(bool approved, std::string detail);

private:
    AppStore& store_;
};

} // namespace tovrin
