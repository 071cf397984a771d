/*
 * Drives MailDesk through syncing, announcing, expiring, deleting and re-extracting mail records,
 * with scripted services and a fake clock. A test writes a vault to the fake storage, lets the
 * bench load it and build the desk, then calls the desk and reads back toasts, flags, posted
 * notifications and the stored vault. The desk reaches its surroundings through Host callbacks,
 * which read and write the bench's fields. Background work is held or released with the runner's
 * gate, and delays pass when a test advances the clock.
 */
#include "state/MailDesk.hpp"

#include "core/base/CoreError.hpp"
#include "core/vault/VaultRepository.hpp"
#include "platform/testing/RecordingUserNotifier.hpp"
#include "platform/testing/ScriptedUrlOpener.hpp"
#include "support/app/MailRecords.hpp"
#include "support/app/PersistenceHarness.hpp"
#include "support/app/ScriptedSyncRunners.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::PersistenceHarness;
using IdSet = MailDesk::IdSet;

using testing::ids;
using testing::mailRecord;
using testing::mailVault;
using testing::reportOf;
using testing::syncFinding;

// A MailDesk on persistence in a harness; what a store would lend it (the
// lock, the published flags, the clipboard) is kept here.
class MailBench {
public:
    // Must stay the first member: time and storage below are references into it, and the desk uses
    // it until destroyed.
    PersistenceHarness persistence;
    std::shared_ptr<testing::FakeTime>& time = persistence.time;
    std::shared_ptr<testing::ScriptedVaultStorage>& storage = persistence.storage;
    std::shared_ptr<testing::ScriptedMailSyncRunner> mailSync =
        std::make_shared<testing::ScriptedMailSyncRunner>();
    std::shared_ptr<testing::RecordingUserNotifier> notifier =
        std::make_shared<testing::RecordingUserNotifier>();
    std::shared_ptr<testing::ScriptedUrlOpener> urlOpener =
        std::make_shared<testing::ScriptedUrlOpener>();

    // Plain switches a test can flip at any moment. The desk sees the current value because it
    // asks through a callback instead of keeping a copy.
    bool locked = false;
    bool syncing = false;
    // Ids of records with a re-extraction under way. The desk reads this set and replaces it as a
    // whole through the host.
    IdSet extracting;
    // The code currently flashed, or nullopt when there is none.
    std::optional<std::string> flashText;
    // Stand in for the clipboard: the code last handed over and the id of the record it came from.
    // Both stay empty until the desk asks for a copy.
    std::optional<std::string> copiedCode;
    std::optional<std::string> copiedRecordId;

    // Loads the vault on disk, as a store starts, and makes the desk.
    MailDesk& start() {
        // Loading comes first, since the language copied on the next line is read from the loaded
        // vault.
        persistence.start();
        persistence.language = vault().settings.language;
        // The callbacks capture this bench by pointer, so it must not move or go away while the
        // desk lives.
        MailDesk::Host host{
            .vault = [this]() -> const VaultData& { return vault(); },
            .editVault = [this](const MailDesk::VaultEdit& edit) { edit(persistence.vault); },
            .save =
                [this](std::optional<std::string> savedMessage) {
                    // Stays empty when no message was given, and the save then reports nothing.
                    VaultPersistence::SaveOutcome done;
                    if (savedMessage) {
                        // Takes its own copy of the message because it runs after this callback
                        // has returned. The toast waits for a save without error, so success is
                        // not announced early.
                        done = [this, message = *savedMessage](const auto& error) {
                            if (!error) {
                                toasts().push_back(message);
                            }
                        };
                    }
                    persistence.persistence().requestSave(std::move(done));
                },
            .refuseChange =
                [this] {
                    // Returning true tells the desk to drop the change. The reason has then
                    // already been shown as a toast, so the desk need not add one.
                    const auto refusal = persistence.persistence().changeRefusal();
                    if (refusal) {
                        toasts().push_back(*refusal);
                    }
                    return refusal.has_value();
                },
            .isVaultUnreadable =
                [this] { return persistence.persistence().vaultReadFailure().has_value(); },
            .clampSelection = [] {},
            .text = [this] { return L10n(vault().settings.language); },
            .showToast = [this](std::string message,
                                ToastKind) { toasts().push_back(std::move(message)); },
            .isLocked = [this] { return locked; },
            .copyCode =
                [this](const std::string& code, const EmailOtpRecord& record) {
                    copiedCode = code;
                    copiedRecordId = record.id;
                },
            .isSyncing = [this] { return syncing; },
            .setSyncing = [this](bool value) { syncing = value; },
            .extractingIds = [this]() -> const IdSet& { return extracting; },
            .setExtractingIds = [this](IdSet ids) { extracting = std::move(ids); },
            .setFlashText = [this](std::optional<std::string> text) { flashText = text; },
            .runVaultWritingOperation =
                [this](VaultWriter writer, VaultPersistence::VaultHandingBackWork work,
                       VaultPersistence::VaultWritingDone done) {
                    persistence.persistence().runVaultWritingOperation(writer, std::move(work),
                                                                       std::move(done));
                },
        };
        // One FakeTime fills two of the services, so timestamps and delays move together when a
        // test advances the clock.
        desk_ = std::make_unique<MailDesk>(
            MailDesk::Services{mailSync, time, time, notifier, urlOpener}, std::move(host));
        return *desk_;
    }

