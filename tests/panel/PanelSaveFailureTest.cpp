// Every way a change can fail to reach the disk, as the panel shows it: no
// success toast for a change that is not on disk, the failure on show until
// it is mended, and the change on disk once the cause is gone, at the next
// poll or on the way out (Quit and SIGTERM flush). A vault that cannot be
// read takes no change at all and is never written.
#include "DesignSystem/OtpPrimaryPillButton.hpp"
#include "DesignSystem/StatusMarker.hpp"
#include "EditorFixture.hpp"
#include "core/vault/VaultRepository.hpp"
#include "panel/AddHeaderCircleButton.hpp"
#include "panel/EditorLineEdit.hpp"
#include "panel/PanelListView.hpp"
#include "panel/PanelVaultUnreadableView.hpp"
#include "support/app/FolderFaults.hpp"
#include "tests/vault/VaultFixtures.hpp"

#include <QLabel>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
namespace fs = std::filesystem;

constexpr const char* garbUri = "otpauth://totp/Garb:me?secret=JBSWY3DPEHPK3PXP&issuer=Garb";

// Bytes that are no vault envelope: what a disk error or a stray write
// leaves behind.
std::string noise() {
    std::string bytes;
    for (int index = 0; index < 300; ++index) {
        bytes.push_back(static_cast<char>((index * 73 + 41) % 256));
    }
    return bytes;
}

bool hasGarb(const VaultData& vault) {
    return std::any_of(vault.totps.begin(), vault.totps.end(),
                       [](const TotpItem& item) { return item.issuer == "Garb"; });
}

// The panel on a real data folder inside `base`, with the English fallback
// for a vault that does not say its language.
class PanelOnFolder {
public:
    explicit PanelOnFolder(fs::path base) : base_(std::move(base)), language_("LANGUAGE", "en") {}

    const fs::path& base() const { return base_; }
    fs::path vaultFile() const { return folder / "vault.enc"; }

    EditorFixture& start() {
        panel.harness.storage = std::make_shared<ScriptedVaultStorage>(folder);
        panel.startEditorsOnDisk();
        QObject::connect(&panel.store(), &AppStore::toastMessageChanged,
                         [this](const std::optional<std::string>& message) {
                             if (message) {
                                 toasts.push_back(*message);
                             }
                         });
        return panel;
    }

    // Adds "Garb" through the TOTP editor from a pasted URI and lets the
    // save run; the editor, when it is still open.
    InlineTotpEditorView* addGarb() {
        auto* editor = panel.openTotpEditor();
        EXPECT_NE(editor, nullptr);
        paste(editor->uriField(), garbUri);
        panel.click(editor->saveButton());
        panel.advance(AppStore::saveDebounce);
        return qobject_cast<InlineTotpEditorView*>(panel.shownEditor());
    }

    StatusMarker& marker() { return *panel.view().saveMarker(); }

    fs::path folder;
    std::vector<std::string> toasts;
    EditorFixture panel;

private:
    fs::path base_;
    ScopedEnvironment language_;
};

enum class Cause { unreadableVault, folderCannotBeCreated, readOnlyFolder, fullDisk };
// How the mended folder gets the change: the 30 s poll, or the flush that
// Quit and SIGTERM run.
enum class Retry { poll, wayOut };

struct SaveFailureCase {
    const char* name;
    Cause cause;
    Retry retry;
};

class PanelSaveFailureTest : public ::testing::TestWithParam<SaveFailureCase> {
protected:
    // Puts the cause in place; the expected reason's words.
    std::string breakFolder(Cause cause) {
        switch (cause) {
        case Cause::unreadableVault:
            setup.folder = setup.base() / "Tovrin";
            VaultRepository(setup.folder).save(englishVault());
            writeFile(setup.vaultFile(), noise());
            return {};
        case Cause::folderCannotBeCreated:
            readOnly = std::make_unique<ReadOnlyFolder>(setup.base() / "parent");
            setup.folder = setup.base() / "parent" / "Tovrin";
            return readOnly->reason();
        case Cause::readOnlyFolder:
            setup.folder = setup.base() / "Tovrin";
            VaultRepository(setup.folder).save(englishVault());
            readOnly = std::make_unique<ReadOnlyFolder>(setup.folder);
            return readOnly->reason();
        case Cause::fullDisk:
            setup.folder = setup.base() / "Tovrin";
            disk = std::make_unique<SmallDisk>(setup.folder);
            if (!disk->unavailable()) {
                VaultRepository(setup.folder).save(englishVault());
                disk->fill();
            }
            return "No space left on device";
        }
        return {};
    }

