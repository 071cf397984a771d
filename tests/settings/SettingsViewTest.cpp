/*
 * Drives a whole settings view over a store on fakes and checks that what it shows keeps up with
 * the store. The fixture puts a vault on the fake storage, starts the store on it and only then
 * builds the view, since the store reads the vault as it starts. The tests then change the vault
 * through the store, or use the page's own widgets, and read back sidebar, tooltips, lock cover,
 * toast and save marker on the same view. Time is moved by hand: harness.advance for the store's
 * delays, seekMotions for the animations.
 */
#include "settings/SettingsView.hpp"

#include "DesignSystem/FadeMoveTransition.hpp"
#include "DesignSystem/Motion.hpp"
#include "DesignSystem/MotionEffect.hpp"
#include "DesignSystem/StatusMarker.hpp"
#include "platform/XdgAutostartLoginItem.hpp"
#include "settings/SettingsGeneralPage.hpp"
#include "settings/SettingsInlineFieldIconButton.hpp"
#include "settings/SettingsOptionPillButton.hpp"
#include "settings/SettingsSection.hpp"
#include "settings/SettingsSecureFieldBox.hpp"
#include "settings/SettingsSidebarRow.hpp"
#include "settings/SettingsToastOverlay.hpp"
#include "settings/SettingsToggleRow.hpp"
#include "state/AppStore.hpp"
#include "support/app/MotionSeek.hpp"
#include "support/app/StoreHarness.hpp"
#include "support/app/ToastChecks.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Outcome = OwnerCheckOutcome;
using testing::expectToastFits;
using testing::ScriptedDeviceOwnerAuthenticator;
using testing::StoreHarness;

TEST(SettingsSectionTest, RawValuesAreExactAndGroupsListTheirSectionsInOrder) {
    EXPECT_EQ(SettingsSections::fromRawValue("backupCli"), SettingsSection::backupCli);
    // Near misses: a capital, a missing capital, a leading space and nothing at all. None may be
    // taken for a section.
    for (const char* raw : {"Mail", "backupcli", " mail", ""}) {
        EXPECT_EQ(SettingsSections::fromRawValue(raw), std::nullopt) << raw;
    }
    // Goes through allCases, so a section whose raw value does not lead back to it fails here as
    // soon as it is listed.
    for (SettingsSection section : SettingsSections::allCases) {
        EXPECT_EQ(SettingsSections::fromRawValue(SettingsSections::rawValue(section)), section);
    }
    EXPECT_EQ(SettingsSidebarGroups::fromRawValue("securityAndTools"),
              SettingsSidebarGroup::securityAndTools);
    EXPECT_EQ(SettingsSidebarGroups::fromRawValue("Core"), std::nullopt);
    const auto core = SettingsSidebarGroups::sections(SettingsSidebarGroup::core);
    // Copied into a vector to be compared as a whole, which checks the order as well as the
    // members.
    EXPECT_EQ(std::vector(core.begin(), core.end()),
              (std::vector{SettingsSection::mail, SettingsSection::ai, SettingsSection::sync}));
}

// A settings view over a store on fakes, with a login item in a folder of
// the test's own.
class SettingsViewTest : public ::testing::Test {
protected:
    // Replaces whatever vault is on the storage. A test that needs a damaged file there calls
    // startOnDisk instead.
    SettingsView& start(VaultData vault = {}) {
        harness.storage->writeAsOtherProcess(vault);
        return startOnDisk();
    }

    // On whatever the test left in the data folder.
    SettingsView& startOnDisk() {
        harness.start();
        // The login item keeps its file under the XDG config folder. This must point to the
        // temporary folder before the item is made, or a test could touch the autostart entries of
        // whoever runs it.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        view = std::make_unique<SettingsView>(
            harness.store(),
            std::make_shared<XdgAutostartLoginItem>("io.tovrin.Tovrin", "/usr/bin/tovrin-app"));
        view->resize(740, 540);
        return *view;
    }

    // The environment belongs to the whole process; left set, it would send later tests to a
    // folder that has been removed.
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    StoreHarness harness;
    QTemporaryDir config;
    // Declared last and so destroyed first, while the store it refers to and the config folder are
    // still there.
    std::unique_ptr<SettingsView> view;
};

