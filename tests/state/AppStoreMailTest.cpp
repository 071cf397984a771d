#include "core/base/CoreError.hpp"
#include "core/vault/VaultRepository.hpp"
#include "state/AppStore.hpp"
#include "support/app/MailRecords.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

using testing::ids;
using testing::mailRecord;
using testing::mailVault;
using testing::reportOf;
using testing::syncFinding;

class AppStoreMailTest : public ::testing::Test {
protected:
    StoreHarness harness;
    const Date start = harness.time->now();

    AppStore& startWith(const std::function<void(VaultData&)>& more = {}) {
        harness.storage->writeAsOtherProcess(mailVault(more));
        return harness.start();
    }

    void finishSync(AppStore& store) {
        ASSERT_TRUE(harness.waitUntil([&] { return !store.isSyncingMail(); }));
        harness.settle();
    }
};

TEST_F(AppStoreMailTest, BackgroundPollSyncsSilentlyOnceTheIntervalHasPassed) {
    auto& store = startWith();
    harness.mailSync->gate().close();

    harness.advance(29s);
    EXPECT_EQ(harness.mailSync->syncCount(), 0);
    // The first pass after start-up syncs at once: no sync has run yet.
    harness.advance(1s);
    ASSERT_TRUE(harness.mailSync->gate().waitForArrival());
    EXPECT_TRUE(store.isSyncingMail());
    EXPECT_EQ(store.lastMailPollAt(), start + 30s);
    const auto call = harness.mailSync->lastSyncCall();
    EXPECT_EQ(call.maxPerAccount, 10);
    EXPECT_TRUE(call.allowAI);
    EXPECT_FALSE(call.forceAI);
    EXPECT_EQ(call.maxAgeSeconds, 600);

    // Neither the next pass nor the user starts a second sync meanwhile.
    harness.advance(30s);
    store.syncMail(true, false);
    EXPECT_EQ(harness.mailSync->syncCount(), 1);
    EXPECT_EQ(store.toastMessage(), std::nullopt);

    harness.mailSync->gate().open();
    finishSync(store);
    // Silent and nothing new: no toast.
    EXPECT_EQ(store.toastMessage(), std::nullopt);
    // Two minutes after the start of the last sync, not after its end.
    harness.advance(89s);
    EXPECT_EQ(harness.mailSync->syncCount(), 1);
    harness.advance(1s);
    EXPECT_TRUE(harness.waitUntil([&] { return harness.mailSync->syncCount() == 2; }));
    finishSync(store);

    // A sync the user started resets the interval too.
    harness.advance(10s);
    store.syncMail(true, false);
    finishSync(store);
    EXPECT_TRUE(harness.mailSync->lastSyncCall().forceAI);
    harness.advance(110s);
    EXPECT_EQ(harness.mailSync->syncCount(), 3);
    harness.advance(30s);
    EXPECT_TRUE(harness.waitUntil([&] { return harness.mailSync->syncCount() == 4; }));
}

TEST_F(AppStoreMailTest, BackgroundPollLeavesMailAloneWhenPollingIsOffOrNoAccountIsOn) {
    const std::function<void(VaultData&)> cases[] = {
        [](VaultData& vault) { vault.settings.mailPollIntervalMinutes = 0; },
        [](VaultData& vault) { vault.imapAccounts[0].enabled = false; },
    };
    for (const auto& setUp : cases) {
        StoreHarness local;
        local.storage->writeAsOtherProcess(mailVault([&](VaultData& vault) {
            setUp(vault);
            // Expired by the time of the first pass, which still prunes it.
            vault.emails = {mailRecord("work:1", local.time->now() - 590s, "111111")};
        }));
        auto& store = local.start();
        local.advance(30s);
        local.advance(300s);
        EXPECT_EQ(local.mailSync->syncCount(), 0);
        EXPECT_TRUE(store.vault().emails.empty());
    }
}

TEST_F(AppStoreMailTest, SilentSyncAnnouncesANewCodeWithoutAToast) {
    auto& store = startWith();
    std::vector<std::optional<std::string>> flashes;
    store.onMenuBarFlashChanged = [&](const auto& text) { flashes.push_back(text); };
    const EmailOtpRecord record = mailRecord("work:9", start, "482913");
    harness.mailSync->setSyncScript(
        syncFinding(reportOf(1, {record}, {{"Other", "down"}}), {record}));

    harness.advance(30s);
    finishSync(store);
    EXPECT_EQ(ids(store.vault().emails), std::vector<std::string>{"work:9"});
    EXPECT_EQ(store.menuBarFlashText(), "482913");
    EXPECT_EQ(store.toastMessage(), std::nullopt);
    EXPECT_FALSE(harness.clipboard->text().has_value());
    const auto posted = harness.notifier->posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].title, "github.com Code: 482913");
    EXPECT_EQ(posted[0].body, "Sign in to GitHub");

    harness.advance(24'999ms);
    EXPECT_EQ(store.menuBarFlashText(), "482913");
    harness.advance(1ms);
    EXPECT_EQ(store.menuBarFlashText(), std::nullopt);
    EXPECT_EQ(flashes, (std::vector<std::optional<std::string>>{"482913", std::nullopt}));
}

TEST_F(AppStoreMailTest, PruneDropsExpiredRecordsAndSchedulesUsedOnes) {
    auto& store = startWith();
    // Another process (the command-line tool) marks records used and adds
    // an old one; the next poll reloads.
    VaultData changed = harness.storage->readAsOtherProcess();
    auto usedRecently = mailRecord("work:1", start, "111111");
    usedRecently.usedAt = start - 25s;
    auto usedLongAgo = mailRecord("work:2", start, "222222");
    usedLongAgo.usedAt = start - 40s;
    const auto old = mailRecord("work:3", start - 601s, "333333");
    const auto fresh = mailRecord("work:4", start - 599s, "444444");
    changed.emails = {usedRecently, usedLongAgo, old, fresh};
    harness.storage->writeAsOtherProcess(changed);
    store.reloadFromDisk();
    harness.settle();
    EXPECT_EQ(ids(store.vault().emails), (std::vector<std::string>{"work:1", "work:4"}));
    EXPECT_EQ(store.emailCleanupIds(), IdSet{"work:1"});
    harness.advance(100ms);
    EXPECT_EQ(ids(harness.storage->readAsOtherProcess().emails),
              (std::vector<std::string>{"work:1", "work:4"}));

    harness.advance(4'800ms);
    EXPECT_EQ(store.vault().emails.size(), 2u);
    harness.advance(100ms);
    EXPECT_EQ(ids(store.vault().emails), std::vector<std::string>{"work:4"});
    // Opening the panel prunes too.
    harness.advance(1s);
    store.setPanelVisible(true);
    EXPECT_TRUE(store.vault().emails.empty());
}

TEST_F(AppStoreMailTest, MailRecordChangesNeverStartAWebDavSync) {
    auto& store = startWith([this](VaultData& vault) {
        vault.syncConfig.enabled = true;
        vault.syncConfig.url = "https://dav.example/vault.bin";
        vault.syncConfig.passphrase = "correct horse";
        vault.emails = {mailRecord("work:1", start, "1"), mailRecord("work:2", start, "2")};
    });
    store.markEmailUsed("work:1");
    store.deleteEmail("work:2");
    EXPECT_FALSE(store.isWebDavAutoSyncWaiting());
    store.clearMailCache();
    harness.advance(31s);
    EXPECT_TRUE(harness.storage->readAsOtherProcess().emails.empty());
    EXPECT_EQ(harness.webDavSync->syncCount(), 0);
}

} // namespace
} // namespace tovrin