    // A reference to the live vault, not a snapshot: reading it again after advance() or settle()
    // shows the new state.
    const VaultData& vault() const { return persistence.vault; }
    std::vector<std::string>& toasts() { return persistence.toasts; }
    std::optional<std::string> lastToast() const { return persistence.lastToast(); }
    void settle() { persistence.settle(); }
    void advance(std::chrono::milliseconds duration) { persistence.advance(duration); }
    bool waitUntil(const std::function<bool()>& done) { return persistence.waitUntil(done); }

private:
    // Declared last: goes before the persistence it uses.
    std::unique_ptr<MailDesk> desk_;
};

class MailDeskTest : public ::testing::Test {
protected:
    // Must come before start, whose initializer reads the clock through it.
    MailBench harness;
    const Date start = harness.time->now();

    // Writes the vault to storage before starting, because the bench loads what it finds there.
    // The callback can adjust accounts, settings or records first.
    MailDesk& startWith(const std::function<void(VaultData&)>& more = {}) {
        harness.storage->writeAsOtherProcess(mailVault(more));
        return harness.start();
    }

    // Waits for the flag to drop, then lets the remaining work finish. A failed ASSERT here ends
    // this helper but not the calling test, which goes on to its own checks.
    void finishSync() {
        ASSERT_TRUE(harness.waitUntil([&] { return !harness.syncing; }));
        harness.settle();
    }
};

// Runs each outcome twice, once as a sync the user asked for and once as a silent one. The first
// must show the expected toast, the second none. Where a new code came in, even the user's sync
// shows no toast, although another account failed.
TEST_F(MailDeskTest, UserSyncReportsWhatItFound) {
    // core stands in for the sync itself and either returns a report or throws. A toast of nullopt
    // means that none may appear.
    struct Case {
        const char* name;
        std::function<MailSyncReport(VaultRepository&)> core;
        std::optional<std::string> toast;
    };
    const Case cases[] = {
        {"NothingFetched", [](VaultRepository&) { return MailSyncReport{}; },
         "Synced 0 new messages"},
        {"FetchedButNothingNew", [](VaultRepository&) { return reportOf(3); },
         "Synced 3 new messages"},
        {"AnAccountFailed",
         [](VaultRepository&) {
             return reportOf(1, {}, {{"Work", "LOGIN failed: wrong password"}});
         },
         "Sync failed: LOGIN failed: wrong password"},
        // What was found is announced instead of the failure.
        {"AnAccountFailedButACodeCame",
         [this](VaultRepository&) {
             return reportOf(2, {mailRecord("work:5", start, "135790")}, {{"Work", "down"}});
         },
         std::nullopt},
        {"TheSyncThrew",
         [](VaultRepository&) -> MailSyncReport {
             throw GenericError("Tovrin", 1, "未配置已启用的 IMAP 邮箱账号");
         },
         "No enabled IMAP account is configured"},
    };
    // Each case gets its own bench, so toasts, timers and vault contents cannot leak from one to
    // the next.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MailBench local;
        local.storage->writeAsOtherProcess(mailVault());
        local.mailSync->setSyncScript(
            [&test](VaultRepository& repository, const auto&) { return test.core(repository); });
        auto& desk = local.start();
        desk.sync(true, false);
        // Relies on sync() raising the flag before it returns, as this wait would otherwise end at
        // once. The toast is read straight afterwards, so it has to be out by the time the flag
        // drops.
        ASSERT_TRUE(local.waitUntil([&] { return !local.syncing; }));
        EXPECT_EQ(local.lastToast(), test.toast);

        // The same outcome of a silent sync shows nothing.
        local.toasts().clear();
        desk.sync(false, true);
        ASSERT_TRUE(local.waitUntil([&] { return !local.syncing; }));
        EXPECT_EQ(local.lastToast(), std::nullopt);
    }
}

