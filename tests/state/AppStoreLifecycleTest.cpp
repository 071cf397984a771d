/*
 * Follows the store from start-up to quit: what it loads, when it writes, how it retries and what
 * it tells the user. Most tests put a vault file in place as another program would, start the
 * store on it and then move a fake clock, because polls, delayed saves, toast expiry and code
 * ticks all wait for time to pass. A step of 30 seconds reaches the next look at the vault file.
 * The production test differs by using real timers and a real folder, and the last two tests check
 * small value types without a store.
 */
#include "core/vault/SecureFile.hpp"
#include "core/vault/VaultRepository.hpp"
#include "shell/ProductionServices.hpp"
#include "state/AppStore.hpp"
#include "state/CoreVaultStorage.hpp"
#include "support/app/StoreHarness.hpp"
#include "tests/vault/VaultFixtures.hpp"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

// The single item "t1" gives tests something to count, tick or compare. Callers that need only the
// item pass {} as the language.
VaultData vaultWith(AppLanguage language, bool requireTouchID = false) {
    VaultData vault;
    vault.settings.language = language;
    vault.settings.requireTouchID = requireTouchID;
    vault.totps = {TotpItem("t1", "GitHub", "", "JBSWY3DPEHPK3PXP", 6, 30, TotpAlgorithm::sha1,
                            false, {}, {}, {})};
    return vault;
}

TEST(AppStoreStartTest, MissingVaultGivesTheDefaultDocumentAndWritesNothing) {
    StoreHarness harness;
    auto& store = harness.start();

    // A missing file counts as loaded, unlike an unreadable one, so later edits to the default
    // document can be saved.
    EXPECT_TRUE(store.hasLoadedVault());
    EXPECT_TRUE(store.vault().totps.empty());
    EXPECT_EQ(store.vault().settings, AppSettings{});
    EXPECT_FALSE(store.toastMessage());
    EXPECT_FALSE(store.isLocked());
    EXPECT_FALSE(std::filesystem::exists(harness.storage->vaultFile()));
    // No file, no stamp: the change check has nothing to compare.
    harness.advance(30s);
    // The one load is the attempt made at start-up.
    EXPECT_EQ(harness.storage->loadCount(), 1);
}

TEST(AppStoreStartTest, ValidVaultIsLoadedLockedAsItAsksAndCoded) {
    StoreHarness harness;
    harness.storage->writeAsOtherProcess(vaultWith(AppLanguage::en, true));
    auto& store = harness.start();

    EXPECT_TRUE(store.hasLoadedVault());
    ASSERT_EQ(store.vault().totps.size(), 1u);
    EXPECT_TRUE(store.isLocked());
    EXPECT_TRUE(store.persistence().lastVaultStamp());
    // Codes are computed although the store is locked; the lock does not hold back the ticker.
    EXPECT_TRUE(store.ticker().totpCodes().contains("t1"));
    EXPECT_FALSE(store.toastMessage());
}

TEST(AppStoreStartTest, UnreadableVaultIsNeverOverwrittenAndRetriedOnThePoll) {
    StoreHarness harness;
    harness.storage->writeAsOtherProcess(vaultWith(AppLanguage::en, true));
    // Replaces the sealed vault just written with text that cannot be opened. The touch ID setting
    // is lost with it, which is why the store is expected to start unlocked.
    harness.storage->writeRawVaultFile("not a sealed vault");
    auto& store = harness.start();

    // The placeholder speaks the system's language.
    const auto loadFailed = store.l10n().pick("读取失败：", "Load failed: ");
    const auto saveFailed = store.l10n().pick("保存失败：", "Save failed: ");
    EXPECT_FALSE(store.hasLoadedVault());
    EXPECT_FALSE(store.isLocked());
    ASSERT_TRUE(store.toastMessage());
    EXPECT_TRUE(store.toastMessage()->starts_with(loadFailed));
    // Cuts the prefix off to keep the bare error, since the save toast below must repeat the same
    // reason behind its own prefix.
    const auto loadError = store.toastMessage()->substr(loadFailed.size());
    EXPECT_FALSE(loadError.empty());

    // Every save request says it cannot keep the change, and writes nothing.
    store.editVault([](VaultData& vault) { vault.totps.push_back(vaultWith({}).totps[0]); });
    store.persist(true);
    EXPECT_EQ(*store.toastMessage(), saveFailed + loadError);
    harness.advance(100ms);
    // Moving the clock and then flushing gives a delayed save both of its chances to run. The
    // count must stay 0 after either.
    store.flushPendingSave();
    EXPECT_EQ(harness.storage->saveCount(), 0);

    // Each poll tries again and says so again.
    harness.advance(3s);
    EXPECT_FALSE(store.toastMessage());
    // 100 ms, 3 s and 27 s add up to 30.1 s since the start, just past the first poll. That makes
    // two loads: the one at start-up and one retry.
    harness.advance(27s);
    EXPECT_EQ(harness.storage->loadCount(), 2);
    EXPECT_TRUE(store.toastMessage()->starts_with(loadFailed));

    // Once the file is readable the next poll loads it.
    harness.storage->writeAsOtherProcess(vaultWith(AppLanguage::en, true));
    harness.advance(30s);
    EXPECT_TRUE(store.hasLoadedVault());
    EXPECT_EQ(store.vault().settings.language, AppLanguage::en);
    // The lock follows the vault only at start-up.
    EXPECT_FALSE(store.isLocked());
}

