/*
 * Covers how the store changes its TOTP and secret lists and how QR scans feed them. Most tests
 * start a store on a small vault, call it, and compare both its memory and the vault written by
 * the delayed save. The scan tests hand outcomes to the store through the harness's scanner and
 * permission helper. Saves and the start of a screen scan wait on fake time, so where a test moves
 * the clock is part of what it checks.
 */
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

// The secret is a parameter because adding items tells duplicates by it, not by id or issuer.
TotpItem totp(std::string id, std::string issuer, std::string secret) {
    return TotpItem(std::move(id), issuer, "", secret, 6, 30, TotpAlgorithm::sha1, false, {}, {},
                    {});
}

SecretItem credential(std::string id, std::string name) {
    return SecretItem(std::move(id), CredentialKind::kv, name, "", "", "value", "",
                      AiAccessPolicy::deny, "", {}, false, {}, {});
}

// Keeps the order, so comparing the result also checks the position of each item.
template <class Item> std::vector<std::string> ids(const std::vector<Item>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) {
        result.push_back(item.id);
    }
    return result;
}

class AppStoreItemsTest : public ::testing::Test {
protected:
    AppStore& start(AppLanguage language = AppLanguage::en) {
        VaultData vault;
        vault.settings.language = language;
        // Tests rely on these positions: index 1 is "b" here and "s2" among the secrets.
        vault.totps = {totp("a", "Alpha", "AAAAAAAAAAAAAAAA"),
                       totp("b", "Beta", "BBBBBBBBBBBBBBBB")};
        vault.secrets = {credential("s1", "bank"), credential("s2", "mail")};
        harness.storage->writeAsOtherProcess(vault);
        return harness.start();
    }

    // The vault as written by the store's last save.
    VaultData saved() {
        // This moves the clock, so a test that compares time stamps afterwards has to subtract the
        // same delay.
        harness.advance(AppStore::saveDebounce);
        return harness.storage->lastSaved().value_or(VaultData{});
    }

    StoreHarness harness;
};

