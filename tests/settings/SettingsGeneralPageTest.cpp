/*
 * Works the general page inside a full settings view and compares what a control shows, what the
 * store's vault holds and what another process reads from disk. A test calls start() first: it
 * puts a vault on disk, starts the store on it and opens the view, and the helpers that find and
 * click controls need that view. Saves are debounced, so the disk is read after settleSaves().
 * Owner answers and WebDAV sync are faked, while the autostart entry is a real file below a
 * temporary config folder.
 */
#include "settings/SettingsGeneralPage.hpp"

#include "platform/XdgAutostartLoginItem.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsOptionPillButton.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsToggleRow.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Outcome = OwnerCheckOutcome;
using testing::ScriptedDeviceOwnerAuthenticator;
using testing::StoreHarness;

// The general page of a settings view over a store on fakes whose WebDAV
// sync is complete and set to follow every save, so that any save asking
// for auto-sync would start one. Its config home has a space in its path.
class SettingsGeneralPageTest : public ::testing::Test {
protected:
    // The variable has to be set before start() creates the login item, so that its entry goes
    // into the temporary folder and not into the user's own. It belongs to the whole process,
    // hence the unset in TearDown().
    void SetUp() override {
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("My Config")));
        configHome = root.filePath(QStringLiteral("My Config"));
        qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    // Opens the page over the given vault, with the sync settings replaced and the rest kept as
    // passed. A test may call it again after it has dropped the view and stopped the harness.
    SettingsGeneralPage& start(VaultData vault = {}, Outcome owner = Outcome::approved) {
        vault.syncConfig.enabled = true;
        vault.syncConfig.autoSyncOnSave = true;
        vault.syncConfig.url = "http://127.0.0.1:1/dav/";
        vault.syncConfig.passphrase = "correct horse";
        harness.authenticator = std::make_shared<ScriptedDeviceOwnerAuthenticator>(
            DeviceOwnerAvailability{true, {}}, DeviceOwnerVerdict{owner, ""});
        // Written before the harness starts, so the store finds this vault when it loads.
        harness.storage->writeAsOtherProcess(vault);
        harness.start();
        // The program's path has a space as well, which the entry's Exec line must cope with.
        loginItem = std::make_shared<XdgAutostartLoginItem>(
            "io.tovrin.Tovrin",
            root.filePath(QStringLiteral("Tovrin App/tovrin-app")).toStdString());
        view = std::make_unique<SettingsView>(harness.store(), loginItem);
        view->resize(740, 900);
        view->selectSection(SettingsSection::general);
        view->show();
        return *static_cast<SettingsGeneralPage*>(view->page(SettingsSection::general));
    }

    // Finds a control by object name and type; a miss is reported with the name that was looked
    // for.
    template <class T> T* find(const char* name) {
        T* found = view->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Clicks 10 pixels from the left edge at mid-height, on the row itself rather than on its
    // switch.
    void clickRow(const char* name) {
        auto* row = find<SettingsToggleRow>(name);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, row->height() / 2));
    }

    // Past the save's debounce and the auto-sync's delay.
    void settleSaves() { harness.advance(2s); }

    // Counts from the start of the harness, so it includes a prompt raised by merely opening the
    // window.
    std::size_t prompts() const { return harness.authenticator->promptedPurposes().size(); }

    // Bypasses the store's memory. Before the debounce has passed it still gives the older state.
    VaultData onDisk() { return harness.storage->readAsOtherProcess(); }

    QTemporaryDir root;
    QString configHome;
    StoreHarness harness;
    std::shared_ptr<XdgAutostartLoginItem> loginItem;
    // Declared last so that it is destroyed first: it refers to the store inside the harness.
    std::unique_ptr<SettingsView> view;
};

