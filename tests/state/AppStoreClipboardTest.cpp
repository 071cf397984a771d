#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

// A store on an English vault with the given clear delay.
class AppStoreClipboardTest : public ::testing::Test {
protected:
    AppStore& start(std::int64_t clearSeconds = 30) {
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.settings.clipboardClearSeconds = clearSeconds;
        harness.storage->writeAsOtherProcess(vault);
        return harness.start();
    }

    StoreHarness harness;
    testing::InProcessClipboard& clipboard = *harness.clipboard;
    const L10n en{AppLanguage::en};
};

TEST_F(AppStoreClipboardTest, anAutoClearCopyIsMarkedCountsDownAndClearsAtZero) {
    auto& store = start(30);
    store.copyToClipboard("492817", "totp-1", "GitHub", true);

    EXPECT_EQ(clipboard.text(), "492817");
    EXPECT_EQ(clipboard.dataOf(concealedClipboardType), "");
    EXPECT_EQ(clipboard.dataOf(transientClipboardType), "");
    EXPECT_EQ(clipboard.dataOf(passwordManagerHintType), "secret");
    EXPECT_EQ(store.clipboard().remaining(), 30);
    EXPECT_EQ(store.clipboard().status(), en.clearsIn(30));
    EXPECT_FALSE(store.toastMessage()) << "a countdown replaces the toast";

    harness.advance(1s);
    EXPECT_EQ(store.clipboard().remaining(), 29);
    // The language of the moment names each tick.
    store.editVault([](VaultData& vault) { vault.settings.language = AppLanguage::zh; });
    harness.advance(1s);
    EXPECT_EQ(store.clipboard().status(), L10n(AppLanguage::zh).clearsIn(28));

    harness.advance(27s);
    EXPECT_EQ(clipboard.text(), "492817");
    EXPECT_EQ(store.clipboard().remaining(), 1);
    harness.advance(1s);
    EXPECT_TRUE(clipboard.isEmpty());
    EXPECT_EQ(store.clipboard().remaining(), 0);
    EXPECT_EQ(store.clipboard().status(), "");
    EXPECT_FALSE(store.isClipboardCountdownRunning());
    EXPECT_FALSE(store.lastCopiedChangeCount());
}

TEST_F(AppStoreClipboardTest, theCopiedStateLasts1point3sFromItsOwnCopy) {
    auto& store = start();
    store.copyToClipboard("a", "totp-A", std::nullopt, true);
    harness.advance(500ms);
    store.copyToClipboard("b", "totp-B", std::nullopt, true);
    EXPECT_EQ(store.copiedId(), "totp-B") << "A's state ends when B is set";

    harness.advance(1299ms);
    EXPECT_EQ(store.copiedId(), "totp-B");
    harness.advance(1ms);
    EXPECT_FALSE(store.copiedId());
}

// What the clipboard holds when the countdown ends, by what happened to it
// meanwhile.
struct AtZeroCase {
    const char* name;
    std::function<void(testing::InProcessClipboard&)> meanwhile;
    std::optional<std::string> expectedText; // none: cleared
};

class AppStoreClipboardAtZeroTest : public AppStoreClipboardTest,
                                    public ::testing::WithParamInterface<AtZeroCase> {};