// With its one account disabled, a silent sync says nothing while a user's sync explains what to
// do. Neither may raise the syncing flag or reach the runner.
TEST_F(MailDeskTest, SyncWithoutAnEnabledAccountStartsNothing) {
    auto& desk = startWith([](VaultData& vault) { vault.imapAccounts[0].enabled = false; });
    desk.sync(false, true);
    EXPECT_EQ(harness.lastToast(), std::nullopt);
    desk.sync(true, false);
    EXPECT_EQ(harness.lastToast(), "Add and enable a mail account first");
    EXPECT_FALSE(harness.syncing);
    // An attempt that did not start must not count as a poll, so the time keeps its initial value.
    EXPECT_EQ(desk.lastPollAt(), Date::min());
    // Gives a wrongly started sync the chance to reach the runner before the count is read.
    harness.settle();
    EXPECT_EQ(harness.mailSync->syncCount(), 0);
}

// Crosses the three settings (copy, flash, notify) with a record that holds a code, a link or
// both, and with a notification service that is missing or refuses. Each channel is checked
// separately, since a missing notification must not stop the copy or the flash.
TEST_F(MailDeskTest, AnnouncementsFollowTheSettings) {
    struct Case {
        const char* name;
        EmailOtpRecord record;
        // The first three are vault settings. The last two describe the notification service:
        // whether it exists, and whether it grants permission when asked.
        bool autoCopy, flash, notify, notifierAvailable, granted;
        std::optional<std::string> copied, flashed, title;
    };
    const Date now = harness.time->now();
    const auto code = mailRecord("work:1", now, "482913");
    const auto link = mailRecord("work:2", now, std::nullopt, "https://github.com/login/x");
    const auto both = mailRecord("work:3", now, "551177", "https://github.com/login/y");
    const Case cases[] = {
        {"CodeEverything", code, true, true, true, true, true, "482913", "482913",
         "github.com Code: 482913"},
        {"CodeQuiet", code, false, false, false, true, true, {}, {}, {}},
        {"CodeWithoutANotificationService",
         code,
         true,
         true,
         true,
         false,
         true,
         "482913",
         "482913",
         {}},
        {"CodeNotificationsRefused", code, false, true, true, true, false, {}, "482913", {}},
        // A link is never copied or flashed, and stays out of the notification.
        {"LinkEverything", link, true, true, true, true, true, {}, {}, "github.com Sign-in Link"},
        {"LinkQuiet", link, true, true, false, true, true, {}, {}, {}},
        {"CodeWinsOverLink",
         both,
         false,
         true,
         true,
         true,
         true,
         {},
         "551177",
         "github.com Code: 551177"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MailBench local;
        // The settings go into the stored vault before the start, so the desk meets them the way
        // it would after a normal load.
        local.storage->writeAsOtherProcess(mailVault([&](VaultData& vault) {
            vault.settings.autoCopyNewEmailOtp = test.autoCopy;
            vault.settings.showNewOtpInMenuBar = test.flash;
            vault.settings.notifyOnNewEmailOtp = test.notify;
        }));
        local.notifier->setAvailable(test.notifierAvailable);
        local.notifier->setGranted(test.granted);
        auto& desk = local.start();

        desk.announceNewEmail(test.record);
        EXPECT_EQ(local.copiedCode, test.copied);
        // The record id matters just when a copy was expected; otherwise the check above has
        // already shown that no code was handed over.
        if (test.copied) {
            EXPECT_EQ(local.copiedRecordId, test.record.id);
        }
        EXPECT_EQ(local.flashText, test.flashed);
        const auto posted = local.notifier->posted();
        // An ASSERT, because posted[0] below would be out of bounds if nothing had been posted.
        ASSERT_EQ(posted.size(), test.title ? 1u : 0u);
        if (test.title) {
            EXPECT_EQ(posted[0].title, *test.title);
            EXPECT_EQ(posted[0].body, "Sign in to GitHub");
        }
        // Without a service nobody is asked.
        EXPECT_EQ(local.notifier->authorizationRequests(),
                  test.notify && test.notifierAvailable ? 1 : 0);
    }
}

// The lock must keep the code out of every channel checked here: no copy, no flash, and a
// notification that names the sender alone.
TEST_F(MailDeskTest, WhileLockedANewCodeOnlyNamesItsSender) {
    struct Case {
        const char* name;
        EmailOtpRecord record;
        std::string title;
    };
    const Date now = harness.time->now();
    const Case cases[] = {
        {"code", mailRecord("work:1", now, "482913"), "New verification code from github.com"},
        {"link", mailRecord("work:2", now, std::nullopt, "https://github.com/login/x"),
         "New sign-in link from github.com"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MailBench local;
        // All three settings are on, so whatever stays silent below does so because of the lock
        // and not because it was switched off.
        local.storage->writeAsOtherProcess(mailVault([&](VaultData& vault) {
            vault.settings.autoCopyNewEmailOtp = true;
            vault.settings.showNewOtpInMenuBar = true;
            vault.settings.notifyOnNewEmailOtp = true;
        }));
        auto& desk = local.start();
        // Set after the start: the desk has to ask for the lock state when it announces, not when
        // it is built.
        local.locked = true;

        desk.announceNewEmail(test.record);
        EXPECT_FALSE(local.copiedCode.has_value());
        EXPECT_EQ(local.flashText, std::nullopt) << "the tray tooltip shows no code";
        const auto posted = local.notifier->posted();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].title, test.title);
        EXPECT_EQ(posted[0].body, "") << "the mail's text may hold the code";
    }
}

