/*
 * Runs the application's delegate over a store on a real vault file and checks it from launch to
 * exit: tray icon, panel, hot key, menu, settings window and the last save. Settings are written
 * before launch, because the store reads the vault only on the event loop's first turn or when
 * something needs it sooner. Clicks, capture and relaunch hooks are scripted, and leaving the
 * process is recorded rather than done, so a test can look at the disk afterwards. Where the
 * delegate answers through the event loop the tests wait for the result; elsewhere they read it
 * straight after the call.
 */
#include "shell/AppDelegate.hpp"

#include "AppDelegateFixture.hpp"
#include "shell/FloatingOtpPanel.hpp"
#include "shell/GlobalHotKeyService.hpp"
#include "shell/StatusMenu.hpp"
#include "support/app/FolderFaults.hpp"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

class AppDelegateTest : public testing::AppDelegateFixture {
protected:
    // A change that is still waiting for its save.
    void changeWithoutWaiting(int clipboardSeconds) {
        delegate->store().editVault(
            [&](VaultData& vault) { vault.settings.clipboardClearSeconds = clipboardSeconds; });
        delegate->store().persist(false);
        // Makes sure that the save really is unfinished when the test goes on. Had it been written
        // already, the tests of SIGTERM and Quit would pass without either of them saving
        // anything.
        ASSERT_TRUE(delegate->store().hasPendingSave() || delegate->store().hasInFlightSave());
    }

    int clipboardSecondsOnDisk() const {
        // Opens a repository of its own, so the answer comes from the file and not from the memory
        // of the delegate's store.
        return VaultRepository(dataDirectory()).load().settings.clipboardClearSeconds;
    }
};

TEST_F(AppDelegateTest, SigtermWritesThePendingSaveThenExitsWithStatusZero) {
    launch();
    changeWithoutWaiting(17);
    std::raise(SIGTERM);
    // The signal is dealt with on the event loop, which this wait keeps turning. The exit status
    // arrives through the fixture's exitProcess, so the test process itself goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return exitStatus.has_value(); }, 20000));
    EXPECT_EQ(*exitStatus, 0);
    EXPECT_EQ(clipboardSecondsOnDisk(), 17);
    // Being told to stop by a signal is not the user's own quit, so "explicit quit" must be
    // absent.
    EXPECT_EQ(guardCalls, (std::vector<std::string>{"launch", "termination"}));
}

TEST_F(AppDelegateTest, QuitFromTheStatusMenuWritesThePendingSave) {
    writeSettings([](AppSettings& settings) { settings.globalHotkeyEnabled = true; });
    launch();
    // The hot key is grabbed and the status menu made in the first turn; both are needed below.
    runFirstTurn();
    ASSERT_TRUE(hotKey->isGrabbed());
    changeWithoutWaiting(23);
    delegate->statusMenu()->quitAction()->trigger();
    // Read without a wait: Quit must have the change on disk before its action returns.
    EXPECT_EQ(clipboardSecondsOnDisk(), 23);

    // Called by hand to run the last step of an exit, which lets go of the hot key and adds
    // "termination" after "explicit quit".
    delegate->applicationWillTerminate();
    EXPECT_FALSE(hotKey->isGrabbed());
    EXPECT_EQ(guardCalls, (std::vector<std::string>{"launch", "explicit quit", "termination"}));
    // exitProcess belongs to the way out by signal; Quit from the menu must not use it.
    EXPECT_FALSE(exitStatus.has_value());
}

// The tray icon is up before the store reads the vault, before its menu and
// the panel's widgets exist and before the hot key is grabbed; they follow on
// the event loop's first turn, and an open before that makes the store and
// builds the panel at once. Either way a locked vault shows locked.
TEST_F(AppDelegateTest, TheTrayIconComesBeforeTheStoreAndThePanel) {
    writeSettings([](AppSettings& settings) {
        settings.globalHotkeyEnabled = true;
        settings.requireTouchID = true;
    });
    // Counts panel windows in the application's own list of widgets, so that the question is not
    // put to the delegate, whose timing is being tested.
    const auto panelWindows = [] {
        const auto windows = QApplication::topLevelWidgets();
        return std::count_if(windows.begin(), windows.end(), [](const QWidget* window) {
            return window->objectName() == QStringLiteral("floatingOtpPanel");
        });
    };
    for (const bool openAtOnce : {false, true}) {
        SCOPED_TRACE(openAtOnce);
        // launch builds the new delegate before it lets go of the old one. Without this the first
        // round's panel would still exist while the second delegate starts.
        delegate.reset();
        launch();
        EXPECT_TRUE(delegate->statusItem()->isVisible());
        EXPECT_FALSE(storeMade);
        EXPECT_EQ(delegate->statusMenu(), nullptr);
        ASSERT_EQ(panelWindows(), 0);
        EXPECT_EQ(hotKey->grabCount(), 0);
        if (openAtOnce) {
            // Opened before the event loop has turned, so this call itself must make the store and
            // the panel.
            delegate->togglePanel();
            EXPECT_TRUE(storeMade);
            EXPECT_TRUE(delegate->panel()->isActivelyShown());
        }
        runFirstTurn();
        EXPECT_TRUE(storeMade);
        EXPECT_TRUE(delegate->store().isLocked());
        ASSERT_NE(delegate->statusMenu(), nullptr);
        EXPECT_EQ(delegate->statusItem()->contextMenu(), delegate->statusMenu());
        // Still one when the panel was opened early: the first turn must use the panel that is
        // there, not build a second.
        EXPECT_EQ(panelWindows(), 1);
        EXPECT_TRUE(hotKey->isGrabbed());
        // The first turn neither opens a closed panel nor closes one that was opened before it.
        EXPECT_EQ(delegate->panel()->isActivelyShown(), openAtOnce);
        delegate->panel()->dismiss();
    }
}