TEST_F(SettingsViewTest, ANewViewShowsMailAndBadgesCountAccountsAndAuditEvents) {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    for (int index = 0; index < 3; ++index) {
        ImapAccount account;
        account.id = "a" + std::to_string(index);
        // Only the middle account, index 1, is disabled. A badge counting enabled accounts would
        // say 2 instead of 3.
        account.enabled = index != 1;
        vault.imapAccounts.push_back(account);
    }
    start(vault);
    EXPECT_EQ(view->selectedSection(), SettingsSection::mail);
    EXPECT_TRUE(view->sidebarRow(SettingsSection::mail)->isSelected());
    EXPECT_EQ(view->sidebarRow(SettingsSection::mail)->badgeCount(), 3) << "disabled ones too";
    // Nothing to count means no badge at all, not a badge with a zero.
    EXPECT_EQ(view->sidebarRow(SettingsSection::audit)->badgeCount(), std::nullopt);
    EXPECT_EQ(view->sidebarRow(SettingsSection::general)->badgeCount(), std::nullopt);

    // One edit empties the accounts and adds an audit event, so both badges must change from the
    // store's notice alone, without a section being selected.
    harness.store().editVault([](VaultData& data) {
        data.imapAccounts.clear();
        data.auditLog.push_back(AuditEvent{"e1", Date{}, "cli", "GitHub", "read", "allowed", ""});
    });
    EXPECT_EQ(view->sidebarRow(SettingsSection::mail)->badgeCount(), std::nullopt);
    EXPECT_EQ(view->sidebarRow(SettingsSection::audit)->badgeCount(), 1);
}

TEST_F(SettingsViewTest, SwitchingTheLanguageRetitlesTheSidebarAtOnce) {
    start();
    harness.store().editVault([](VaultData& data) { data.settings.language = AppLanguage::zh; });
    EXPECT_EQ(view->sidebarRow(SettingsSection::backupCli)->title(), QStringLiteral("备份与 CLI"));
    // The language pills are on the general page, so it is opened before one is looked for.
    view->selectSection(SettingsSection::general);
    auto* english = view->findChild<SettingsOptionPillButton*>(QStringLiteral("languagePill_en"));
    ASSERT_NE(english, nullptr);
    // Goes back to English by the pill, so the page's own way into the store is covered as well as
    // an edit from outside.
    english->click();
    EXPECT_EQ(view->sidebarRow(SettingsSection::backupCli)->title(),
              QStringLiteral("Backup & CLI"));
    EXPECT_EQ(view->sidebarRow(SettingsSection::general)->title(), QStringLiteral("General"));
}

// The danger is a tooltip set once when its page is made. Each page is therefore opened in English
// first, then the language changes, and the same field is read again.
TEST_F(SettingsViewTest, SecureFieldTooltipsFollowALanguageChangeOnPagesAlreadyMade) {
    struct Case {
        SettingsSection section;
        const char* field;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {SettingsSection::ai, "aiApiKeyField", "Reveal API Key", "查看 API Key"},
        {SettingsSection::sync, "syncPasswordField", "Reveal Password", "查看密码"},
        {SettingsSection::sync, "syncPassphraseField", "Reveal Passphrase", "查看加密口令"},
        {SettingsSection::backupCli, "backupPassphraseField", "Show", "显示"},
        {SettingsSection::mail, "newPasswordField", "Show", "显示"},
    };
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    start(vault);
    view->show();
    // Visits the pages while the vault is still in English. A page first made after the change
    // would begin in Chinese and prove nothing.
    for (const Case& c : cases) {
        view->selectSection(c.section);
    }
    const auto tooltip = [&](const Case& c) {
        auto* box = view->findChild<SettingsSecureFieldBox*>(QString::fromLatin1(c.field));
        // A missing field gives a text that matches no case, so the check fails with the field's
        // name instead of crashing on a null pointer.
        return box ? box->revealButton()->toolTip() : QStringLiteral("no field");
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tooltip(c), QString::fromUtf8(c.english)) << c.field;
    }
    harness.store().editVault([](VaultData& data) { data.settings.language = AppLanguage::zh; });
    for (const Case& c : cases) {
        view->selectSection(c.section);
        EXPECT_EQ(tooltip(c), QString::fromUtf8(c.chinese)) << c.field;
    }
}

