// The store's mail road against the real Dovecot fixture and the local
// stand-in of the chat endpoint: the core's mail sync runs for real, only
// time is faked (starting now, so the mail's dates are current).
#include "mailsync/MailSyncFixture.hpp"
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"
#include "support/app/VaultFileReads.hpp"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace tovrin::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* extractionReply =
    R"({"is_verification":true,"has_otp":true,"issuer":"Example","otp_code":"777888","summary":"Your sign-in code"})";

class AppStoreMailServerTest : public MailSyncTest {
protected:
    AppStoreMailServerTest() { harness.time = std::make_shared<FakeTime>(systemNow()); }

    AppStore& startWith(ImapAccount account, std::optional<AIConfig> ai = std::nullopt,
                        const std::function<void(VaultData&)>& adjust = {}) {
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        if (adjust) {
            adjust(vault);
        }
        vault.imapAccounts = {std::move(account)};
        vault.aiConfig = ai.value_or(vault.aiConfig);
        vault.aiConfig.enabled = ai.has_value();
        harness.storage->writeAsOtherProcess(vault);
        AppStoreServices services = harness.services();
        services.mailSync = std::make_shared<CoreMailSyncRunner>();
        store_ = std::make_unique<AppStore>(std::move(services));
        return *store_;
    }

    bool syncDone(AppStore& store) {
        return QTest::qWaitFor(
            [&] {
                store.drainIoQueue();
                return !store.isSyncingMail();
            },
            20'000);
    }

    void advance(std::chrono::milliseconds duration) {
        harness.time->advance(duration);
        QCoreApplication::processEvents();
    }

    StoreHarness harness;
    std::unique_ptr<AppStore> store_;
};

TEST_F(AppStoreMailServerTest, UserSyncStoresTheRecordAndAnnouncesTheAICode) {
    ExtractionStandIn ai(extractionReply);
    auto& store = startWith(dovecotAccount(21, "Work"), ai.config());
    deliver(21, mailMessage("Example <no-reply@example.com>", "Your sign-in code",
                            "Your verification code is 482913", systemNow() - 20s));

    store.syncMail(true, false);
    ASSERT_TRUE(syncDone(store));
    ASSERT_EQ(store.vault().emails.size(), 1u);
    const EmailOtpRecord& record = store.vault().emails[0];
    EXPECT_EQ(record.id, "account-21:1");
    EXPECT_EQ(record.regexOtpCode, "482913");
    // A sync the user asked for sends the newest record to the AI, whose
    // code wins.
    EXPECT_GE(ai.requestCount(), 1u);
    EXPECT_EQ(record.bestOtpCode(), "777888");
    EXPECT_EQ(store.vault().imapAccounts[0].lastUid, 1u);
    EXPECT_EQ(store.menuBarFlashText(), "777888");
    const auto posted = harness.notifier->posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].title, "Example Code: 777888");
    EXPECT_EQ(posted[0].body, "Your sign-in code");
    EXPECT_EQ(store.toastMessage(), std::nullopt);
}

TEST_F(AppStoreMailServerTest, BackgroundPollPicksUpANewMessage) {
    auto& store = startWith(dovecotAccount(22, "Home"));
    advance(30s);
    ASSERT_TRUE(syncDone(store));
    EXPECT_TRUE(store.vault().emails.empty());
    EXPECT_TRUE(store.vault().imapAccounts[0].lastSyncAt.has_value());

    deliver(22, mailMessage("Bank <otp@bank.example>", "Your login code",
                            "Your one-time code is 551177", systemNow()));
    // The default interval is two minutes from the start of the last sync.
    advance(90s);
    ASSERT_TRUE(syncDone(store));
    EXPECT_TRUE(store.vault().emails.empty());
    advance(30s);
    ASSERT_TRUE(syncDone(store));
    ASSERT_EQ(store.vault().emails.size(), 1u);
    EXPECT_EQ(store.vault().emails[0].bestOtpCode(), "551177");
    EXPECT_EQ(store.menuBarFlashText(), "551177");
    // The poll is silent: the code shows, no toast does.
    EXPECT_EQ(store.toastMessage(), std::nullopt);
}