    std::optional<std::string> unavailable() const {
        if (readOnly && readOnly->unavailable()) {
            return readOnly->unavailable();
        }
        if (disk && disk->unavailable()) {
            return disk->unavailable();
        }
        return std::nullopt;
    }

    void mendFolder(Cause cause) {
        switch (cause) {
        case Cause::unreadableVault:
            // The user puts a good copy back (with the key it was sealed with).
            VaultRepository(setup.folder).save(englishVault());
            break;
        case Cause::folderCannotBeCreated:
        case Cause::readOnlyFolder:
            readOnly->restore();
            break;
        case Cause::fullDisk:
            disk->makeRoom();
            break;
        }
    }

    // Gone in reverse: the panel first, then the faults are undone, then
    // the folder is removed.
    TemporaryDirectory temporary;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    std::unique_ptr<SmallDisk> disk;
    PanelOnFolder setup{temporary.path()};
};

TEST_P(PanelSaveFailureTest, NoSuccessForAChangeNotOnDiskAndTheChangeArrivesOnceMended) {
    const SaveFailureCase& c = GetParam();
    const std::string reason = breakFolder(c.cause);
    if (const auto why = unavailable()) {
        GTEST_SKIP() << *why;
    }
    const auto before = fileContents(setup.vaultFile());
    EditorFixture& panel = setup.start();
    AppStore& store = panel.store();

    const bool folderFaultAtStart =
        c.cause == Cause::folderCannotBeCreated || c.cause == Cause::readOnlyFolder;
    if (folderFaultAtStart) {
        // Said before any change finds it out.
        EXPECT_TRUE(setup.marker().isVisible());
        EXPECT_EQ(setup.marker().title(), "Data folder not writable");
        EXPECT_THAT(setup.marker().detail().toStdString(),
                    AllOf(HasSubstr(setup.folder.string()), HasSubstr(reason)));
    }

    InlineTotpEditorView* editor = setup.addGarb();
    EXPECT_THAT(setup.toasts, Not(Contains("Added Garb")));
    if (c.cause == Cause::unreadableVault) {
        // Refused: the form stays as typed and says why; nothing is kept.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->issuerField()->text(), "Garb");
        EXPECT_EQ(editor->errorText().toStdString(), store.changeRefusal().value_or("?"));
        EXPECT_THAT(editor->errorText().toStdString(),
                    HasSubstr("The vault could not be read, nothing was changed: "));
        EXPECT_FALSE(hasGarb(store.vault()));
        editor->cancel();
        panel.settle();
        EXPECT_TRUE(panel.view().vaultUnreadableView()->isVisible());
        EXPECT_FALSE(panel.view().addButton()->isEnabled());
    } else {
        // Taken, shown, and not on disk: the failure says so and stays.
        EXPECT_EQ(editor, nullptr);
        EXPECT_TRUE(hasGarb(store.vault()));
        EXPECT_THAT(store.toastMessage().value_or(""), StartsWith("Save failed: "));
        EXPECT_THAT(store.toastMessage().value_or(""), HasSubstr(reason));
        panel.advance(AppStore::toastDuration);
        EXPECT_TRUE(setup.marker().isVisible());
        EXPECT_EQ(setup.marker().title(), "Unsaved changes");
        EXPECT_THAT(setup.marker().detail().toStdString(), HasSubstr(reason));
        if (c.cause != Cause::fullDisk) {
            EXPECT_THAT(setup.marker().detail().toStdString(), HasSubstr(setup.folder.string()));
        }
        // The poll tries again, quietly, while the cause lasts.
        const auto toasts = setup.toasts.size();
        panel.advance(AppStore::backgroundPollInterval);
        EXPECT_EQ(setup.toasts.size(), toasts);
        EXPECT_TRUE(setup.marker().isVisible());
    }
    EXPECT_EQ(fileContents(setup.vaultFile()), before);

    mendFolder(c.cause);
    const auto mended = fileContents(setup.vaultFile());
    if (c.retry == Retry::poll) {
        panel.advance(AppStore::backgroundPollInterval);
    } else {
        store.flushPendingSave();
        panel.settle();
    }

    if (c.cause == Cause::unreadableVault) {
        if (c.retry == Retry::wayOut) {
            // Nothing was taken, so the way out writes nothing either.
            EXPECT_EQ(fileContents(setup.vaultFile()), mended);
            return;
        }
        // The poll reads the good copy back; changes are taken again.
        EXPECT_FALSE(store.vaultReadFailure());
        EXPECT_FALSE(panel.view().vaultUnreadableView()->isVisible());
        EXPECT_TRUE(panel.view().addButton()->isEnabled());
        setup.addGarb();
    }
    EXPECT_TRUE(hasGarb(panel.harness.storage->readAsOtherProcess()));
    EXPECT_FALSE(store.unsavedChangesReason());
    EXPECT_FALSE(setup.marker().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, PanelSaveFailureTest,
    ::testing::Values(
        SaveFailureCase{"UnreadableVaultThenPoll", Cause::unreadableVault, Retry::poll},
        SaveFailureCase{"UnreadableVaultThenWayOut", Cause::unreadableVault, Retry::wayOut},
        SaveFailureCase{"FolderCannotBeCreatedThenPoll", Cause::folderCannotBeCreated, Retry::poll},
        SaveFailureCase{"FolderCannotBeCreatedThenWayOut", Cause::folderCannotBeCreated,
                        Retry::wayOut},
        SaveFailureCase{"ReadOnlyFolderThenPoll", Cause::readOnlyFolder, Retry::poll},
        SaveFailureCase{"ReadOnlyFolderThenWayOut", Cause::readOnlyFolder, Retry::wayOut},
        SaveFailureCase{"FullDiskThenPoll", Cause::fullDisk, Retry::poll},
        SaveFailureCase{"FullDiskThenWayOut", Cause::fullDisk, Retry::wayOut}),
    [](const ::testing::TestParamInfo<SaveFailureCase>& info) { return info.param.name; });

TEST(PanelUnreadableVaultTest, ATruncatedVaultShowsItsStateNotAnEmptyListAndStaysUntouched) {
    TemporaryDirectory temporary;
    PanelOnFolder setup(temporary.path());
    setup.folder = setup.base() / "Tovrin";
    VaultData stored = englishVault();
    stored.totps = {makeTotp("gh", "GitHub")};
    VaultRepository(setup.folder).save(stored);
    const std::string whole = *fileContents(setup.vaultFile());
    writeFile(setup.vaultFile(), whole.substr(0, whole.size() / 2));
    const auto before = fileContents(setup.vaultFile());

    EditorFixture& panel = setup.start();
    PopoverView& view = panel.view();
    AppStore& store = panel.store();
    auto* state = view.vaultUnreadableView();
    ASSERT_TRUE(state->isVisible());
    EXPECT_FALSE(view.list(MainTab::totp)->isVisible());
    EXPECT_EQ(state->titleLabel()->text(), "The vault could not be read");
    EXPECT_EQ(state->reasonLabel()->text().toStdString(),
              store.l10n().coreError(store.vaultReadFailure().value_or("?")));
    EXPECT_FALSE(state->reasonLabel()->text().isEmpty());
    EXPECT_EQ(state->pathLabel()->text().toStdString(), "File: " + setup.vaultFile().string());
    EXPECT_EQ(state->noteLabel()->text(), "The file has been left untouched");
    // The state is the panel's; the footer's marker does not say it twice.
    EXPECT_FALSE(setup.marker().isVisible());
    EXPECT_FALSE(view.addButton()->isEnabled());
    EXPECT_THAT(view.addButton()->toolTip().toStdString(),
                HasSubstr("The vault could not be read, nothing was changed: "));

    // Every road to a change is refused, and nothing reaches the file.
    store.upsertSecret(makeKv("k", "Key", "value"));
    store.deleteTotp("gh");
    EXPECT_EQ(store.addTotpItems({makeTotp("n", "New")}), std::nullopt);
    EXPECT_FALSE(
        store.changeVault([](VaultData& vault) { vault.settings.maxStoredEmails = 1; }, false));
    EXPECT_THAT(store.toastMessage().value_or(""),
                StartsWith("The vault could not be read, nothing was changed: "));
    panel.advance(AppStore::backgroundPollInterval);
    store.flushPendingSave();
    panel.settle();
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(fileContents(setup.vaultFile()), before);

    // Put back whole, the file is read at the next poll and shown.
    writeFile(setup.vaultFile(), whole);
    panel.advance(AppStore::backgroundPollInterval);
    EXPECT_FALSE(state->isVisible());
    EXPECT_TRUE(view.list(MainTab::totp)->isVisible());
    EXPECT_NE(view.list(MainTab::totp)->rowWidget("totp-gh"), nullptr);
    EXPECT_TRUE(view.addButton()->isEnabled());
    EXPECT_EQ(fileContents(setup.vaultFile()), whole);
}

} // namespace
} // namespace tovrin