TEST_F(AppDelegateTest, TheTrayIconIsHighlightedWhileThePanelIsOpen) {
    launch();
    // Icons cannot be compared with each other, so both are drawn at the same size and compared as
    // images.
    const auto trayImage = [&] {
        return delegate->statusItem()->icon().pixmap(QSize(20, 18)).toImage();
    };
    const QImage plain = trayImage();
    EXPECT_FALSE(delegate->isStatusItemHighlighted());

    delegate->togglePanel();
    // The highlight follows through the event loop after opening, but must be gone as soon as
    // dismiss returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->isStatusItemHighlighted(); }, 2000));
    EXPECT_NE(trayImage(), plain);

    delegate->panel()->dismiss();
    EXPECT_FALSE(delegate->isStatusItemHighlighted());
    EXPECT_EQ(trayImage(), plain);
}

TEST_F(AppDelegateTest, AFreshResumeMarkerBringsTheCaptureHelperBackWhileCaptureIsDenied) {
    for (const bool permission : {false, true}) {
        SCOPED_TRACE(permission);
        // The helper belongs to the fixture and outlives each delegate, so its count starts again
        // for each round.
        screenRecordingHelper->shown = 0;
        qrScanner->permission = permission;
        freshResumeMarker = true;
        launch();
        if (permission) {
            // Past the helper's delay after launch: it must stay away.
            QTest::qWait(450);
            EXPECT_EQ(screenRecordingHelper->shown, 0);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return screenRecordingHelper->shown > 0; }, 20000));
            // The wait ends at the first showing; this line makes sure there was just one.
            EXPECT_EQ(screenRecordingHelper->shown, 1);
        }
        // Coming back after a resume must not ask for the permission to be reset.
        EXPECT_FALSE(screenRecordingHelper->lastResetPermission);
        // Ends this round's delegate, so that nothing it still has waiting can count in the next
        // round.
        delegate.reset();
    }
    freshResumeMarker = false;
    launch();
    QTest::qWait(450);
    EXPECT_EQ(screenRecordingHelper->shown, 0);
}

TEST_F(AppDelegateTest, TheHotKeyFollowsTheSettingAndTogglesThePanel) {
    launch();
    runFirstTurn();
    // The setting is off in a new vault, so launching must not even try to grab the key.
    EXPECT_EQ(hotKey->grabCount(), 0);
    // Reports the change as the store would; the key must be taken at once, with no new launch.
    delegate->store().onHotkeySettingChanged(true);
    ASSERT_TRUE(hotKey->isGrabbed());

    hotKey->press();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->panel()->isActivelyShown(); }, 20000));
    // Panel and store each know whether the panel is open, and the two must agree after each
    // press.
    EXPECT_TRUE(delegate->store().isPanelVisible());
    hotKey->press();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate->panel()->isActivelyShown(); }, 20000));
    EXPECT_FALSE(delegate->store().isPanelVisible());

    delegate->store().onHotkeySettingChanged(false);
    EXPECT_FALSE(hotKey->isGrabbed());
}

TEST_F(AppDelegateTest, AHotKeyThatIsTakenIsReported) {
    writeSettings([](AppSettings& settings) {
        settings.globalHotkeyEnabled = true;
        settings.language = AppLanguage::en;
    });
    // The grab is answered with "taken" and the system's own error text; the toast must give the
    // reason in plain words instead.
    launch({HotKeyGrab::Outcome::taken, "BadAccess"});
    runFirstTurn();
    EXPECT_EQ(delegate->hotKeyService().lastGrab().outcome, HotKeyGrab::Outcome::taken);
    EXPECT_EQ(delegate->store().toastMessage(),
              std::optional<std::string>("Alt+Space is already taken by another program"));
}