TEST_F(SettingsViewTest, RevealedPasswordsAreForgottenWhenLeavingMailOrClosingTheWindow) {
    start();
    view->show();
    // Sets the state directly; the id needs no account behind it, since only the forgetting is
    // tested.
    const auto reveal = [&] { view->state().revealedImapAccountIds = {"a1"}; };
    reveal();
    view->selectSection(SettingsSection::ai);
    EXPECT_TRUE(view->state().revealedImapAccountIds.empty());
    view->selectSection(SettingsSection::mail);
    reveal();
    // Mail is already selected here, so this is not leaving it and the revealed id must stay.
    view->selectSection(SettingsSection::mail);
    EXPECT_EQ(view->state().revealedImapAccountIds.size(), 1u) << "staying on mail keeps it";
    reveal();
    // Set beside the revealed ids to show that hiding the window clears those only: a passphrase
    // half typed is still there when it comes back.
    view->state().backupPassphrase = "typed";
    view->hide();
    view->show();
    EXPECT_TRUE(view->state().revealedImapAccountIds.empty());
    EXPECT_EQ(view->state().backupPassphrase, "typed");
    EXPECT_EQ(view->selectedSection(), SettingsSection::mail);
}

TEST_F(SettingsViewTest, ALockedStoreCoversTheWindowAndOpeningItAsksToUnlock) {
    VaultData vault;
    vault.settings.requireTouchID = true;
    // Put in place before start, so that the store begins with an authenticator that is available
    // and says yes.
    harness.authenticator = std::make_shared<ScriptedDeviceOwnerAuthenticator>(
        DeviceOwnerAvailability{true, {}}, DeviceOwnerVerdict{Outcome::approved, ""});
    start(vault);
    ASSERT_TRUE(harness.store().isLocked());
    // The cover is there before the window is ever shown, so no frame of the settings can appear
    // first.
    EXPECT_TRUE(view->showsLockCover());
    view->show();
    // Showing the window asks the owner, and the approval arrives through the event loop.
    ASSERT_TRUE(harness.waitUntil([&] { return !harness.store().isLocked(); }));
    // Exactly one prompt: opening must not ask again while the first question is open or after it
    // was answered.
    EXPECT_EQ(harness.authenticator->promptedPurposes().size(), 1u);
    EXPECT_FALSE(view->showsLockCover());
    // Locks while the window is open; the cover must return without the window being hidden or
    // reopened.
    harness.store().revealGate().lock();
    EXPECT_TRUE(view->showsLockCover());
}

TEST_F(SettingsViewTest, TheToastShowsTheStoresMessageAndLetsClicksThrough) {
    start();
    view->show();
    SettingsToastOverlay* toast = view->toastOverlay();
    EXPECT_FALSE(toast->isVisible());
    harness.store().showToast("Saved", ToastKind::success);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->message(), QStringLiteral("Saved"));
    // With this attribute Qt passes mouse events to what lies below the toast.
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
    harness.advance(AppStore::toastDuration);
    // When its time is up the message goes at once, but the overlay stays visible until its
    // leaving motion has run.
    EXPECT_EQ(toast->message(), QString()) << "leaving";
    // Ten seconds is well past the end of the motion, so the overlay must be hidden now.
    testing::seekMotions(*view, 10'000);
    EXPECT_FALSE(toast->isVisible());
}

