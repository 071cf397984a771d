// Backups and plaintext files of the store's BackupActions, on a real
// repository in a temporary folder: what an export seals, how an audit
// record is saved, and what a failure shows.

#include "state/BackupActions.hpp"

#include "core/totp/TotpPlaintext.hpp"
#include "core/vault/VaultRepository.hpp"
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <QObject>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

// A fixed date for both time fields keeps the items the same on every run.
TotpItem totp(std::string id, std::string issuer) {
    const Date at = dateFromSeconds(1'700'000'000);
    return TotpItem(std::move(id), std::move(issuer), "me", "JBSWY3DPEHPK3PXP", 6, 30,
                    TotpAlgorithm::sha1, false, {}, at, at);
}

// Keeps the order of the vault, so comparing the result checks order and number as well as the
// names.
std::vector<std::string> issuers(const VaultData& vault) {
    std::vector<std::string> names;
    for (const TotpItem& item : vault.totps) {
        names.push_back(item.issuer);
    }
    return names;
}

class BackupActionsTest : public ::testing::Test {
protected:
    StoreHarness harness;
    // Members are destroyed in reverse order: first the page, then this folder with all the
    // exported files, and the harness with its store last.
    QTemporaryDir files;
    // The page that asked; results reach it only while it exists.
    std::unique_ptr<QObject> page = std::make_unique<QObject>();

    std::filesystem::path file(const char* name) const {
        return files.filePath(QString::fromLatin1(name)).toStdString();
    }

    // Takes the vault by value so that the language can be set on the copy. The tests compare
    // toasts with English text, so every vault started here is English.
    AppStore& start(VaultData vault = {}) {
        vault.settings.language = AppLanguage::en;
        harness.storage->writeAsOtherProcess(vault);
        return harness.start();
    }

    // Any toast ends the wait, even one left from an earlier action. Clear the old one with
    // setToastMessage(std::nullopt) before the action whose toast is meant.
    bool waitForToast(AppStore& store) {
        return harness.waitUntil([&] { return store.toastMessage().has_value(); });
    }

    // The backup as another data folder reads it.
    static VaultData openBackup(const std::filesystem::path& backup, std::string_view passphrase) {
        // A fresh, empty folder shares nothing with the store under test, so opening the backup
        // shows that the file and its passphrase are enough. The folder is removed on return,
        // after the result has been built.
        QTemporaryDir other;
        return VaultRepository(other.path().toStdString()).importBackup(backup, passphrase, false);
    }
};

TEST_F(BackupActionsTest, AnExportSealsTheVaultInMemoryWithoutTouchingTheVaultFile) {
    VaultData saved;
    saved.totps = {totp("t1", "Saved")};
    AppStore& store = start(saved);
    // A change not on disk yet is part of what the user sees, so of the
    // backup too.
    store.editVault([](VaultData& vault) { vault.totps.push_back(totp("t2", "InMemory")); });
    // Counted after start, which itself loads the vault, so that any later difference comes from
    // the export.
    const int loads = harness.storage->loadCount();
    const int saves = harness.storage->saveCount();

    store.backupActions().exportBackup(file("out.tvk"), "horse", page.get());
    ASSERT_TRUE(waitForToast(store));
    EXPECT_EQ(store.toastMessage(), "Exported out.tvk");
    EXPECT_EQ(store.toastKind(), ToastKind::success);
    EXPECT_EQ(harness.storage->loadCount(), loads);
    EXPECT_EQ(harness.storage->saveCount(), saves);

    struct stat info {};
    // stat also returns the file type in st_mode. The mask 07777 drops it and keeps the permission
    // bits with the set-id and sticky bits, so 0600 means that the owner may read and write and
    // nobody else has any access.
    ASSERT_EQ(::stat(file("out.tvk").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(issuers(openBackup(file("out.tvk"), "horse")),
              (std::vector<std::string>{"Saved", "InMemory"}));
    // The added item was edited into memory without being persisted, and no time has been advanced
    // since, so the vault file still holds just the first one.
    EXPECT_EQ(issuers(harness.storage->readAsOtherProcess()), std::vector<std::string>{"Saved"});
}

TEST_F(BackupActionsTest, NoExportLeavesWhileTheVaultFileCannotBeRead) {
    harness.storage->writeAsOtherProcess({});
    // Set before start, so that the store's very first load fails and it has no earlier vault to
    // fall back on.
    harness.storage->setLoadFailure("the disk is gone");
    AppStore& store = harness.start();
    ASSERT_TRUE(store.vaultReadFailure());
    // Clears whatever toast the failed start left, so the one checked below can only come from the
    // export.
    store.setToastMessage(std::nullopt);

    // The vault in memory is then an empty default, not the user's.
    store.backupActions().exportBackup(file("out.tvk"), "horse", page.get());
    // Checked without waiting: the refusal is shown within the call itself, before any work is
    // handed to the background.
    EXPECT_EQ(store.toastMessage(), store.changeRefusal());
    EXPECT_EQ(store.toastKind(), ToastKind::failure);
    // Gives an export that had been started after all the time to finish. Without it the missing
    // file would prove little.
    harness.settle();
    EXPECT_FALSE(std::filesystem::exists(file("out.tvk")));

    // Nor is an audit record taken that could never be saved.
    store.backupActions().recordPlaintextExport(false, "Auth failed");
    EXPECT_TRUE(store.vault().auditLog.empty());
}

TEST_F(BackupActionsTest, TheAuditRecordIsAnEditOfTheVaultSavedAsAnyOther) {
    AppStore& store = start();
    const int loads = harness.storage->loadCount();
    store.backupActions().recordPlaintextExport(true, "Export 2 2FA · 2FAS");

    ASSERT_EQ(store.vault().auditLog.size(), 1u);
    // The newest record stands first. There is just one here, but after the second call below the
    // front one is "denied".
    const AuditEvent event = store.vault().auditLog.front();
    EXPECT_EQ(event.action, "export_otp_plaintext");
    EXPECT_EQ(event.targetName, "ALL_TOTP_PLAINTEXT");
    EXPECT_EQ(event.decision, "approved");
    EXPECT_EQ(event.detail, "Export 2 2FA · 2FAS");
    // The record takes its time from the store's clock, which the harness controls, so an exact
    // comparison works.
    EXPECT_EQ(event.timestamp, store.now());
    EXPECT_TRUE(store.hasPendingSave());

    // Comes while the first record is still waiting to be saved. One advance by saveDebounce then
    // brings both to the disk.
    store.backupActions().recordPlaintextExport(false, "Auth cancelled · 2FAS");
    harness.advance(AppStore::saveDebounce);
    const VaultData onDisk = harness.storage->readAsOtherProcess();
    ASSERT_EQ(onDisk.auditLog.size(), 2u);
    EXPECT_EQ(onDisk.auditLog.front().decision, "denied");
    EXPECT_EQ(onDisk.auditLog, store.vault().auditLog);
    // Written from memory, never read back.
    EXPECT_EQ(harness.storage->loadCount(), loads);
}

TEST_F(BackupActionsTest, FailuresShowTheCoreTextAndStillEndTheAction) {
    VaultData vault;
    vault.totps = {totp("t1", "GitHub")};
    AppStore& store = start(vault);
    // The folder is not created anywhere, so opening the file for writing fails whatever rights
    // the test runs with.
    const auto nowhere = file("missing-folder") / "export.txt";

    bool ended = false;
    store.backupActions().exportPlaintext(store.vault().totps, TotpPlaintextFormat::uriList,
                                          nowhere, page.get(), [&] { ended = true; });
    // Waits for the callback rather than the toast, since the point is that a failed export still
    // calls it. A page waiting on it would otherwise stay busy.
    ASSERT_TRUE(harness.waitUntil([&] { return ended; }));
    EXPECT_EQ(store.toastKind(), ToastKind::failure);
    EXPECT_TRUE(store.toastMessage());

    // A backup opened with the wrong passphrase changes nothing.
    store.backupActions().exportBackup(file("mine.tvk"), "horse", page.get());
    // Waits for the exact text because the failure toast from the export above is still showing,
    // and waitForToast would return at once.
    ASSERT_TRUE(harness.waitUntil([&] { return store.toastMessage() == "Exported mine.tvk"; }));
    store.setToastMessage(std::nullopt);
    store.backupActions().importBackup(file("mine.tvk"), "donkey", page.get());
    ASSERT_TRUE(waitForToast(store));
    EXPECT_EQ(store.toastKind(), ToastKind::failure);
    // The list in memory is the one the test began with, so the failed import neither emptied nor
    // merged anything.
    EXPECT_EQ(issuers(store.vault()), std::vector<std::string>{"GitHub"});

    // A page closed before the answer hears nothing of it.
    store.setToastMessage(std::nullopt);
    ended = false;
    store.backupActions().exportPlaintext(store.vault().totps, TotpPlaintextFormat::uriList,
                                          file("late.txt"), page.get(), [&] { ended = true; });
    // The page goes before the test waits for anything, so the answer has no chance to be
    // delivered first.
    page.reset();
    // The file is written all the same: closing the page drops the answer, not the export.
    ASSERT_TRUE(harness.waitUntil([&] { return std::filesystem::exists(file("late.txt")); }));
    // Leaves time for a late callback or toast, so that the two checks below mean more than that
    // nothing has come yet.
    harness.advance(1s);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(store.toastMessage());
}

} // namespace
} // namespace tovrin
