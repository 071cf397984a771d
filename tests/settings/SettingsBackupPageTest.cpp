// The backup and CLI page: sealed backups out of one data folder and merged
// into another, plaintext 2FA files in and out with their warning, owner
// check and audit record, and the guide text for AI agents.

#include "settings/SettingsBackupPage.hpp"

#include "core/base/ItemId.hpp"
#include "core/text/TovrinPrompt.hpp"
#include "core/totp/TotpPlaintext.hpp"
#include "settings/SettingsGuideTextBox.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsSecureFieldBox.hpp"
#include "tests/settings/SettingsPageFixture.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Outcome = OwnerCheckOutcome;
namespace Dialogs = SettingsDialogs::testing;
using tovrin::testing::SettingsPageFixture;

// Builds one 2FA entry with fixed dates. The id is new on each call, so the GitHub entries of two
// vaults agree in issuer, account and secret but not in id. The merge test relies on this: the
// entry must be recognised by something other than its id.
TotpItem totp(const std::string& issuer, const std::string& secret) {
    TotpItem item;
    item.id = newItemId();
    item.issuer = issuer;
    item.account = "me@example.com";
    item.secret = secret;
    item.createdAt = dateFromSeconds(1'700'000'000);
    item.updatedAt = item.createdAt;
    return item;
}

// The export tests count on exactly two entries: the audit detail reads "Export 2 2FA" and the
// file read back must give 2.
VaultData twoItems() {
    VaultData vault;
    vault.totps = {totp("GitHub", "JBFHX9CSUMMI2IFV"), totp("Mastodon", "GEZDGNBVGY3TQOJQ")};
    return vault;
}

// Sorted, so a comparison doesn't depend on the order a merge or an import leaves behind.
// Duplicates stay in the list, so an entry merged twice would show up as a repeated name.
std::vector<std::string> issuers(const VaultData& vault) {
    std::vector<std::string> names;
    for (const TotpItem& item : vault.totps) {
        names.push_back(item.issuer);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type bits of st_mode, so a regular file with mode 0600 compares equal to
// 0600. If stat fails, the failure is recorded and the zeroed struct gives 0; the test goes on.
mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller's next line. Writing over a file that exists truncates it and keeps its mode.
void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// A file that can't be opened reads as an empty string.
std::string readFile(const QString& path) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Clicks as a user would, after checking that the button can take the click. ASSERT_TRUE leaves
// just this helper: with a disabled button the failure is recorded and the calling test continues.
void click(SettingsPageFixture& fixture, const char* name) {
    auto* button = fixture.find<SettingsPillButton>(name);
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

class SettingsBackupPageTest : public ::testing::Test {
protected:
    // A new folder for each test, deleted with its contents afterwards. Cases that loop inside one
    // test share it.
    QTemporaryDir files;
    QString file(const char* name) const { return files.filePath(QString::fromLatin1(name)); }
};

// Two fixtures stand for two data folders, and the file mine.tvk is the one thing that passes
// between them.
TEST_F(SettingsBackupPageTest, ABackupSealedHereMergesIntoAnotherDataFolder) {
    SettingsPageFixture first;
    first.start(twoItems(), SettingsSection::backupCli);
    // Only spaces is no passphrase; surrounding spaces are part of one.
    first.type<SettingsSecureFieldBox>("backupPassphraseField", QStringLiteral("   "));
    EXPECT_FALSE(first.find<SettingsPillButton>("exportBackupButton")->isEnabled());
    first.type<SettingsSecureFieldBox>("backupPassphraseField", QStringLiteral("horse "));
    // Typing adds to what the field holds, so three spaces and then "horse " make "   horse ".
    // Nothing is trimmed on the way to the state.
    EXPECT_EQ(first.view->state().backupPassphrase, "   horse ");

    // The answer has to be queued before the click, because the export takes it when it reaches
    // its file dialog.
    Dialogs::setNextFileAnswer(file("mine.tvk"));
    click(first, "exportBackupButton");
    ASSERT_TRUE(first.waitForToast("Exported mine.tvk"));
    EXPECT_EQ(Dialogs::lastProposedName(), "tovrin-backup.tvk");
    // One export asks the owner once. The file must then be readable and writable by its user
    // alone.
    EXPECT_EQ(first.harness.authenticator->promptedPurposes().size(), 1u);
    EXPECT_EQ(modeOf(file("mine.tvk")), 0600u);

    // A second data folder that already has one of the items and one of
    // its own.
    VaultData theirs;
    // The GitHub entry repeats one from the first folder. Merging 2 entries into these 2 must
    // therefore give 3, not 4.
    theirs.totps = {totp("GitHub", "JBFHX9CSUMMI2IFV"), totp("Proton", "MFRGGZDFMZTWQ2LK")};
    SettingsPageFixture second;
    AppStore& store = second.start(theirs, SettingsSection::backupCli);

    // The wrong passphrase changes nothing and says so.
    second.type<SettingsSecureFieldBox>("backupPassphraseField", QStringLiteral("horse"));
    Dialogs::setNextFileAnswer(file("mine.tvk"));
    click(second, "importBackupButton");
    ASSERT_TRUE(second.harness.waitUntil([&] { return store.toastMessage().has_value(); }));
    // The text of the failure is left open here; what counts is that it doesn't claim success. The
    // passphrase tried, "horse", differs from the right one in its spaces alone, so trimming on
    // either side would let it through.
    EXPECT_NE(store.toastMessage(), "Backup imported");
    EXPECT_EQ(issuers(store.vault()), (std::vector<std::string>{"GitHub", "Proton"}));

    // Typing would add to the "horse" already in the field, so the state is set directly and
    // viewStateChanged() announces it.
    second.view->state().backupPassphrase = "   horse ";
    second.view->viewStateChanged();
    Dialogs::setNextFileAnswer(file("mine.tvk"));
    click(second, "importBackupButton");
    // Waits for this exact message, since the toast of the failed attempt has not been cleared and
    // would satisfy a wait for just some toast.
    ASSERT_TRUE(second.waitForToast("Backup imported"));
    EXPECT_EQ(issuers(store.vault()), (std::vector<std::string>{"GitHub", "Mastodon", "Proton"}));
    // Read back from storage as another process sees it, which shows that the merge was saved and
    // not just held in memory.
    EXPECT_EQ(issuers(second.harness.storage->readAsOtherProcess()), issuers(store.vault()));

    // A dismissed dialog does nothing at all.
    store.setToastMessage(std::nullopt);
    Dialogs::setNextFileAnswer(std::nullopt);
    click(second, "importBackupButton");
    // Nothing happening gives no event to wait for, so time moves on before the absence of a toast
    // is checked.
    second.harness.advance(1s);
    EXPECT_FALSE(store.toastMessage());
}

// No file answer is queued here: the owner check comes before the file dialog, and a refusal must
// end the export there. An asked count of 0 pins that order.
TEST_F(SettingsBackupPageTest, ABackupLeavesOnlyForTheDeviceOwner) {
    SettingsPageFixture fixture(Outcome::refused);
    fixture.start(twoItems(), SettingsSection::backupCli);
    fixture.type<SettingsSecureFieldBox>("backupPassphraseField", QStringLiteral("horse"));
    click(fixture, "exportBackupButton");
    ASSERT_TRUE(fixture.waitForToast("Authentication failed: your identity was not confirmed"));
    EXPECT_EQ(Dialogs::askedCount(), 0);
    EXPECT_FALSE(QFile::exists(file("tovrin-backup.tvk")));
}

// One run of the plaintext export: how the owner answers, what is chosen, and the audit fields and
// toast that must follow.
struct PlaintextExportCase {
    const char* name;
    Outcome owner;
    TotpPlaintextFormat format;
    // Also decides whether an older file is put in place first and whether a file is expected at
    // the end. It is true just in approved cases, as a denied export doesn't get to choose a file.
    bool chooseFile;
    const char* decision;
    const char* detail;
    const char* toast; // empty: none
};

TEST_F(SettingsBackupPageTest, APlaintextExportIsWarnedCheckedAndRecorded) {
    // The record is about the owner's decision, not about a written file: approval without a
    // chosen file is still "approved" with the same detail. A missing agent shares the "Auth
    // cancelled" detail with a closed dialog, and the toast tells the two apart.
    const PlaintextExportCase cases[] = {
        {"approved", Outcome::approved, TotpPlaintextFormat::uriList, true, "approved",
         "Export 2 2FA · otpauth:// Text", "Exported plaintext 2FA — delete after use"},
        {"approved, 2FAS", Outcome::approved, TotpPlaintextFormat::twofas, true, "approved",
         "Export 2 2FA · 2FAS", "Exported plaintext 2FA — delete after use"},
        {"approved, no file chosen", Outcome::approved, TotpPlaintextFormat::twofas, false,
         "approved", "Export 2 2FA · 2FAS", ""},
        {"refused", Outcome::refused, TotpPlaintextFormat::twofas, false, "denied",
         "Auth failed · 2FAS", "Authentication failed: your identity was not confirmed"},
        {"cancelled", Outcome::dismissed, TotpPlaintextFormat::uriList, false, "denied",
         "Auth cancelled · otpauth:// Text", "Not confirmed: the authentication dialog was closed"},
        {"no agent", Outcome::noAgent, TotpPlaintextFormat::uriList, false, "denied",
         "Auth cancelled · otpauth:// Text",
         "Cannot confirm: no authentication agent is running in this session; start your "
         "desktop's polkit agent (such as polkit-gnome, polkit-kde-agent-1 or lxpolkit)"},
    };
    for (const PlaintextExportCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A new fixture for each case starts with an empty audit log, so the single record found
        // below belongs to this case.
        SettingsPageFixture fixture(test.owner);
        AppStore& store = fixture.start(twoItems(), SettingsSection::backupCli);
        const char* pill = test.format == TotpPlaintextFormat::twofas ? "plaintextFormat_2fas"
                                                                      : "plaintextFormat_uri";
        // The format is picked through its pill, so the format named in the audit detail shows
        // that the click reached the export.
        QTest::mouseClick(fixture.find<QWidget>(pill), Qt::LeftButton);
        const QString target = file("export.out");
        // The folder outlives the case. Without this, the file exported by the second case would
        // still be there in the third, which expects none.
        QFile::remove(target);
        // A file already there, readable by everyone: replaced, not reused.
        if (test.chooseFile) {
            // Opening and truncating this file would keep its mode 0644, so the 0600 expected
            // below tells a replacement from a reuse.
            writeFile(target, "old");
            ::chmod(target.toLocal8Bit().constData(), 0644);
        }
        Dialogs::setNextWarningAnswer(true);
        // The file dialog opens after approval alone. An answer queued for a denied case would
        // stay unused and fail the check for pending answers.
        if (test.owner == Outcome::approved) {
            Dialogs::setNextFileAnswer(test.chooseFile ? std::optional(target) : std::nullopt);
        }
        click(fixture, "exportPlaintextButton");
        // Checked straight after the click, before the wait below: the button must show the
        // running check at once.
        EXPECT_EQ(fixture.find<SettingsPillButton>("exportPlaintextButton")->title(), "Verifying…");
        // Waits for the end of the export rather than for a toast, because the case without a
        // chosen file shows none.
        ASSERT_TRUE(
            fixture.harness.waitUntil([&] { return !fixture.view->state().isExportingPlaintext; }));
        // Nothing left over means that the warning, and the file dialog where one was expected,
        // were really asked.
        EXPECT_FALSE(Dialogs::hasPendingAnswers());
        EXPECT_EQ(store.toastMessage().value_or(""), test.toast);

        // The audit record is saved as any edit is.
        fixture.harness.advance(AppStore::saveDebounce);
        const VaultData onDisk = fixture.harness.storage->readAsOtherProcess();
        // Must stop the test when the log is empty, since front() needs an element.
        ASSERT_EQ(onDisk.auditLog.size(), 1u);
        const AuditEvent& event = onDisk.auditLog.front();
        EXPECT_EQ(event.actor, "TovrinApp");
        EXPECT_EQ(event.targetName, "ALL_TOTP_PLAINTEXT");
        EXPECT_EQ(event.action, "export_otp_plaintext");
        EXPECT_EQ(event.decision, test.decision);
        EXPECT_EQ(event.detail, test.detail);
        // The record in memory and the one on disk must agree in full, not just in the fields
        // checked above.
        EXPECT_EQ(store.vault().auditLog, onDisk.auditLog);
        // Includes the case without a chosen file: the dialog had already proposed a name when it
        // was dismissed.
        if (test.owner == Outcome::approved) {
            EXPECT_EQ(Dialogs::lastProposedName(), test.format == TotpPlaintextFormat::twofas
                                                       ? "tovrin-2fa.2fas"
                                                       : "tovrin-2fa.txt");
        }
        if (test.chooseFile) {
            EXPECT_EQ(modeOf(target), 0600u);
            // The importer isn't told the format, so this also shows that it recognises both kinds
            // of exported file.
            const auto items = TotpEngine::importPlaintext(readFile(target));
            EXPECT_EQ(items.size(), 2u);
        } else {
            EXPECT_FALSE(QFile::exists(target));
        }
    }
}

// The warning comes before the owner check, so cancelling it leaves no prompt and no audit record.
// That differs from a failed owner check, which is recorded as denied.
TEST_F(SettingsBackupPageTest, CancellingTheWarningRecordsNothing) {
    SettingsPageFixture fixture;
    AppStore& store = fixture.start(twoItems(), SettingsSection::backupCli);
    Dialogs::setNextWarningAnswer(false);
    click(fixture, "exportPlaintextButton");
    fixture.harness.advance(1s);
    EXPECT_EQ(Dialogs::lastWarningMessage(), "Export unencrypted 2FA secrets?");
    EXPECT_TRUE(fixture.harness.authenticator->promptedPurposes().empty());
    EXPECT_TRUE(fixture.harness.storage->readAsOtherProcess().auditLog.empty());
    EXPECT_FALSE(store.toastMessage());
    EXPECT_FALSE(fixture.view->state().isExportingPlaintext);

    // Without items there is nothing to export.
    SettingsPageFixture empty;
    empty.start({}, SettingsSection::backupCli);
    EXPECT_FALSE(empty.find<SettingsPillButton>("exportPlaintextButton")->isEnabled());
}

// The cases share one store and run in order: "the same again" finds duplicates because the case
// before it imported them.
TEST_F(SettingsBackupPageTest, PlaintextFilesAreImportedAsTheyRead) {
    const std::string uriList = "otpauth://totp/GitLab:me?secret=JBFHX9CSUMMI2IFV&issuer=GitLab\n"
                                "# a comment\n\n"
                                "otpauth://totp/Proton:me?secret=MFRGGZDFMZTWQ2LK&issuer=Proton\n";
    VaultData other;
    other.totps = {totp("Linode", "KRSXG5CTMVRXEZLU"), totp("Fastmail", "ORSXG5DJNZTWC3DF")};
    const std::string twofas =
        TotpEngine::exportPlaintext(other.totps, TotpPlaintextFormat::twofas);
    // One byte over the limit. It is made of '#' so that its content would pass as a comment and
    // give "No valid 2FA items found" if the size were not checked.
    std::string huge(BackupActions::maxPlaintextImportBytes + 1, '#');

    struct Case {
        const char* name;
        std::string bytes;
        const char* toast;
    } cases[] = {
        {"uri list", uriList, "Imported 2 2FA items"},
        {"the same again", uriList, "All 2FA items already exist"},
        {"2FAS backup", twofas, "Imported 2 2FA items"},
        {"only comments", "# nothing\n\n", "No valid 2FA items found"},
        {"not UTF-8", "\xff\xfe\x00o", "the file is not valid UTF-8 text"},
        {"too large", huge, "The file is too large (16 MiB at most)"},
    };
    SettingsPageFixture fixture;
    AppStore& store = fixture.start({}, SettingsSection::backupCli);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Cleared so that the previous case's toast can't end the wait below too early.
        store.setToastMessage(std::nullopt);
        writeFile(file("import.txt"), test.bytes);
        Dialogs::setNextFileAnswer(file("import.txt"));
        click(fixture, "importPlaintextButton");
        // The file is read off the GUI thread; an import then says so once
        // its save has run.
        ASSERT_TRUE(fixture.harness.waitUntil(
            [&] { return store.toastMessage().has_value() || store.hasPendingSave(); }));
        // A successful import has just a pending save at this point, so its toast appears once the
        // debounce has passed.
        fixture.harness.advance(AppStore::saveDebounce);
        ASSERT_TRUE(store.toastMessage());
        // Looks for the text anywhere in the toast, which leaves room for other words around the
        // reason.
        EXPECT_NE(store.toastMessage()->find(test.toast), std::string::npos)
            << *store.toastMessage();
    }
    // Two entries from the URI list and two from the 2FAS backup; the repeated and the failed
    // imports added nothing.
    EXPECT_EQ(issuers(store.vault()),
              (std::vector<std::string>{"Fastmail", "GitLab", "Linode", "Proton"}));
    fixture.harness.advance(1s);
    EXPECT_EQ(issuers(fixture.harness.storage->readAsOtherProcess()), issuers(store.vault()));
}

TEST_F(SettingsBackupPageTest, TheGuideTextIsShownAndCopiedPlainly) {
    SettingsPageFixture fixture;
    AppStore& store = fixture.start({}, SettingsSection::backupCli);
    const std::string guide(TovrinPrompt::agentPrompt(true));
    auto* copy = fixture.find<SettingsPillButton>("copyPromptButton");
    EXPECT_EQ(fixture.find<SettingsGuideTextBox>("aiPromptText")->text().toStdString(), guide);

    click(fixture, "copyPromptButton");
    EXPECT_EQ(fixture.harness.clipboard->text(), guide);
    // The guide goes to the clipboard without the countdown that clears a copy later.
    EXPECT_FALSE(store.clipboard().isCountdownRunning());
    EXPECT_EQ(store.toastMessage(), "Copied AI prompt");
    EXPECT_EQ(copy->title(), "Copied");
    fixture.harness.advance(1000ms);
    // Counted from the first click, this copy comes at 1000 ms and the title is checked at 1600
    // ms. That is just 600 ms after the second copy, so the second doesn't extend the "Copied"
    // state.
    click(fixture, "copyPromptButton");
    // The first copy's reset ends the copied state.
    fixture.harness.advance(600ms);
    EXPECT_EQ(copy->title(), "Copy Prompt");
    EXPECT_EQ(copy->symbol(), "doc.on.doc");
}

} // namespace
} // namespace tovrin