TEST_F(SettingsViewTest, TheMarkerSaysWhileAChangeIsNotOnDiskAndWhy) {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    start(vault);
    view->selectSection(SettingsSection::general);
    view->show();
    StatusMarker* marker = view->saveMarker();
    ASSERT_EQ(marker, view->findChild<StatusMarker*>("unsavedChangesMarker"));
    EXPECT_FALSE(marker->isVisible());

    // Set before the switch is flipped, so that the very first save of the change fails.
    harness.storage->setSaveFailure("disk full");
    auto* row = view->findChild<SettingsToggleRow*>("autoCopyNewEmailOtpRow");
    ASSERT_NE(row, nullptr);
    // Sends the row's signal as a click would, without depending on where the row lies in the
    // window.
    emit row->toggleRequested(true);
    harness.advance(AppStore::saveDebounce);
    EXPECT_EQ(harness.store().toastMessage(), "Save failed: disk full");
    // Lets the failure's toast run out: the marker must outlast it, as the change is still only in
    // memory.
    harness.advance(AppStore::toastDuration);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->title(), "Unsaved changes");
    EXPECT_EQ(marker->toolTip(), "disk full");
    // A click brings the reason back as a toast, for an owner who missed the first one.
    marker->click();
    EXPECT_EQ(harness.store().toastMessage(), "disk full");

    harness.storage->setSaveFailure(std::nullopt);
    // Nothing is changed or saved by hand here. Moving on by one background poll must be enough
    // for the store to try again, write the waiting change and take the marker away.
    harness.advance(AppStore::backgroundPollInterval);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_TRUE(harness.storage->readAsOtherProcess().settings.autoCopyNewEmailOtp);
}

TEST_F(SettingsViewTest, AnUnreadableVaultIsMarkedAndItsSettingsTakeNoChange) {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    harness.storage->writeAsOtherProcess(vault);
    // Overwrites the good vault just written, so the store finds a file that exists but cannot be
    // read, which is not the same as finding none.
    harness.storage->writeRawVaultFile("not a vault");
    startOnDisk();
    view->selectSection(SettingsSection::general);
    view->show();
    StatusMarker* marker = view->saveMarker();
    EXPECT_TRUE(marker->isVisible());
    // Compared with the store's own wording rather than a fixed text, because the language chosen
    // above was in the file that can no longer be read.
    EXPECT_EQ(marker->title().toStdString(), harness.store().l10n().vaultUnreadable());
    EXPECT_THAT(marker->toolTip().toStdString(),
                ::testing::HasSubstr(harness.storage->vaultFile().string()));

    auto* row = view->findChild<SettingsToggleRow*>("autoCopyNewEmailOtpRow");
    ASSERT_NE(row, nullptr);
    emit row->toggleRequested(true);
    harness.advance(AppStore::saveDebounce);
    // The switch is answered with the reason for the refusal, and neither the vault in memory nor
    // the row may move.
    EXPECT_EQ(harness.store().toastMessage(), harness.store().changeRefusal());
    EXPECT_FALSE(harness.store().vault().settings.autoCopyNewEmailOtp);
    EXPECT_FALSE(row->isOn());
    // No save at all: writing now would replace the unreadable file and whatever could still be
    // recovered from it.
    EXPECT_EQ(harness.storage->saveCount(), 0);
}