TEST(AppStoreStartTest, HotkeyCallbackFollowsReloadsOnlyWhenTheSettingChanges) {
    StoreHarness harness;
    auto withHotkey = vaultWith(AppLanguage::zh);
    withHotkey.settings.globalHotkeyEnabled = true;
    harness.storage->writeAsOtherProcess(withHotkey);
    auto& store = harness.start();
    std::vector<bool> calls;
    // Attached after the start, so the list holds only calls caused by reloads.
    store.onHotkeySettingChanged = [&](bool enabled) { calls.push_back(enabled); };

    // Changes something other than the hotkey. The emptied list then proves that the reload
    // happened, so the missing call means the setting was compared and found equal.
    withHotkey.totps.clear();
    harness.storage->writeAsOtherProcess(withHotkey);
    harness.advance(30s);
    EXPECT_TRUE(store.vault().totps.empty());
    EXPECT_TRUE(calls.empty());

    withHotkey.settings.globalHotkeyEnabled = false;
    harness.storage->writeAsOtherProcess(withHotkey);
    harness.advance(30s);
    EXPECT_EQ(calls, std::vector{false});
}

TEST(AppStoreToastTest, EachToastStaysItsFullTimeAndClearsOnlyItsOwnText) {
    StoreHarness harness;
    auto& store = harness.start();

    store.showToast("one", ToastKind::info);
    harness.advance(2s);
    store.showToast("two", ToastKind::info);
    // Four seconds in, the first toast's time is up while the second is only 2 s old. A clearing
    // not tied to its own toast would remove "two" here.
    harness.advance(2s);
    EXPECT_EQ(store.toastMessage(), "two");
    // The toast is now 2.6 s old. Together with the check above, this places its lifetime between
    // 2 and 2.6 seconds.
    harness.advance(600ms);
    EXPECT_FALSE(store.toastMessage());

    // The same text again: the first call's clearing cannot cut it short.
    store.showToast("same", ToastKind::info);
    harness.advance(2s);
    store.showToast("same", ToastKind::info);
    harness.advance(2s);
    EXPECT_EQ(store.toastMessage(), "same");
    harness.advance(600ms);
    EXPECT_FALSE(store.toastMessage());

    // A text set by other means is left alone.
    store.showToast("mine", ToastKind::info);
    // Setting the text directly starts no expiry of its own, so it is still there 3 s later, after
    // the clearing for "mine" has come due.
    store.setToastMessage("theirs");
    harness.advance(3s);
    EXPECT_EQ(store.toastMessage(), "theirs");
}