// The times prove that the older flash's timer no longer counts. The second flash starts at 10 s,
// is still up at 25 s and is gone at 35 s, so a flash lasts more than 15 s and at most 25 s. The
// first one would therefore have ended by 25 s, just where the text must still read 222222. The
// Chinese setting also checks that the notification title follows the vault's language.
TEST_F(MailDeskTest, ANewerFlashReplacesTheOlderForItsOwnFullTime) {
    auto& desk = startWith([](VaultData& vault) { vault.settings.language = AppLanguage::zh; });
    desk.announceNewEmail(mailRecord("work:1", start, "111111"));
    harness.advance(10s);
    desk.announceNewEmail(mailRecord("work:2", start, "222222"));
    EXPECT_EQ(harness.flashText, "222222");
    harness.advance(15s);
    EXPECT_EQ(harness.flashText, "222222");
    harness.advance(10s);
    EXPECT_EQ(harness.flashText, std::nullopt);
    const auto posted = harness.notifier->posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].title, "github.com 验证码：222222");
}

// Follows one record through two uses, at 0 s and at 20 s. A timer left over from the first use
// would remove it at 30 s, but it has to last until 50 s.
TEST_F(MailDeskTest, UsedRecordsGoThirtySecondsAfterTheLastUse) {
    auto& desk = startWith([this](VaultData& vault) {
        vault.settings.mailPollIntervalMinutes = 0;
        vault.emails = {mailRecord("work:1", start, "111111"), mailRecord("work:2", start, "2")};
    });
    desk.markEmailUsed("work:1");
    EXPECT_EQ(harness.vault().emails[0].usedAt, start);
    harness.advance(20s);
    // The use itself is saved, not just kept in memory, so another process reading the vault sees
    // it too.
    EXPECT_EQ(harness.storage->readAsOtherProcess().emails[0].usedAt.has_value(), true);
    // Used again: the grace starts again.
    desk.markEmailUsed("work:1");
    // Stops one millisecond before the end of the grace period; the next step of 1 ms must remove
    // the record.
    harness.advance(29'999ms);
    EXPECT_EQ(ids(harness.vault().emails), (std::vector<std::string>{"work:1", "work:2"}));
    harness.advance(1ms);
    EXPECT_EQ(ids(harness.vault().emails), std::vector<std::string>{"work:2"});
    // The removal is in memory at once but reaches storage a little later, so the clock has to
    // move again before the stored copy is read.
    harness.advance(100ms);
    EXPECT_EQ(ids(harness.storage->readAsOtherProcess().emails),
              std::vector<std::string>{"work:2"});
    EXPECT_TRUE(desk.cleanupIds().empty());

    // An id with no record must not leave a cleanup behind.
    desk.markEmailUsed("unknown");
    EXPECT_TRUE(desk.cleanupIds().empty());
}

// Seconds are rounded to the nearest millisecond and raised to at least 100 ms. So 0.1234 s
// becomes 123 ms and 2.0005 s becomes 2001 ms, while 0.04 s, 0.0005 s and even -3 s all become 100
// ms.
TEST_F(MailDeskTest, CleanupDelaysAreWholeMillisecondsOfAtLeastOneTenth) {
    const struct {
        double seconds;
        std::chrono::milliseconds delay;
    } cases[] = {{0.04, 100ms}, {0.1234, 123ms}, {0.0005, 100ms}, {-3, 100ms}, {2.0005, 2001ms}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.seconds);
        MailBench local;
        local.storage->writeAsOtherProcess(mailVault([&](VaultData& vault) {
            vault.emails = {mailRecord("work:1", local.time->now(), "111111")};
        }));
        auto& desk = local.start();
        // Scheduled directly, without marking the record as used: the cleanup removes whatever
        // record its id names.
        desk.scheduleEmailCleanup("work:1", test.seconds);
        // Checking 1 ms before and then exactly at the delay pins the value from both sides, so an
        // error of a single millisecond fails.
        local.advance(test.delay - 1ms);
        EXPECT_EQ(local.vault().emails.size(), 1u);
        local.advance(1ms);
        EXPECT_TRUE(local.vault().emails.empty());
    }
}