TEST_F(AppStoreMailServerTest, APollReadsTheVaultOnceAndKeepsAnotherProcesssChange) {
    auto& store = startWith(dovecotAccount(24, "Once"));
    deliver(24, mailMessage("Shop <otp@shop.example>", "Your login code",
                            "Your one-time code is 314159", systemNow()));
    VaultFileReads reads(harness.storage->directory());
    // The file holds what the store knows: the sync reads it once, in the
    // write that merges its records, and the store takes what was written.
    advance(30s);
    ASSERT_TRUE(syncDone(store));
    ASSERT_EQ(store.vault().emails.size(), 1u);
    EXPECT_EQ(store.vault().emails[0].bestOtpCode(), "314159");
    EXPECT_EQ(reads.count(), 1);
    EXPECT_EQ(harness.storage->readAsOtherProcess().emails, store.vault().emails);

    // Another program changes the file just before the poll that syncs next
    // (the interval is two minutes): its change stays beside the sync's
    // records, in memory and on disk.
    advance(119s);
    VaultData changed = harness.storage->readAsOtherProcess();
    TotpItem item;
    item.id = "other-1";
    item.issuer = "Other";
    item.secret = "JBSWY3DPEHPK3PXP";
    changed.totps.push_back(item);
    harness.storage->writeAsOtherProcess(changed);
    deliver(24, mailMessage("Shop <otp@shop.example>", "Your login code",
                            "Your one-time code is 271828", systemNow()));
    advance(1s);
    ASSERT_TRUE(syncDone(store));
    ASSERT_EQ(store.vault().emails.size(), 2u);
    ASSERT_EQ(store.vault().totps.size(), 1u);
    EXPECT_EQ(store.vault().totps[0].issuer, "Other");
    const VaultData onDisk = harness.storage->readAsOtherProcess();
    EXPECT_EQ(onDisk.totps.size(), 1u);
    EXPECT_EQ(onDisk.emails, store.vault().emails);
}

TEST_F(AppStoreMailServerTest, ACodeArrivingWhileLockedWaitsForTheUnlock) {
    auto& store = startWith(dovecotAccount(23, "Locked"), std::nullopt, [](VaultData& vault) {
        vault.settings.requireTouchID = true;
        vault.settings.autoCopyNewEmailOtp = true;
        vault.settings.showNewOtpInMenuBar = true;
        vault.settings.notifyOnNewEmailOtp = true;
    });
    ASSERT_TRUE(store.isLocked());
    deliver(23, mailMessage("GitHub <noreply@github.com>", "Your GitHub code",
                            "Your verification code is 639204", systemNow()));
    store.syncMail(false, false);
    ASSERT_TRUE(syncDone(store));
    ASSERT_EQ(store.vault().emails.size(), 1u);

    EXPECT_FALSE(harness.clipboard->text().has_value());
    EXPECT_EQ(store.menuBarFlashText(), std::nullopt);
    const auto posted = harness.notifier->posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].title, "New verification code from github.com");
    EXPECT_EQ(posted[0].title.find("639204"), std::string::npos);
    EXPECT_EQ(posted[0].body, "");

    store.revealGate().unlock();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            store.drainIoQueue();
            return !store.isLocked();
        },
        20'000));
    EXPECT_EQ(store.vault().emails[0].bestOtpCode(), "639204");
}

TEST_F(AppStoreMailServerTest, AWrongPasswordShowsTheAccountsError) {
    ImapAccount account = dovecotAccount(23, "Broken box");
    account.password = "not-the-password";
    auto& store = startWith(account);
    deliver(23, mailMessage("A <a@a.example>", "Login code", "Your code is 909090", systemNow()));

    store.syncMail(true, false);
    ASSERT_TRUE(syncDone(store));
    const auto toast = store.toastMessage().value_or("");
    EXPECT_EQ(toast.rfind("Sync failed: ", 0), 0u) << toast;
    EXPECT_GT(toast.size(), std::string("Sync failed: ").size());
    EXPECT_EQ(toast.find("not-the-password"), std::string::npos);
    EXPECT_TRUE(store.vault().emails.empty());
    // The account keeps the core's words; the English toast shows them in English.
    ASSERT_TRUE(store.vault().imapAccounts[0].lastError);
    EXPECT_EQ(store.l10n().coreError(*store.vault().imapAccounts[0].lastError), toast.substr(13));
}

} // namespace
} // namespace tovrin::testing
