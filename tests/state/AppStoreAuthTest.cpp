#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Outcome = DeviceOwnerVerdict::Outcome;
using testing::ScriptedDeviceOwnerAuthenticator;
using testing::StoreHarness;

// A locked English store whose device owner answers `outcome`, with the
// panel's suppression requests recorded.
class AppStoreAuthTest : public ::testing::Test {
protected:
    AppStore& start(Outcome outcome = Outcome::approved) {
        harness.authenticator = std::make_shared<ScriptedDeviceOwnerAuthenticator>(
            DeviceOwnerAvailability{true, std::nullopt}, DeviceOwnerVerdict{outcome, "why"});
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.settings.requireTouchID = true;
        harness.storage->writeAsOtherProcess(vault);
        auto& store = harness.start();
        store.onRequestSuppressAutoDismiss = [this](bool on) { suppression.push_back(on); };
        return store;
    }

    // Asks for a reveal and waits for its answer.
    bool reveal(AppStore& store) {
        std::optional<bool> answer;
        store.authenticateForReveal("Show password", [&](bool allowed) { answer = allowed; });
        EXPECT_TRUE(harness.waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(false);
    }

    std::size_t prompts() const { return harness.authenticator->promptedReasons().size(); }

    StoreHarness harness;
    std::vector<bool> suppression;
};

TEST_F(AppStoreAuthTest, unlockAsksTheOwnerAndKeepsThePanelOpenMeanwhile) {
    struct Case {
        Outcome outcome;
        bool unlocked;
    };
    for (const auto& c : {Case{Outcome::approved, true}, Case{Outcome::refused, false},
                          Case{Outcome::failed, false}, Case{Outcome::unavailable, false}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        harness.stop();
        suppression.clear();
        auto& store = start(c.outcome);
        ASSERT_TRUE(store.isLocked());

        store.unlock();
        EXPECT_EQ(suppression, std::vector<bool>{true}) << "while the prompt is up";
        ASSERT_TRUE(harness.waitUntil([&] { return suppression.size() == 2; }));
        EXPECT_EQ(suppression, (std::vector<bool>{true, false}));
        EXPECT_EQ(harness.authenticator->promptedReasons(),
                  std::vector<std::string>{"Unlock Tovrin"});
        EXPECT_EQ(store.isLocked(), !c.unlocked);
        EXPECT_EQ(store.toastMessage(),
                  c.unlocked ? std::nullopt : std::optional<std::string>("Authentication failed"));
        EXPECT_FALSE(store.isRevealGraceOpen()) << "an unlock opens no grace";
    }
}

TEST_F(AppStoreAuthTest, unlockAgainWhileThePromptIsUpAsksOnce) {
    auto& store = start();
    store.unlock();
    store.unlock();
    ASSERT_TRUE(harness.waitUntil([&] { return !store.isLocked(); }));
    harness.settle();
    EXPECT_EQ(prompts(), 1u);
}

TEST_F(AppStoreAuthTest, aRevealOpensA60sGraceThatALockEnds) {
    auto& store = start();
    store.unlock();
    ASSERT_TRUE(harness.waitUntil([&] { return !store.isLocked(); }));

    EXPECT_TRUE(reveal(store));
    EXPECT_EQ(prompts(), 2u) << "the unlock did not open the grace";
    harness.advance(30s);
    EXPECT_TRUE(reveal(store));
    harness.advance(29'999ms);
    EXPECT_TRUE(reveal(store));
    EXPECT_EQ(prompts(), 2u) << "uses within the grace do not prompt nor extend it";
    harness.advance(1ms);
    EXPECT_TRUE(reveal(store));
    EXPECT_EQ(prompts(), 3u);

    store.lock();
    EXPECT_TRUE(store.isLocked());
    EXPECT_TRUE(reveal(store));
    EXPECT_EQ(prompts(), 4u) << "the lock ended the grace";
}

TEST_F(AppStoreAuthTest, aRefusedRevealIsFalseAndRestoresThePanelsDismissal) {
    auto& store = start(Outcome::refused);
    EXPECT_FALSE(reveal(store));
    EXPECT_EQ(suppression, (std::vector<bool>{true, false}));
    EXPECT_EQ(harness.authenticator->promptedReasons(), std::vector<std::string>{"Show password"});
    EXPECT_FALSE(store.isRevealGraceOpen());
    EXPECT_FALSE(store.toastMessage()) << "the caller decides what to show";
}

TEST_F(AppStoreAuthTest, aRevealApprovedAfterALockOpensNoGrace) {
    auto& store = start();
    std::optional<bool> answer;
    store.authenticateForReveal("Show password", [&](bool allowed) { answer = allowed; });
    store.lock(); // before the answer comes back
    ASSERT_TRUE(harness.waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(store.isRevealGraceOpen());
}

TEST_F(AppStoreAuthTest, twoRevealPromptsKeepThePanelOpenUntilBothAreAnswered) {
    auto& store = start();
    int answers = 0;
    store.authenticateForReveal("a", [&](bool) { ++answers; });
    store.authenticateForReveal("b", [&](bool) { ++answers; });
    ASSERT_TRUE(harness.waitUntil([&] { return answers == 2; }));
    EXPECT_EQ(prompts(), 2u);
    EXPECT_EQ(suppression, (std::vector<bool>{true, true, false}));
}

} // namespace
} // namespace tovrin