// Each motion is checked at its start, half way and at its end by seeking, not by waiting. The
// expected lengths and middle values come from the same Motion functions that describe a spring,
// given the response and damping expected of each motion.
TEST_F(SettingsViewTest, SelectionPageAndToastMoveFromStartThroughTheMiddleToTheEnd) {
    const auto springMs = [](qreal response, qreal damping) {
        return Motion::spring(response, damping).durationMs();
    };
    const auto springHalf = [&](qreal response, qreal damping) {
        // springValue takes seconds while durations are in milliseconds: a spring of 300 ms would
        // be asked for its value at 0.15 s.
        return Motion::springValue(springMs(response, damping) / 2 / 1000.0, response, damping);
    };
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    start(vault);
    view->show();
    // The order matters. A new view is on mail, so general, ai and general again are each a real
    // change of section, and the last leaves the page open on which the next case finds its
    // language pill. A spring may overshoot its goal, so the middle opacity is capped at 1.
    const testing::Transition cases[] = {
        {"sidebar bar opacity", [&] { view->selectSection(SettingsSection::general); },
         [&] { return view->sidebarRow(SettingsSection::general)->selectionBarOpacity(); },
         springMs(0.22, 0.82), 0, 1, std::min<qreal>(springHalf(0.22, 0.82), 1)},
        {"sidebar bar scale", [&] { view->selectSection(SettingsSection::ai); },
         [&] { return view->sidebarRow(SettingsSection::ai)->selectionBarScale(); },
         springMs(0.22, 0.82), 0.45, 1, springHalf(0.22, 0.82)},
        {"page coming in", [&] { view->selectSection(SettingsSection::general); },
         [&] { return view->pageTransition(SettingsSection::general)->progress(); },
         springMs(0.24, 0.84), 0, 1, springHalf(0.24, 0.84)},
        {"option pill",
         [&] { view->findChild<QAbstractButton*>(QStringLiteral("languagePill_zh"))->click(); },
         [&] {
             return view->findChild<SettingsOptionPillButton*>(QStringLiteral("languagePill_zh"))
                 ->selectionProgress();
         },
         120, 0, 1, 0.6846},
        {"toast", [&] { harness.store().showToast("Saved", ToastKind::success); },
         [&] { return view->toastOverlay()->progress(); }, springMs(0.24, 0.84), 0, 1,
         springHalf(0.24, 0.84)},
    };
    for (const testing::Transition& c : cases) {
        // The one before has ended.
        testing::seekMotions(*view, 10'000);
        testing::expectStartMiddleEnd(*view, c);
    }
    // The page that went leaves as a picture of itself, fading as it sinks.
    view->selectSection(SettingsSection::backupCli);
    QWidget* leaving = nullptr;
    for (QWidget* picture : view->findChildren<QWidget*>(QStringLiteral("settingsLeavingPage"))) {
        // Those of the earlier changes are gone, waiting for deletion.
        if (picture->isVisible()) {
            leaving = picture;
        }
    }
    ASSERT_NE(leaving, nullptr);
    auto* leavingTransition = leaving->findChild<FadeMoveTransition*>();
    testing::seekMotions(*view, springMs(0.24, 0.84) / 2);
    // The leaving picture runs from 1 down to 0, so half way it has what the spring has not yet
    // covered.
    EXPECT_NEAR(leavingTransition->progress(), 1 - springHalf(0.24, 0.84), 2e-3);
    testing::seekMotions(*view, springMs(0.24, 0.84));
    EXPECT_FALSE(leaving->isVisible());

    // The page moves in from 4 below: half way it is drawn that share higher.
    view->selectSection(SettingsSection::mail);
    // Seeks to the very start, where the page must still be the full 4 below its place.
    testing::seekMotions(*view, 0);
    auto* page = static_cast<MotionEffect*>(view->detailScrollArea()->graphicsEffect());
    EXPECT_NEAR(page->transform().dy(), 4, 1e-6);
    testing::seekMotions(*view, 10'000);
    // Once the page has arrived the effect is switched off, so that a page at rest is drawn
    // directly.
    EXPECT_FALSE(page->isEnabled());

    // With reduced motion each change must be at its end at once, so there is no seeking from here
    // on.
    Motion::setReduced(true);
    view->selectSection(SettingsSection::sync);
    EXPECT_EQ(view->sidebarRow(SettingsSection::sync)->selectionBarScale(), 1);
    EXPECT_EQ(view->pageTransition(SettingsSection::sync)->progress(), 1);
    // The toast of the last case above is still up; its time runs out here, and it must vanish
    // without a leaving motion.
    harness.advance(AppStore::toastDuration);
    EXPECT_EQ(view->toastOverlay()->progress(), 0);
    EXPECT_FALSE(view->toastOverlay()->isVisible());
    // The setting is shared by the whole process, so it is put back for the tests that follow.
    Motion::setReduced(false);
}

TEST_F(SettingsViewTest, TheVersionLineShowsTheBuildsVersionWhateverTheRunTimeName) {
    start();
    const QString saved = QCoreApplication::applicationVersion();
    // One empty and one different run-time version: the line must follow neither and keep the
    // version built in.
    for (const QString& runTime : {QString(), QStringLiteral("1.4.2")}) {
        QCoreApplication::setApplicationVersion(runTime);
        EXPECT_EQ(view->versionText(), QStringLiteral("Tovrin " TOVRIN_VERSION))
            << runTime.toStdString();
        EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("settingsVersion"))->text(),
                  QStringLiteral("Tovrin " TOVRIN_VERSION));
    }
    // Application-wide as well, so the value found at the start is restored.
    QCoreApplication::setApplicationVersion(saved);
}

} // namespace
} // namespace tovrin