TEST_F(AppDelegateTest, OpeningThePanelTellsTheStoreAndDismissingUndoesIt) {
    launch();
    // Kept before the panel opens, so the check is that opening adds exactly one, whatever the
    // count was.
    const auto nonce = delegate->store().panelOpenNonce();
    // Any index but 0 would do: it shows that opening the panel goes back to the first entry.
    delegate->store().setSelectedIndex(4);
    delegate->togglePanel();
    EXPECT_TRUE(delegate->panel()->isActivelyShown());
    EXPECT_TRUE(delegate->store().isPanelVisible());
    EXPECT_EQ(delegate->store().selectedIndex(), 0);
    EXPECT_EQ(delegate->store().panelOpenNonce(), nonce + 1);

    delegate->store().setActiveModal(ActiveModal::addTotp());
    // A dismissal asked for by the store must close the open editor too, or it would be there
    // again at the next opening.
    delegate->store().onRequestDismissPanel();
    EXPECT_FALSE(delegate->panel()->isActivelyShown());
    EXPECT_FALSE(delegate->store().isPanelVisible());
    EXPECT_EQ(delegate->store().activeModal(), ActiveModal());

    // Unlike togglePanel, a second showPanel leaves the panel open.
    delegate->showPanel();
    delegate->showPanel();
    EXPECT_TRUE(delegate->panel()->isActivelyShown());
}