TEST_F(SettingsGeneralPageTest, OptionsAreWrittenAndSavedWithoutStartingASync) {
    start();
    // Pairs each row with its own field, so a row wired to another setting would fail here.
    const struct {
        const char* row;
        bool AppSettings::*field;
    } switches[] = {
        {"showNewOtpInMenuBarRow", &AppSettings::showNewOtpInMenuBar},
        {"autoCopyNewEmailOtpRow", &AppSettings::autoCopyNewEmailOtp},
        {"notifyOnNewEmailOtpRow", &AppSettings::notifyOnNewEmailOtp},
        {"globalHotkeyEnabledRow", &AppSettings::globalHotkeyEnabled},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.row);
        // Taken from the store, so the test holds whatever the setting's default is.
        const bool before = harness.store().vault().settings.*s.field;
        clickRow(s.row);
        EXPECT_EQ(harness.store().vault().settings.*s.field, !before);
        EXPECT_EQ(find<SettingsToggleRow>(s.row)->isOn(), !before);
        // Waiting inside the loop gives each switch a save of its own. One wait at the end could
        // hide a switch that had not asked for a save.
        settleSaves();
        EXPECT_EQ(onDisk().settings.*s.field, !before);
    }
    find<SettingsOptionPillButton>("languagePill_en")->click();
    find<SettingsOptionPillButton>("clipboardPill_60")->click();
    settleSaves();
    EXPECT_EQ(onDisk().settings.language, AppLanguage::en);
    EXPECT_EQ(onDisk().settings.clipboardClearSeconds, 60);
    EXPECT_FALSE(harness.store().isSyncingWebDav());
    // The sync settings are complete and follow saves, so a count of 0 means that these six
    // changes asked for no sync.
    EXPECT_EQ(harness.webDavSync->syncCount(), 0);

    // The fixture would show it: a save that asks for auto-sync starts one.
    harness.store().persist(true);
    settleSaves();
    // The control for the zero above: it shows that the same setup does count a sync once one is
    // asked for.
    EXPECT_TRUE(harness.waitUntil([&] { return harness.webDavSync->syncCount() == 1; }));
}