// The record is used while the sync is held at the gate, so the sync's result knows nothing of the
// use. The desk must neither lose the record nor forget that it is due for removal.
TEST_F(MailDeskTest, ARecordUsedDuringASyncStillGoesOnTime) {
    auto& desk = startWith(
        [this](VaultData& vault) { vault.emails = {mailRecord("work:1", start, "111111")}; });
    // The core rewrites the record list from disk, without the use.
    harness.mailSync->setSyncScript(syncFinding({}, {mailRecord("work:2", start, "222222")}));
    // The gate has to be closed before sync() is called, or the runner could pass it before the
    // record is marked.
    harness.mailSync->gate().close();
    desk.sync(true, false);
    // Only once the runner has arrived is it certain that the use below falls inside the sync.
    ASSERT_TRUE(harness.mailSync->gate().waitForArrival());
    desk.markEmailUsed("work:1");
    harness.mailSync->gate().open();
    finishSync();
    // The new record comes first, and work:1 is still present because its grace period has not
    // ended.
    EXPECT_EQ(ids(harness.vault().emails), (std::vector<std::string>{"work:2", "work:1"}));
    harness.advance(30s);
    EXPECT_EQ(ids(harness.vault().emails), std::vector<std::string>{"work:2"});
}

// A record that is deleted or cleared must take its pending cleanup with it, while the cleanups of
// other records go on.
TEST_F(MailDeskTest, DeletingAndClearingCancelTheCleanups) {
    auto& desk = startWith([this](VaultData& vault) {
        vault.emails = {mailRecord("work:1", start, "1"), mailRecord("work:2", start, "2"),
                        mailRecord("work:3", start, "3")};
    });
    desk.markEmailUsed("work:1");
    desk.markEmailUsed("work:2");
    desk.deleteEmail("work:1");
    EXPECT_EQ(ids(harness.vault().emails), (std::vector<std::string>{"work:2", "work:3"}));
    // work:3 was not used and so has no cleanup; work:2 keeps its own after work:1 is deleted.
    EXPECT_EQ(desk.cleanupIds(), IdSet{"work:2"});
    harness.advance(100ms);
    EXPECT_EQ(ids(harness.storage->readAsOtherProcess().emails),
              (std::vector<std::string>{"work:2", "work:3"}));

    desk.clearMailCache();
    EXPECT_TRUE(harness.vault().emails.empty());
    EXPECT_TRUE(desk.cleanupIds().empty());
    // The toast belongs to the finished save, so it cannot appear until the debounce has passed.
    harness.advance(VaultPersistence::saveDebounce);
    EXPECT_EQ(harness.lastToast(), "Mail cache cleared");
    // Clearing the cache drops the records but keeps the mail accounts.
    EXPECT_EQ(harness.vault().imapAccounts.size(), 1u);
    // Goes past the 30 seconds that work:2 still had to run, to show that a cancelled cleanup
    // brings nothing back into the stored vault.
    harness.advance(31s);
    EXPECT_TRUE(harness.storage->readAsOtherProcess().emails.empty());
}

