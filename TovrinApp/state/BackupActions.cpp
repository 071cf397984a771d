/*
 * Moves vault data to and from files and reports each result as a toast. The plaintext actions and
 * the backup export use runBackgroundCall: the first closure runs on a pool thread and works on
 * values it captured, the second runs on the GUI thread, where the store is read and toasts are
 * shown. Importing a backup goes through the store's vault-writing operation instead, since it
 * changes the repository itself. File work reports failure by throwing, and the reply closures
 * turn that into the failure toast. Recording a plaintext export is a separate call that
 * exportPlaintext does not make.
 */
#include "state/BackupActions.hpp"

#include "core/access/AuditLog.hpp"
#include "core/base/CoreError.hpp"
#include "core/base/ItemId.hpp"
#include "core/base/Wipe.hpp"
#include "core/totp/TotpPlaintext.hpp"
#include "core/vault/SecureFile.hpp"
#include "core/vault/VaultRepository.hpp"
#include "state/AppStore.hpp"
#include "state/BackgroundCall.hpp"

#include <fstream>
#include <span>

namespace tovrin {

namespace {

// The whole file, refused when it is larger than `limit` (the file is read
// only that far, so a huge or endless file costs nothing).
std::string readLimited(const std::filesystem::path& path, std::int64_t limit, const L10n& l10n) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw GenericError("BackupActions", 1,
                           l10n.pick("无法读取文件", "The file cannot be read"));
    }
    // One byte more than the limit is asked for, so that an oversized file can be told from one
    // that just fits. With the 16 MiB limit the buffer holds 16777217 bytes: a file of 16777216 is
    // accepted, while one that fills the buffer is refused below.
    std::string bytes(static_cast<std::size_t>(limit) + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer ends the read with eof and fail set, which is the normal case
    // here. Only bad() means a real read error, so testing the stream as a whole would refuse
    // every file within the limit.
    if (file.bad()) {
        throw GenericError("BackupActions", 1,
                           l10n.pick("无法读取文件", "The file cannot be read"));
    }
    // Drops the zero padding after the bytes really read; an empty file gives an empty string.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (static_cast<std::int64_t>(bytes.size()) > limit) {
        throw GenericError(
            "BackupActions", 2,
            l10n.pick("文件过大（最多 16 MiB）", "The file is too large (16 MiB at most)"));
    }
    return bytes;
}

// Nothing a background call hands back: it either ran or threw.
struct Done {};

} // namespace

void BackupActions::exportBackup(std::filesystem::path destination, std::string passphrase,
                                 QObject* context) {
    // Checked before anything is queued, so a refused export neither copies the vault nor touches
    // the destination.
    if (const std::optional<std::string> refusal = store_.changeRefusal()) {
        store_.showToast(*refusal, ToastKind::failure);
        return;
    }
    // Taken now because `destination` is moved into the work closure below, and the success toast
    // still needs the name.
    std::string name = destination.filename().string();
    // The snapshot is a copy made on the calling thread, so edits made while the file is being
    // written do not reach this backup.
    runBackgroundCall<Done>(
        store_, context,
        [snapshot = store_.vault(), destination = std::move(destination),
         passphrase = std::move(passphrase)](std::stop_token) {
            VaultRepository::writeBackup(snapshot, destination, passphrase);
            return Done{};
        },
        [this, name = std::move(name)](BackgroundOutcome<Done> outcome) {
            if (!outcome.value) {
                store_.showToast(outcome.error, ToastKind::failure);
                return;
            }
            store_.showToast(store_.l10n().pick("已导出 ", "Exported ") + name, ToastKind::success);
        });
}

void BackupActions::importBackup(std::filesystem::path source, std::string passphrase,
                                 QObject* context) {
    store_.runVaultWritingOperation(
        VaultWriter::backup,
        [source = std::move(source),
         passphrase = std::move(passphrase)](VaultRepository& repository, std::stop_token) {
            repository.importBackup(source, passphrase, true);
        },
        whileAlive(context, [this](std::exception_ptr error, bool reloaded) {
            // The error is tested first, so the success toast needs both no exception and a
            // completed reload.
            if (error) {
                store_.showToast(backgroundErrorText(error, store_.l10n()), ToastKind::failure);
            } else if (reloaded) {
                store_.showToast(store_.l10n().pick("已导入备份", "Backup imported"),
                                 ToastKind::success);
            }
            // Not reloaded: the store has said why the vault could not be read.
        }));
}

void BackupActions::importPlaintext(std::filesystem::path source, QObject* context) {
    // The L10n is captured by value, which lets readLimited word its errors on the pool thread
    // without going back to the store.
    runBackgroundCall<std::vector<TotpItem>>(
        store_, context,
        [source = std::move(source), text = store_.l10n()](std::stop_token) {
            return TotpEngine::importPlaintext(readLimited(source, maxPlaintextImportBytes, text));
        },
        [this](BackgroundOutcome<std::vector<TotpItem>> outcome) {
            const L10n text = store_.l10n();
            if (!outcome.value) {
                // Three results are told apart: the read or parse threw, it succeeded but found no
                // items, or there are items to add.
                store_.showToast(outcome.error, ToastKind::failure);
            } else if (outcome.value->empty()) {
                store_.showToast(text.pick("未识别到有效 2FA", "No valid 2FA items found"),
                                 ToastKind::info);
            } else {
                store_.importTotpItems(*outcome.value,
                                       text.pick("2FA 已全部存在", "All 2FA items already exist"));
            }
        });
}

void BackupActions::exportPlaintext(std::vector<TotpItem> items, TotpPlaintextFormat format,
                                    std::filesystem::path destination, QObject* context,
                                    std::function<void()> done) {
    runBackgroundCall<Done>(
        store_, context,
        [items = std::move(items), format, destination = std::move(destination)](std::stop_token) {
            // `bytes` must stay alive until writeAtomically returns, because the span only points
            // into it.
            const Wiped<std::string> bytes{TotpEngine::exportPlaintext(items, format)};
            SecureFile::writeAtomically(
                destination, std::span(reinterpret_cast<const std::uint8_t*>(bytes.value.data()),
                                       bytes.value.size()));
            return Done{};
        },
        [this, done = std::move(done)](BackgroundOutcome<Done> outcome) {
            if (outcome.value) {
                store_.showToast(std::string(store_.l10n().exportedPlaintextTwoFA()),
                                 ToastKind::success);
            } else {
                store_.showToast(outcome.error, ToastKind::failure);
            }
            // Called after success and failure alike, once the toast is up; an empty function is
            // allowed and skipped.
            if (done) {
                done();
            }
        });
}

void BackupActions::recordPlaintextExport(bool approved, std::string detail) {
    AuditEvent event;
    event.id = newItemId();
    event.timestamp = store_.now();
    event.actor = "TovrinApp";
    event.targetName = "ALL_TOTP_PLAINTEXT";
    event.action = "export_otp_plaintext";
    event.decision = approved ? "approved" : "denied";
    event.detail = std::move(detail);
    // Refused while the vault file cannot be read; the store shows why.
    store_.changeVault(
        [&](VaultData& vault) { AuditLog::insertNewest(vault.auditLog, {std::move(event)}); },
        false);
}

} // namespace tovrin