TEST_F(SettingsGeneralPageTest, TheHotKeySwitchTellsTheShellAfterSaving) {
    start();
    std::vector<bool> told;
    harness.store().onHotkeySettingChanged = [&](bool on) {
        // The callback runs within the click, while the debounced save is still waiting. A pending
        // save therefore proves that the setting was handed over first.
        EXPECT_TRUE(harness.store().hasPendingSave()) << "persisted first";
        told.push_back(on);
    };
    clickRow("globalHotkeyEnabledRow");
    clickRow("globalHotkeyEnabledRow");
    // The switch starts off, so two clicks report on and then off.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// The line under the hot key's switch says what the desktop made of it.
TEST_F(SettingsGeneralPageTest, TheHotKeyRowTellsWhatTheDesktopMadeOfTheKey) {
    using Outcome = HotKeyGrab::Outcome;
    using Reach = HotKeyGrab::Reach;
    VaultData vault;
    // The expected details are English, so the language is fixed here and not left to the default.
    vault.settings.language = AppLanguage::en;
    start(vault);
    auto* row = find<SettingsToggleRow>("globalHotkeyEnabledRow");
    HotKeyGrab throughPortal(Outcome::grabbed);
    throughPortal.trigger = "Ctrl+Alt+K";
    HotKeyGrab underXWayland(Outcome::grabbed);
    underXWayland.reach = Reach::x11WindowsOnly;
    // No real shortcut is grabbed: each state is handed to the store, and the row has to turn it
    // into words.
    const struct Case {
        const char* name;
        std::optional<HotKeyGrab> state;
        const char* detail;
    } cases[] = {
        {"off", std::nullopt, ""},
        {"X11 grab", HotKeyGrab{Outcome::grabbed}, ""},
        {"portal, keys reported", throughPortal, "Keys set by the desktop: Ctrl+Alt+K"},
        {"X11 grab under XWayland", underXWayland,
         "This Wayland desktop offers no global shortcuts: Alt+Space works only while a "
         "window of an X11 program has the focus"},
        {"waiting for the portal", HotKeyGrab{Outcome::pending},
         "Asking the desktop for the shortcut…"},
        {"taken", HotKeyGrab{Outcome::taken, "BadAccess"}, "Alt+Space is taken by another program"},
        {"refused", HotKeyGrab{Outcome::refused}, "The desktop refused the shortcut"},
        {"neither portal nor X11", HotKeyGrab{Outcome::unavailable},
         "This desktop offers no global shortcut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.store().setHotKeyState(c.state);
        EXPECT_EQ(row->detail(), QString::fromUtf8(c.detail));
        auto* detail = row->findChild<SettingsLabel*>(QStringLiteral("detail"));
        ASSERT_NE(detail, nullptr);
        // Compares the first character with the terminator, so an empty detail means a hidden
        // label.
        EXPECT_EQ(detail->isVisible(), *c.detail != 0);
        // Every line of it shows, inside the row: a wrapped detail is not cut.
        const auto fits = [&] {
            // Measures the height in pixels that the text needs when wrapped at the label's
            // present width; 1000 is just a generous height to lay it out in.
            const int lines = QFontMetrics(detail->font())
                                  .boundingRect(QRect(0, 0, detail->width(), 1000),
                                                Qt::TextWordWrap, detail->text())
                                  .height();
            return detail->height() >= lines && row->rect().contains(detail->geometry());
        };
        // The layout settles in the event loop after the text changes, so the fit gets up to 2
        // seconds to come true.
        EXPECT_TRUE(!detail->isVisible() || QTest::qWaitFor(fits, 2000));
    }
    // The last case's state, unavailable, still stands. The line must change its language without
    // a new state arriving.
    harness.store().editVault([](VaultData& data) { data.settings.language = AppLanguage::zh; });
    EXPECT_EQ(row->detail(), QStringLiteral("此桌面不支持全局快捷键"));
}

TEST_F(SettingsGeneralPageTest, TheLockSwitchesOnlyWhenTheOwnerApproves) {
    // Turning the lock on proves first that this desktop can open it again;
    // turning it off is its own question. Every refusal keeps the switch and
    // says why.
    const struct {
        // The toast also tells the outcome: null means that the switch changes, and a text means
        // that it stays and that the message begins this way.
        bool lockedBefore;
        Outcome owner;
        OwnerCheckPurpose asked;
        const char* toast;
    } cases[] = {
        {false, Outcome::approved, OwnerCheckPurpose::unlockPanel, nullptr},
        {false, Outcome::noAgent, OwnerCheckPurpose::unlockPanel,
         "Cannot confirm: no authentication agent is running in this session"},
        {false, Outcome::actionNotInstalled, OwnerCheckPurpose::unlockPanel,
         "Cannot confirm: Tovrin's polkit actions are not installed"},
        {true, Outcome::approved, OwnerCheckPurpose::disableLock, nullptr},
        {true, Outcome::refused, OwnerCheckPurpose::disableLock,
         "Authentication failed: your identity was not confirmed"},
        {true, Outcome::dismissed, OwnerCheckPurpose::disableLock,
         "Not confirmed: the authentication dialog was closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lockedBefore << " " << int(c.owner));
        // The view goes before the store it refers to, and both go before start() builds the next
        // pair.
        view.reset();
        harness.stop();
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.settings.requireTouchID = c.lockedBefore;
        start(vault, c.owner);
        if (c.lockedBefore) {
            // Opening the window on a locked store asked to unlock first.
            ASSERT_TRUE(harness.waitUntil([&] { return prompts() == 1; }));
            // Set by hand because the scripted owner gives one answer throughout: in the refused
            // and dismissed cases the unlock prompt fails too, and the page would stay locked.
            harness.store().revealGate().setLocked(false);
        }
        // 1 for the cases that began locked, because of the prompt at opening. The wait below then
        // looks for the second prompt.
        const std::size_t asked = prompts();
        clickRow("requireTouchIDRow");
        ASSERT_TRUE(harness.waitUntil([&] { return prompts() == asked + 1; }));
        EXPECT_EQ(harness.authenticator->promptedPurposes().back(), c.asked);
        // With the lock on and a refusal, the toast is set and true is expected; with the lock on
        // and approval, it is !true, so false.
        const bool expected = c.toast ? c.lockedBefore : !c.lockedBefore;
        // After a refusal the setting already has the expected value, so waiting for that alone
        // would end before the answer came. The toast marks the end in those cases.
        ASSERT_TRUE(harness.waitUntil([&] {
            return harness.store().vault().settings.requireTouchID == expected &&
                   (!c.toast || harness.store().toastMessage().has_value());
        }));
        EXPECT_EQ(find<SettingsToggleRow>("requireTouchIDRow")->isOn(), expected);
        if (c.toast) {
            // Compares the beginning, since a message may go on with advice on what to do.
            EXPECT_THAT(harness.store().toastMessage().value_or(""),
                        ::testing::StartsWith(c.toast));
        }
        settleSaves();
        EXPECT_EQ(onDisk().settings.requireTouchID, expected);
    }
}

TEST_F(SettingsGeneralPageTest, LaunchAtLoginWritesDetectsAndRemovesTheAutostartEntry) {
    start();
    auto* row = find<SettingsToggleRow>("launchAtLoginRow");
    EXPECT_FALSE(row->isOn());
    // The file name is the id given to the login item with ".desktop" added.
    const QString entry = configHome + QStringLiteral("/autostart/io.tovrin.Tovrin.desktop");

    clickRow("launchAtLoginRow");
    // Read without a wait: the entry is written within the click.
    ASSERT_TRUE(QFile::exists(entry));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The path holds a space, so the desktop entry format needs it in quotes to be read as one
    // program.
    EXPECT_TRUE(text.contains(
        "Exec=\"" + root.filePath(QStringLiteral("Tovrin App/tovrin-app")).toUtf8() + "\"\n"))
        << text.toStdString();
    EXPECT_TRUE(row->isOn());
    EXPECT_TRUE(view->state().launchAtLogin);

    // Removed behind the window's back: the switch follows when the page shows again.
    QFile::remove(entry);
    // Leaving the page and coming back makes it look at the file again; the switch is not a stored
    // value.
    view->selectSection(SettingsSection::audit);
    view->selectSection(SettingsSection::general);
    EXPECT_FALSE(row->isOn());

    // On and then off: the first click writes the entry anew and the second removes it.
    clickRow("launchAtLoginRow");
    clickRow("launchAtLoginRow");
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(row->isOn());
    // Compares the settings part of the vault, which start() left at its defaults. Launch at login
    // exists as a file and as view state.
    EXPECT_EQ(harness.store().vault().settings, AppSettings{}) << "nothing goes into the vault";
}

TEST_F(SettingsGeneralPageTest, ARefusedLoginItemShowsWhyAndLeavesTheSwitchOff) {
    // A file where the autostart folder should be: the entry cannot be written.
    QFile blocker(configHome + QStringLiteral("/autostart"));
    // Opening for writing creates the empty file, and a folder of the same name can't be made
    // beside it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    start();
    clickRow("launchAtLoginRow");
    // The switch shows what is on disk, not what was asked for.
    EXPECT_FALSE(find<SettingsToggleRow>("launchAtLoginRow")->isOn());
    ASSERT_TRUE(harness.store().toastMessage().has_value());
    EXPECT_NE(harness.store().toastMessage()->find("Could not write the autostart entry"),
              std::string::npos);
}

TEST_F(SettingsGeneralPageTest, ClipboardPillsReadInBothLanguagesAndAnOddDelaySelectsNone) {
    VaultData vault;
    // 45 lies between the offered 30 and 60. It is kept as it is, and no pill claims it by
    // rounding.
    vault.settings.clipboardClearSeconds = 45;
    vault.settings.language = AppLanguage::zh;
    start(vault);
    const char* names[] = {"clipboardPill_0", "clipboardPill_15", "clipboardPill_30",
                           "clipboardPill_60"};
    const QString chinese[] = {QStringLiteral("关闭"), QStringLiteral("15 秒"),
                               QStringLiteral("30 秒"), QStringLiteral("60 秒")};
    const QString english[] = {QStringLiteral("Off"), QStringLiteral("15s"), QStringLiteral("30s"),
                               QStringLiteral("60s")};
    for (int index = 0; index < 4; ++index) {
        auto* pill = find<SettingsOptionPillButton>(names[index]);
        EXPECT_EQ(pill->title(), chinese[index]);
        EXPECT_FALSE(pill->isSelected());
    }
    // The open page has to retitle its pills when the language changes.
    harness.store().editVault([](VaultData& data) { data.settings.language = AppLanguage::en; });
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(find<SettingsOptionPillButton>(names[index])->title(), english[index]);
    }
    find<SettingsOptionPillButton>("clipboardPill_0")->click();
    // Choosing a pill replaces the odd delay: "Off" is stored as 0 seconds.
    EXPECT_TRUE(find<SettingsOptionPillButton>("clipboardPill_0")->isSelected());
    EXPECT_EQ(harness.store().vault().settings.clipboardClearSeconds, 0);
}

TEST_F(SettingsGeneralPageTest, TheCacheRowCountsEveryStoredMailAndClearsThemAll) {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    start(vault);
    auto* label = find<SettingsLabel>("mailCacheLabel");
    auto* clear = find<SettingsPillButton>("clearMailCacheButton");
    EXPECT_EQ(label->text(), QStringLiteral("0 cached emails"));
    // With nothing stored there is nothing to clear, so the button is off.
    EXPECT_FALSE(clear->isEnabled());

    // Both records are marked as used, which shows that the count covers used mails too. Their ids
    // differ, "acc:0" and "acc:1".
    harness.store().editVault([&](VaultData& data) {
        for (int index = 0; index < 2; ++index) {
            EmailOtpRecord record;
            record.id = "acc:" + std::to_string(index);
            record.receivedAt = harness.store().now();
            record.usedAt = harness.store().now();
            data.emails.push_back(record);
        }
    });
    EXPECT_EQ(label->text(), QStringLiteral("2 cached emails"));
    ASSERT_TRUE(clear->isEnabled());
    clear->click();
    // The vault and the label change within the click; the save follows later.
    EXPECT_TRUE(harness.store().vault().emails.empty());
    EXPECT_EQ(label->text(), QStringLiteral("0 cached emails"));
    settleSaves();
    EXPECT_FALSE(harness.store().isSyncingWebDav());
    // Clearing is saved like the options are, without asking for a sync.
    EXPECT_EQ(harness.webDavSync->syncCount(), 0);
}

} // namespace
} // namespace tovrin