TEST(AppStoreToastTest, EachToastWearsTheKindOfWhatHappened) {
    using Outcome = OwnerCheckOutcome;
    // One event and the toast it must leave. The field act runs on a store that has already
    // started with a vault in the given language.
    struct Case {
        const char* name;
        AppLanguage language;
        std::function<void(StoreHarness&)> act;
        std::string message;
        ToastKind kind;
    };
    // The failure has to be in place before the mail cache is cleared, because clearing asks for a
    // save. The second on the clock then lets that save run and fail.
    const auto failingSave = [](StoreHarness& harness) {
        harness.storage->setSaveFailure("写入文件失败：No space left on device");
        harness.store().clearMailCache();
        harness.advance(1s);
    };
    const Case cases[] = {
        {"copy with a label", AppLanguage::en,
         [](StoreHarness& harness) {
             harness.store().clipboard().copy("123456", std::nullopt, "GitHub", AutoClear::never);
         },
         "Copied GitHub", ToastKind::success},
        // The core's Chinese description shows in the interface's language.
        {"failed save", AppLanguage::en, failingSave,
         "Save failed: Could not write the file: No space left on device", ToastKind::failure},
        {"failed save in Chinese", AppLanguage::zh, failingSave,
         "保存失败：写入文件失败：No space left on device", ToastKind::failure},
        {"refused unlock", AppLanguage::en,
         [](StoreHarness& harness) {
             // The vault does not ask for a lock, so the store is locked by hand; only then does
             // unlock() have an identity to ask for.
             harness.store().revealGate().lock();
             harness.store().revealGate().unlock();
             harness.settle();
         },
         "Authentication failed: your identity was not confirmed", ToastKind::failure},
        {"mail sync without an account", AppLanguage::en,
         [](StoreHarness& harness) { harness.store().syncMail(true, false); },
         "Add and enable a mail account first", ToastKind::info},
        {"WebDAV sync not configured", AppLanguage::en,
         [](StoreHarness& harness) {
             harness.store().syncWebDav(WebDavSyncMode::bidirectional, false);
         },
         "Not Configured", ToastKind::info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness harness;
        // Answers every identity check with a refusal. Only the refused-unlock case depends on it.
        harness.authenticator = std::make_shared<testing::ScriptedDeviceOwnerAuthenticator>(
            DeviceOwnerAvailability{true, {}}, DeviceOwnerVerdict{Outcome::refused, ""});
        harness.storage->writeAsOtherProcess(vaultWith(c.language));
        harness.start();
        c.act(harness);
        // Some toasts appear during the call and others after queued work, so one wait serves
        // both.
        ASSERT_TRUE(harness.waitUntil([&] { return harness.store().toastMessage().has_value(); }));
        EXPECT_EQ(harness.store().toastMessage(), c.message);
        EXPECT_EQ(harness.store().toastKind(), c.kind);
    }
}

TEST(AppStorePanelTest, CodesTickEverySecondOnlyWhileThePanelIsVisible) {
    StoreHarness harness;
    harness.storage->writeAsOtherProcess(vaultWith(AppLanguage::zh));
    auto& store = harness.start();
    QSignalSpy published(&store.ticker(), &TotpTicker::totpCodesChanged);
    // Kept for the last check, which shows that the codes did move while the panel was open.
    const auto startRemaining = store.ticker().totpCodes().at("t1").remainingSeconds;

    harness.advance(5s);
    EXPECT_EQ(published.count(), 0);

    store.setPanelVisible(true);
    EXPECT_EQ(published.count(), 1); // recomputed on opening, before the first tick
    harness.advance(3s);
    // One publication on opening and three ticks make 4.
    EXPECT_EQ(published.count(), 4);

    store.setPanelVisible(false);
    const auto shown = store.ticker().totpCodes();
    harness.advance(5s);
    EXPECT_EQ(published.count(), 4);
    EXPECT_EQ(store.ticker().totpCodes(), shown);
    // Eight seconds lie between the two values, 5 hidden and 3 visible. That is less than one
    // 30-second period, so the remaining time cannot have come round to the same number.
    EXPECT_NE(shown.at("t1").remainingSeconds, startRemaining);
}

TEST(AppStoreQuitTest, QuitWritesThePendingSaveBeforeMarkingTheQuitAsExplicit) {
    StoreHarness harness;
    auto& store = harness.start();
    store.editVault([](VaultData& vault) { vault.settings.clipboardClearSeconds = 7; });
    // The clock is not moved after this, so the write must come from quit() itself and not from a
    // timer.
    store.persist(false);
    std::optional<int> savedWhenMarked;
    store.onExplicitQuit = [&] {
        // Reads the file from inside the callback, which fixes the order: a callback run before
        // the write would not find 7. The optional also catches a callback that never ran, since
        // an empty one does not equal 7.
        savedWhenMarked = harness.storage->readAsOtherProcess().settings.clipboardClearSeconds;
    };

    store.quit();

    EXPECT_FALSE(store.hasInFlightSave());
    EXPECT_EQ(savedWhenMarked, 7);
}

TEST(AppStoreProductionTest, SavesThroughTheCoreRepositoryOnRealTimers) {
    testing::TemporaryDirectory folder;
    AppStore store(productionAppStoreServices(folder.path()));
    store.editVault([](VaultData& vault) { vault.settings.maxStoredEmails = 42; });
    store.persist(false);

    // Waits up to 5 s of real time while the event loop runs, as the save's timer is a real one
    // here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.hasInFlightSave(); }, 5000));
    // A second repository reads the file back, so the value is proven on disk and not just in the
    // store's memory.
    EXPECT_EQ(VaultRepository(folder.path()).load().settings.maxStoredEmails, 42);
    // The store must remember the stamp of its own write. With an older one, the next change check
    // would take that write for another program's.
    EXPECT_EQ(store.persistence().lastVaultStamp(),
              SecureFile::stampOf(folder.path() / "vault.enc"));
}

TEST(MainTabTest, RawValuesOutsideTheTabsGiveNothing) {
    // Raw values count from 0, so secrets is 2 although Ctrl-3 selects it. The next two lines try
    // the values just past either end.
    EXPECT_EQ(mainTabFromRawValue(2), MainTab::secrets);
    EXPECT_FALSE(mainTabFromRawValue(3));
    EXPECT_FALSE(mainTabFromRawValue(-1));
    const L10n english(AppLanguage::en);
    EXPECT_EQ(localizedTitle(MainTab::email, english), "Mail");
}

TEST(ActiveModalTest, EqualWhenTheSameEditorHasTheSamePayload) {
    // One item is used on both sides, so any inequality below comes from a missing payload,
    // another kind or another editor.
    const auto item = vaultWith({}).totps[0];
    EXPECT_EQ(ActiveModal::addTotp(item), ActiveModal::addTotp(item));
    EXPECT_NE(ActiveModal::addTotp(item), ActiveModal::addTotp());
    EXPECT_NE(ActiveModal::addSecret(std::nullopt, CredentialKind::kv),
              ActiveModal::addSecret(std::nullopt, CredentialKind::login));
    EXPECT_NE(ActiveModal::addTotp(), ActiveModal::none());
    EXPECT_TRUE(ActiveModal().isNone());
}

} // namespace
} // namespace tovrin