TEST_F(AppStoreItemsTest, upsertReplacesInPlaceOrAppendsAndSaves) {
    auto& store = start();
    store.upsertTotp(totp("a", "Alpha renamed", "AAAAAAAAAAAAAAAA"));
    store.upsertTotp(totp("c", "Gamma", "CCCCCCCCCCCCCCCC"));
    store.upsertSecret(credential("s3", "vpn"));
    // Replacing after an append must still hit the old place: s1 stays in front of s2 and s3.
    store.upsertSecret(credential("s1", "bank renamed"));

    const auto vault = saved();
    EXPECT_EQ(ids(vault.totps), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(vault.totps[0].issuer, "Alpha renamed");
    EXPECT_EQ(ids(vault.secrets), (std::vector<std::string>{"s1", "s2", "s3"}));
    EXPECT_EQ(vault.secrets[0].name, "bank renamed");
}

TEST_F(AppStoreItemsTest, pinningFlipsAndStampsAndAnUnknownIdChangesNothing) {
    auto& store = start();
    // The generation counts requested saves, not finished ones: it rises by one per change before
    // any delay has passed.
    const auto generation = store.persistence().saveGeneration();
    store.toggleTotpFavorite("b");
    harness.advance(5s);
    // The second flip takes the pin away again but must still renew the stamp.
    store.toggleTotpFavorite("b");
    store.toggleSecretFavorite("s2");
    EXPECT_EQ(store.persistence().saveGeneration(), generation + 3);

    const auto vault = saved();
    EXPECT_FALSE(vault.totps[1].favorite);
    // The stamp is from the second flip, 5 s after the first; saved() has since moved the clock on
    // by saveDebounce, which is taken off here.
    EXPECT_EQ(vault.totps[1].updatedAt, harness.time->now() - AppStore::saveDebounce);
    EXPECT_TRUE(vault.secrets[1].favorite);
    // The pinned s2 comes before s1, though the vault itself keeps its order.
    EXPECT_EQ(ids(store.sortedSecrets()), (std::vector<std::string>{"s2", "s1"}));

    const auto before = store.vault();
    store.toggleTotpFavorite("nope");
    store.toggleSecretFavorite("nope");
    // For a known id this call would show a toast, so the missing toast below proves that it
    // stopped early.
    store.setAiPolicy("nope", AiAccessPolicy::allow);
    EXPECT_EQ(store.vault(), before);
    EXPECT_EQ(store.persistence().saveGeneration(), generation + 3);
    EXPECT_FALSE(store.toastMessage());
}

TEST_F(AppStoreItemsTest, deleteLeavesADeletionRecordEvenForAnUnknownIdAndClampsTheSelection) {
    auto& store = start();
    store.upsertTotp(totp("b", "Beta again", "DDDDDDDDDDDDDDDD")); // replaces b
    // Gives the vault two entries with the id "b", making the list a, b, b. Appending an element
    // of the same vector is allowed, even if the vector has to grow.
    store.editVault([](VaultData& vault) { vault.totps.push_back(vault.totps[1]); });
    // Index 2 is the last of the three. Deleting "b" removes both copies, which leaves only index
    // 0 to select.
    store.setSelectedIndex(2);

    store.deleteTotp("b");
    EXPECT_EQ(ids(store.vault().totps), std::vector<std::string>{"a"});
    EXPECT_EQ(store.selectedIndex(), 0);
    store.deleteTotp("never-was");
    store.setSelectedTab(MainTab::secrets);
    // The same clamp on the other tab: s2 at index 1 goes, so the selection falls back to 0.
    store.setSelectedIndex(1);
    store.deleteSecret("s2");
    EXPECT_EQ(store.selectedIndex(), 0);

    const auto vault = saved();
    // The clock stood still during the deletions, so all three records carry the same time.
    const Date deletedAt = harness.time->now() - AppStore::saveDebounce;
    EXPECT_EQ(ids(vault.secrets), std::vector<std::string>{"s1"});
    EXPECT_EQ(vault.deletedIds,
              (std::map<std::string, Date>{
                  {"b", deletedAt}, {"never-was", deletedAt}, {"s2", deletedAt}}));
}

TEST_F(AppStoreItemsTest, addingItemsSkipsSecretsAlreadyKnown) {
    auto& store = start();
    // Starts on the other tab to show that the store switches to the TOTP tab only when an item
    // was really added.
    store.setSelectedTab(MainTab::secrets);
    const auto generation = store.persistence().saveGeneration();
    EXPECT_EQ(store.addTotpItems({totp("x", "Dup", "AAAAAAAAAAAAAAAA")}), 0);
    EXPECT_EQ(store.persistence().saveGeneration(), generation) << "nothing new, nothing saved";
    EXPECT_EQ(store.selectedTab(), MainTab::secrets);

    // New secret twice in one batch, then one the vault holds.
    EXPECT_EQ(store.addTotpItems({totp("n1", "New", "NNNNNNNNNNNNNNNN"),
                                  totp("n2", "New again", "NNNNNNNNNNNNNNNN"),
                                  totp("y", "Beta copy", "BBBBBBBBBBBBBBBB")}),
              1);
    // Of the two new items with one secret the first is kept; "y" is dropped because "b" already
    // has its secret.
    EXPECT_EQ(ids(saved().totps), (std::vector<std::string>{"a", "b", "n1"}));
    EXPECT_EQ(store.selectedTab(), MainTab::totp);
}

TEST_F(AppStoreItemsTest, settingThePolicyStampsSavesAndSaysSoInTheLanguageOfTheVault) {
    auto& store = start(AppLanguage::zh);
    // Taken before saved() moves the clock, so the stamp can be compared without a correction.
    const auto stamped = harness.time->now();
    store.setAiPolicy("s1", AiAccessPolicy::allow);
    const auto vault = saved();
    EXPECT_EQ(store.toastMessage(), "已设为 允许自动注入");
    EXPECT_EQ(vault.secrets[0].aiPolicy, AiAccessPolicy::allow);
    EXPECT_EQ(vault.secrets[0].updatedAt, stamped);
}

TEST_F(AppStoreItemsTest, aScanOutcomeBecomesAnImportOrAToast) {
    struct Case {
        const char* name;
        QrScanOutcome outcome;
        std::optional<std::string> toast;
        std::vector<std::string> totpIds;
        int helperShown;
    };
    const L10n en(AppLanguage::en);
    // An empty list is treated like a duplicate, since nothing was added in either case. A failure
    // text is shown as it comes, here in Chinese in an English vault. Cancelling stays silent, and
    // a missing permission opens the helper instead of a toast.
    const Case cases[] = {
        {"twoNewItems",
         QrScanOutcome::withItems(
             {totp("n1", "One", "NNNNNNNNNNNNNNNN"), totp("n2", "Two", "MMMMMMMMMMMMMMMM")}),
         en.importedTwoFAItems(2),
         {"a", "b", "n1", "n2"},
         0},
        {"alreadyStored",
         QrScanOutcome::withItems({totp("n", "Alpha", "AAAAAAAAAAAAAAAA")}),
         "2FA item already exists",
         {"a", "b"},
         0},
        {"emptyList", QrScanOutcome::withItems({}), "2FA item already exists", {"a", "b"}, 0},
        {"failed",
         QrScanOutcome::failure("无法读取剪贴板图片"),
         "无法读取剪贴板图片",
         {"a", "b"},
         0},
        {"cancelled", QrScanOutcome::cancellation(), std::nullopt, {"a", "b"}, 0},
        {"noQRFound", QrScanOutcome::nothingFound(), "No QR code found", {"a", "b"}, 0},
        {"permissionRequired", QrScanOutcome::missingPermission(), std::nullopt, {"a", "b"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A harness per case, because a toast or an imported item would otherwise carry over into
        // the next.
        StoreHarness local;
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.totps = {totp("a", "Alpha", "AAAAAAAAAAAAAAAA"),
                       totp("b", "Beta", "BBBBBBBBBBBBBBBB")};
        local.storage->writeAsOtherProcess(vault);
        auto& store = local.start();
        const auto generation = store.persistence().saveGeneration();

        store.handleQrScanOutcome(c.outcome);
        local.advance(AppStore::saveDebounce);
        EXPECT_EQ(store.toastMessage(), c.toast);
        EXPECT_EQ(ids(store.vault().totps), c.totpIds);
        // The vault starts with two items, so more than two ids means an import, and only then may
        // a save be requested.
        EXPECT_EQ(store.persistence().saveGeneration() > generation, c.totpIds.size() > 2);
        EXPECT_EQ(local.screenRecordingHelper->shown, c.helperShown);
        // Matters only where the helper was opened; it must then have been asked to reset the
        // permission.
        EXPECT_TRUE(local.screenRecordingHelper->lastResetPermission || c.helperShown == 0);
    }
}

TEST_F(AppStoreItemsTest, aScreenScanClosesThePanelFirstAndImportsWhatItFinds) {
    auto& store = start();
    std::vector<std::string> requests;
    store.onRequestSuppressAutoDismiss = [&](bool on) { requests.push_back(on ? "hold" : "free"); };
    store.onRequestDismissPanel = [&] { requests.push_back("dismiss"); };

    store.scanScreenQR();
    // The hold has to come first, so that it is already in force when the panel is told to go.
    EXPECT_EQ(requests, (std::vector<std::string>{"hold", "dismiss"}));
    harness.advance(159ms);
    EXPECT_EQ(harness.qrScanner->pendingScreenScans(), 0u) << "the panel is still leaving";
    // The capture starts 160 ms after the dismissal: none is pending at 159 ms, one at 160 ms.
    harness.advance(1ms);
    ASSERT_EQ(harness.qrScanner->pendingScreenScans(), 1u);
    EXPECT_EQ(requests.size(), 2u) << "held while the user selects a region";

    ASSERT_TRUE(harness.qrScanner->finishScreenScan(
        QrScanOutcome::withItems({totp("n", "New", "NNNNNNNNNNNNNNNN")})));
    // The hold ends with the outcome, not with the start of the capture.
    EXPECT_EQ(requests.back(), "free");
    harness.advance(AppStore::saveDebounce);
    EXPECT_EQ(store.toastMessage(), L10n(AppLanguage::en).importedTwoFAItems(1));
}

TEST_F(AppStoreItemsTest, withoutPermissionTheHelperOpensAndItsAnswersResumeTheScan) {
    auto& store = start();
    std::vector<bool> suppression;
    store.onRequestSuppressAutoDismiss = [&](bool on) { suppression.push_back(on); };
    harness.qrScanner->permission = false;

    store.scanScreenQR();
    // The missing permission shows up only after the panel's exit delay, so the clock has to move
    // before the helper opens.
    harness.advance(AppStore::panelExitDelay);
    EXPECT_EQ(harness.qrScanner->pendingScreenScans(), 0u) << "no capture without permission";
    EXPECT_EQ(harness.screenRecordingHelper->shown, 1);
    EXPECT_TRUE(harness.screenRecordingHelper->lastResetPermission);
    EXPECT_TRUE(harness.screenRecordingHelper->lastIsEnglish);
    // No capture is under way, so the hold is already given back while the helper is up.
    EXPECT_EQ(suppression, (std::vector<bool>{true, false}));

    // The user picks the clipboard in the helper instead.
    harness.qrScanner->clipboardOutcome =
        QrScanOutcome::withItems({totp("c", "Clip", "CCCCCCCCCCCCCCCC")});
    // Calls the callback directly, as the helper would on the user's choice. It imports at once,
    // without the exit delay.
    harness.screenRecordingHelper->onScanClipboard();
    EXPECT_EQ(harness.qrScanner->clipboardScans, 1);
    EXPECT_EQ(store.vault().totps.back().id, "c");

    // The permission is granted while the helper is up: the scan starts again.
    harness.qrScanner->permission = true;
    harness.screenRecordingHelper->onPermissionGranted();
    // The resumed scan goes through the same delay as the first one.
    harness.advance(AppStore::panelExitDelay);
    EXPECT_EQ(harness.qrScanner->pendingScreenScans(), 1u);

    // Callbacks that outlive the store do nothing.
    auto granted = harness.screenRecordingHelper->onPermissionGranted;
    harness.stop();
    granted();
}

TEST_F(AppStoreItemsTest, aClipboardScanImportsAtOnce) {
    auto& store = start();
    harness.qrScanner->clipboardOutcome = QrScanOutcome::nothingFound();
    store.scanClipboardQR();
    EXPECT_EQ(harness.qrScanner->clipboardScans, 1);
    // No clock was moved: unlike a screen scan, this one has no panel to wait for.
    EXPECT_EQ(store.toastMessage(), "No QR code found");
}

} // namespace
} // namespace tovrin