TEST_F(AppDelegateTest, KeysInThePanelAreTheStoresKeyboardCommands) {
    launch();
    delegate->togglePanel();
    // Waits until the window system has made the panel the active window, so that the keys are
    // sent to a panel that has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(delegate->panel()));
    delegate->store().setActiveModal(ActiveModal::addTotp());

    // Escape closes the editor first, then the panel.
    QTest::keyClick(delegate->panel(), Qt::Key_Escape);
    EXPECT_EQ(delegate->store().activeModal(), ActiveModal());
    EXPECT_TRUE(delegate->panel()->isActivelyShown());
    QTest::keyClick(delegate->panel(), Qt::Key_Escape);
    EXPECT_FALSE(delegate->panel()->isActivelyShown());

    delegate->togglePanel();
    ASSERT_TRUE(QTest::qWaitForWindowActive(delegate->panel()));
    QTest::keyClick(delegate->panel(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(delegate->store().selectedTab(), MainTab::email);
    // Ctrl+W closes the panel with one press, as no editor is open this time.
    QTest::keyClick(delegate->panel(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(delegate->panel()->isActivelyShown());
}

TEST_F(AppDelegateTest, TheStoreCanHoldThePanelOpen) {
    launch();
    delegate->togglePanel();
    // Calls the store's request directly; the panel must take the flag over both ways, or it would
    // stay pinned open.
    delegate->store().onRequestSuppressAutoDismiss(true);
    EXPECT_TRUE(delegate->panel()->suppressAutoDismiss());
    delegate->store().onRequestSuppressAutoDismiss(false);
    EXPECT_FALSE(delegate->panel()->suppressAutoDismiss());
}

TEST_F(AppDelegateTest, TheNewestCodeShowsInTheTrayTooltip) {
    launch();
    delegate->store().onMenuBarFlashChanged(std::string("123456"));
    EXPECT_EQ(delegate->statusItem()->toolTip(), QStringLiteral("Tovrin · 123456"));
    // An empty code and no code at all both bring back the plain name, with no separator left
    // behind.
    delegate->store().onMenuBarFlashChanged(std::string());
    EXPECT_EQ(delegate->statusItem()->toolTip(), QStringLiteral("Tovrin"));
    delegate->store().onMenuBarFlashChanged(std::nullopt);
    EXPECT_EQ(delegate->statusItem()->toolTip(), QStringLiteral("Tovrin"));
}

TEST_F(AppDelegateTest, TheStatusMenuSpeaksTheVaultsLanguageWhenItOpens) {
    writeSettings([](AppSettings& settings) { settings.language = AppLanguage::zh; });
    launch();
    runFirstTurn();
    StatusMenu& menu = *delegate->statusMenu();
    EXPECT_EQ(menu.openAction()->text(), QStringLiteral("打开 Tovrin"));
    EXPECT_EQ(menu.settingsAction()->text(), QStringLiteral("设置…"));
    EXPECT_EQ(menu.quitAction()->text(), QStringLiteral("退出 Tovrin"));

    delegate->store().editVault(
        [](VaultData& vault) { vault.settings.language = AppLanguage::en; });
    // The edit alone is not expected to change the texts: they are renewed when the menu is about
    // to show. Sending the signal runs that step without opening a real menu.
    emit menu.aboutToShow();
    EXPECT_EQ(menu.openAction()->text(), QStringLiteral("Open Tovrin"));
    EXPECT_EQ(menu.scanAction()->text(), QStringLiteral("Scan QR"));
    EXPECT_EQ(menu.syncAction()->text(), QStringLiteral("Sync Mail"));
    EXPECT_EQ(menu.settingsAction()->text(), QStringLiteral("Settings…"));
    EXPECT_EQ(menu.quitAction()->text(), QStringLiteral("Quit Tovrin"));
}

TEST_F(AppDelegateTest, SettingsOpenOnceAndKeepTheirFirstTitle) {
    writeSettings([](AppSettings& settings) { settings.language = AppLanguage::en; });
    launch();
    delegate->togglePanel();
    delegate->store().onRequestOpenSettings();
    // The panel gives way when the settings open, so the two are not shown together.
    EXPECT_FALSE(delegate->panel()->isActivelyShown());
    QWidget* window = delegate->settingsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(740, 540));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tovrin Settings"));

    // Closing must only hide the window: the pointer kept above is used again, and the next
    // opening has to return the same one.
    window->close();
    delegate->store().editVault(
        [](VaultData& vault) { vault.settings.language = AppLanguage::zh; });
    delegate->openSettings();
    EXPECT_EQ(delegate->settingsWindow(), window);
    EXPECT_TRUE(window->isVisible());
    // The vault is in Chinese by now, yet the title set at the first opening stays.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tovrin Settings"));
}

// A change whose save failed (read-only folder, full disk) is written by
// SIGTERM and by Quit once the folder takes it again.
struct WayOutCase {
    // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
    // underscores, as GoogleTest demands.
    const char* name;
    // True fills a small disk; false takes away the right to write to the folder.
    bool fullDisk;
    // True leaves by SIGTERM, false by the status menu's Quit.
    bool bySigterm;
};

class AppDelegateWayOutTest : public AppDelegateTest,
                              public ::testing::WithParamInterface<WayOutCase> {
protected:
    // Members of the derived fixture go first: the folder is mended before
    // the temporary folder is removed.
    std::unique_ptr<testing::ReadOnlyFolder> readOnly;
    std::unique_ptr<testing::SmallDisk> disk;
};

TEST_P(AppDelegateWayOutTest, AChangeThatFailedToSaveIsWrittenOnTheWayOut) {
    const WayOutCase& c = GetParam();
    if (c.fullDisk) {
        // Set up before the first settings are written, so that the vault with the 5 already lies
        // on the small disk.
        disk = std::make_unique<testing::SmallDisk>(dataDirectory());
        if (disk->unavailable()) {
            // Where such a disk cannot be had, the case is skipped with the reason instead of
            // failing.
            GTEST_SKIP() << *disk->unavailable();
        }
    }
    writeSettings([](AppSettings& settings) { settings.clipboardClearSeconds = 5; });
    if (c.fullDisk) {
        disk->fill();
    } else {
        // Made read-only only now, after the 5 has been written, which needed the right to write.
        readOnly = std::make_unique<testing::ReadOnlyFolder>(dataDirectory());
        if (readOnly->unavailable()) {
            GTEST_SKIP() << *readOnly->unavailable();
        }
    }
    launch();
    AppStore& store = delegate->store();
    store.changeVault([](VaultData& vault) { vault.settings.clipboardClearSeconds = 19; }, false);
    // Waits for the save to have failed, not merely to be pending. The wait also turns the event
    // loop, which is when the delegate makes the status menu used below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.unsavedChangesReason().has_value(); }, 5000));
    // The old 5 is still on disk and readable: a failed save must not damage the vault. The 19 is
    // only in memory.
    EXPECT_EQ(clipboardSecondsOnDisk(), 5);

    // The cause is removed just before leaving, so the way out has to try the failed save again.
    if (c.fullDisk) {
        disk->makeRoom();
    } else {
        readOnly->restore();
    }
    if (c.bySigterm) {
        std::raise(SIGTERM);
        ASSERT_TRUE(QTest::qWaitFor([&] { return exitStatus.has_value(); }, 5000));
    } else {
        delegate->statusMenu()->quitAction()->trigger();
    }
    // 19 instead of 5 shows that the change was written on the way out, although its first save
    // had failed.
    EXPECT_EQ(clipboardSecondsOnDisk(), 19);
}

INSTANTIATE_TEST_SUITE_P(Causes, AppDelegateWayOutTest,
                         ::testing::Values(WayOutCase{"ReadOnlyFolderThenSigterm", false, true},
                                           WayOutCase{"ReadOnlyFolderThenQuit", false, false},
                                           WayOutCase{"FullDiskThenSigterm", true, true},
                                           WayOutCase{"FullDiskThenQuit", true, false}),
                         [](const ::testing::TestParamInfo<WayOutCase>& info) {
                             // Gives each case its own name in place of a number, so a failure
                             // tells both the cause and the way out.
                             return info.param.name;
                         });

} // namespace
} // namespace tovrin