TEST_P(AppStoreClipboardAtZeroTest, clearsOnlyWhatIsStillTheStoresCopy) {
    auto& store = start(30);
    store.copyToClipboard("492817", std::nullopt, std::nullopt, true);
    harness.advance(10s);
    GetParam().meanwhile(clipboard);
    harness.advance(20s);

    EXPECT_EQ(clipboard.text(), GetParam().expectedText);
    // The banner ends either way.
    EXPECT_EQ(store.clipboard().remaining(), 0);
    EXPECT_EQ(store.clipboard().status(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppStoreClipboardAtZeroTest,
    ::testing::Values(
        AtZeroCase{"unchanged", [](auto&) {}, std::nullopt},
        AtZeroCase{"anotherProgramCopied",
                   [](auto& clipboard) { clipboard.copyFromOtherProgram("meeting notes"); },
                   "meeting notes"},
        // A manager re-offering our text moves the count, not the content.
        AtZeroCase{"aManagerTookItOver", [](auto& clipboard) { clipboard.takeOverByManager(); },
                   std::nullopt},
        AtZeroCase{"anotherProgramCopiedTheSameText",
                   [](auto& clipboard) { clipboard.copyFromOtherProgram("492817"); },
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppStoreClipboardTest, aSecondCopyRestartsTheCountdownAndIsTheOneCleared) {
    auto& store = start(30);
    store.copyToClipboard("first", std::nullopt, std::nullopt, true);
    harness.advance(10s);
    store.copyToClipboard("second", std::nullopt, std::nullopt, true);
    EXPECT_EQ(store.clipboard().remaining(), 30);

    harness.advance(29s);
    EXPECT_EQ(clipboard.text(), "second");
    harness.advance(1s);
    EXPECT_TRUE(clipboard.isEmpty());
}

TEST_F(AppStoreClipboardTest, copiesWithoutACountdown) {
    struct Case {
        const char* name;
        std::int64_t clearSeconds;
        bool autoClear;
        std::optional<std::string> label;
        bool marked;
        std::optional<std::string> toast;
    };
    const Case cases[] = {
        {"autoClearWithDelayZero", 0, true, "GitHub", true, "Copied GitHub"},
        {"plainWithLabel", 30, false, "alice", false, "Copied alice"},
        {"plainWithoutLabel", 30, false, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness local;
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.settings.clipboardClearSeconds = c.clearSeconds;
        local.storage->writeAsOtherProcess(vault);
        auto& store = local.start();

        store.copyToClipboard("value", std::nullopt, c.label, c.autoClear);
        EXPECT_EQ(local.clipboard->text(), "value");
        EXPECT_EQ(local.clipboard->dataOf(concealedClipboardType).has_value(), c.marked);
        EXPECT_EQ(local.clipboard->dataOf(passwordManagerHintType).has_value(), c.marked);
        EXPECT_EQ(store.toastMessage(), c.toast);
        EXPECT_FALSE(store.isClipboardCountdownRunning());
        local.advance(60s);
        EXPECT_EQ(local.clipboard->text(), "value") << "nothing clears it";
    }
}

TEST_F(AppStoreClipboardTest, aPlainCopyDuringACountdownLeavesItRunning) {
    auto& store = start(30);
    store.copyToClipboard("492817", std::nullopt, std::nullopt, true);
    harness.advance(5s);
    store.copyToClipboard("tovrin://totp/GitHub", std::nullopt, std::nullopt, false);
    harness.advance(1s);
    EXPECT_EQ(store.clipboard().remaining(), 24);
    // The plain copy is now the store's last write, so it is the one cleared.
    harness.advance(24s);
    EXPECT_TRUE(clipboard.isEmpty());
}

TEST_F(AppStoreClipboardTest, anAiCommandIsCopiedPlainAndClearedByARunningCountdown) {
    auto& store = start(30);
    TotpItem item("t1", "GitHub", "", "JBSWY3DPEHPK3PXP", 6, 30, TotpAlgorithm::sha1, false, {}, {},
                  {});
    store.copyToClipboard("492817", std::nullopt, std::nullopt, true);
    harness.advance(10s);

    store.copyTotpAiCommand(item);
    EXPECT_EQ(clipboard.text(), item.cliCommand());
    EXPECT_FALSE(clipboard.dataOf(concealedClipboardType));
    EXPECT_EQ(store.copiedId(), "totp-cmd-t1");
    EXPECT_EQ(store.toastMessage(), std::string(en.copiedAICommand()));
    EXPECT_EQ(store.clipboard().remaining(), 20) << "the countdown goes on";

    harness.advance(20s);
    EXPECT_TRUE(clipboard.isEmpty());
}

TEST_F(AppStoreClipboardTest, aCredentialsAiCommandWarnsWhenAiIsDenied) {
    auto& store = start();
    for (const auto& [policy, toast] : {std::pair{AiAccessPolicy::deny, en.copiedAIDenied()},
                                        std::pair{AiAccessPolicy::prompt, en.copiedAICommand()},
                                        std::pair{AiAccessPolicy::allow, en.copiedAICommand()}}) {
        SecretItem item("s1", CredentialKind::login, "bank", "bank.example", "alice", "pw", "",
                        policy, "", {}, false, {}, {});
        store.copySecretAiCommand(item);
        EXPECT_EQ(clipboard.text(), item.cliCommand());
        EXPECT_EQ(store.copiedId(), "sec-cmd-s1");
        EXPECT_EQ(store.toastMessage(), std::string(toast));
    }
    EXPECT_FALSE(store.isClipboardCountdownRunning());
}

TEST_F(AppStoreClipboardTest, clearNowClearsAnythingWhenTheStoreWroteNothingSince) {
    auto& store = start();
    store.copyToClipboard("492817", std::nullopt, std::nullopt, true);
    store.clearClipboardNow();
    EXPECT_TRUE(clipboard.isEmpty());

    clipboard.copyFromOtherProgram("someone else's");
    store.clearClipboardNow();
    EXPECT_TRUE(clipboard.isEmpty());
}

TEST_F(AppStoreClipboardTest, quittingClearsAPendingCopyThatIsStillOurs) {
    auto& store = start(30);
    store.copyToClipboard("492817", std::nullopt, std::nullopt, true);
    harness.advance(3s);
    clipboard.takeOverByManager();
    store.quit();
    EXPECT_TRUE(clipboard.isEmpty());
    EXPECT_EQ(store.clipboard().remaining(), 0);
}

TEST_F(AppStoreClipboardTest, quittingLeavesAnotherProgramsCopyAndCopiesWithoutCountdown) {
    {
        auto& store = start(30);
        store.copyToClipboard("492817", std::nullopt, std::nullopt, true);
        clipboard.copyFromOtherProgram("meeting notes");
        store.quit();
        EXPECT_EQ(clipboard.text(), "meeting notes");
    }
    StoreHarness local;
    auto& store = local.start();
    store.copyToClipboard("alice", std::nullopt, std::nullopt, false);
    store.quit();
    EXPECT_EQ(local.clipboard->text(), "alice");
}

} // namespace
} // namespace tovrin