// A second request for a record that is already being extracted must be ignored, and the toast
// must name what was found. A thrown error is shown in the vault's language: the Chinese text
// 未找到该邮件记录 comes out as "Mail record not found".
TEST_F(MailDeskTest, ReextractionRunsOncePerRecordAndReportsItsFind) {
    struct Case {
        const char* name;
        std::function<EmailOtpRecord(const EmailOtpRecord&)> core;
        std::string toast;
    };
    // Builds the record as it looks after an extraction. Empty strings for both code and link mean
    // that nothing was found, and the record is then not marked as a verification.
    const auto withAI = [](EmailOtpRecord record, std::string code, std::string link) {
        AIEmailExtraction extraction;
        extraction.isVerification = !code.empty() || !link.empty();
        extraction.issuer = "GitHub";
        extraction.otpCode = std::move(code);
        extraction.magicLink = std::move(link);
        record.aiExtraction = extraction;
        // Without this the original "111111" would remain, and the "Nothing" case could still
        // report a code.
        record.regexOtpCode.reset();
        return record;
    };
    const Case cases[] = {
        {"Code", [&](const auto& record) { return withAI(record, "777888", ""); },
         "Extracted GitHub · 777888"},
        {"Link",
         [&](const auto& record) { return withAI(record, "", "https://github.com/login/z"); },
         "Extracted GitHub link"},
        {"Nothing", [&](const auto& record) { return withAI(record, "", ""); },
         "No verification code found"},
        {"Failure",
         [](const EmailOtpRecord&) -> EmailOtpRecord {
             throw GenericError("Tovrin", 404, "未找到该邮件记录");
         },
         "Mail record not found"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MailBench local;
        const auto record = mailRecord("work:1", local.time->now(), "111111");
        local.storage->writeAsOtherProcess(
            mailVault([&](VaultData& vault) { vault.emails = {record}; }));
        // Stores the updated record as well as returning it, so vault and result agree. In the
        // "Failure" case core throws first, and the vault is left as it was.
        local.mailSync->setReextractScript([&](std::string_view id, VaultRepository& repository) {
            EXPECT_EQ(id, "work:1");
            const EmailOtpRecord updated = test.core(record);
            repository.mutate([&](VaultData& vault) { vault.emails = {updated}; });
            return updated;
        });
        // Holds the first extraction so that the second request is sure to arrive while it is
        // still running.
        local.mailSync->gate().close();
        auto& desk = local.start();

        desk.reextractWithAI(record);
        // The id has to be in the set as soon as the call returns, since that is what the second
        // call is checked against.
        EXPECT_EQ(local.extracting, IdSet{"work:1"});
        ASSERT_TRUE(local.mailSync->gate().waitForArrival());
        desk.reextractWithAI(record);
        local.mailSync->gate().open();
        ASSERT_TRUE(local.waitUntil([&] { return local.extracting.empty(); }));
        // Read after the set has emptied, so a second run had the chance to be counted.
        EXPECT_EQ(local.mailSync->reextractCount(), 1);
        EXPECT_EQ(local.lastToast(), test.toast);
    }
}

} // namespace
} // namespace tovrin
