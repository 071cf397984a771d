/*
 * Runs the audit page against a log that each test chooses, from the order of its rows to what the
 * Refresh and Clear buttons do to the stored vault. The fixture writes the log to the fake
 * storage, starts the store and opens the page; the tests then click buttons and compare the rows,
 * the toast, the store and the file. Time is the harness's own: a debounced save happens when a
 * test advances the clock. One test covers the decision badge alone, without opening a page.
 */
#include "settings/SettingsAuditPage.hpp"

#include "platform/XdgAutostartLoginItem.hpp"
#include "settings/AuditEventRow.hpp"
#include "settings/CompactTimestamp.hpp"
#include "settings/SettingsHairline.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

// An event at the given second. The detail is left empty, which is why a row made from it shows
// none.
AuditEvent event(std::string id, std::int64_t at, std::string decision = "allowed") {
    return AuditEvent{std::move(id), dateFromSeconds(at), "cli", "GitHub ",
                      "read",        std::move(decision), ""};
}

// The audit page of a settings view over a store on fakes.
class SettingsAuditPageTest : public ::testing::Test {
protected:
    // Writes the log before the store starts, so that the page gets it by the normal way of
    // loading. To be called once, before the other helpers, which need the view.
    SettingsAuditPage& start(std::vector<AuditEvent> log) {
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.auditLog = std::move(log);
        harness.storage->writeAsOtherProcess(vault);
        harness.start();
        view = std::make_unique<SettingsView>(
            harness.store(),
            std::make_shared<XdgAutostartLoginItem>("io.tovrin.Tovrin", "/usr/bin/tovrin-app"));
        view->selectSection(SettingsSection::audit);
        view->show();
        return page();
    }

    SettingsAuditPage& page() {
        return *static_cast<SettingsAuditPage*>(view->page(SettingsSection::audit));
    }

    // The ids in the order of the page's rows, taken from their object names: auditRow_old gives
    // "old".
    std::vector<QString> shownIds() {
        std::vector<QString> ids;
        for (AuditEventRow* row : page().rows()) {
            ids.push_back(row->objectName().mid(int(std::strlen("auditRow_"))));
        }
        return ids;
    }

    int hairlines() {
        return int(view->findChild<QWidget*>(QStringLiteral("auditList"))
                       ->findChildren<SettingsHairline*>()
                       .size());
    }

    SettingsPillButton* button(const char* name) {
        return view->findChild<SettingsPillButton*>(QString::fromLatin1(name));
    }

    // Declared before the view, which refers to its store, and so destroyed after it.
    StoreHarness harness;
    std::unique_ptr<SettingsView> view;
};

TEST_F(SettingsAuditPageTest, EventsAreListedNewestFirstWithTiesInStoredOrder) {
    // Stored order: a later event behind older ones, and two of one second.
    start({event("old", 100), event("tie-a", 200), event("newest", 300), event("tie-b", 200)});
    // Sorted by time with the latest first: 300, then both events of 200 as they were stored, then
    // 100.
    EXPECT_EQ(shownIds(), (std::vector<QString>{QStringLiteral("newest"), QStringLiteral("tie-a"),
                                                QStringLiteral("tie-b"), QStringLiteral("old")}));
    EXPECT_EQ(hairlines(), 3) << "none after the last row";
    // Only the page sorts; the vault keeps its own order.
    EXPECT_EQ(harness.store().vault().auditLog.front().id, "old") << "the stored order stays";
}

TEST_F(SettingsAuditPageTest, DecisionsAreMatchedInLowerCase) {
    const L10n english(AppLanguage::en);
    const L10n chinese(AppLanguage::zh);
    using Tone = AuditEventRow::BadgeTone;
    // "DENIED" is found as "denied" and gets the translated label. A word that is not known is
    // shown in lower case and the same in both languages, while an empty one reads as unknown.
    const struct {
        const char* decision;
        const char* en;
        const char* zh;
        Tone tone;
    } cases[] = {
        {"allowed", "Allowed", "已放行", Tone::green},
        {"Approved", "Approved", "已审批", Tone::blue},
        {"DENIED", "Denied", "已拒绝", Tone::red},
        {"PENDING", "pending", "pending", Tone::secondary},
        {"", "Unknown", "未知", Tone::secondary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decision);
        EXPECT_EQ(AuditEventRow::badge(c.decision, english).text, QString::fromUtf8(c.en));
        EXPECT_EQ(AuditEventRow::badge(c.decision, chinese).text, QString::fromUtf8(c.zh));
        EXPECT_EQ(AuditEventRow::badge(c.decision, english).tone, c.tone);
    }
}

TEST_F(SettingsAuditPageTest, ARowShowsUntitledForANamelessTargetAndTheLocalTime) {
    AuditEvent nameless = event("e", 0);
    nameless.targetName.clear();
    // Filled as local time and converted by mktime, so the expected text holds in whatever time
    // zone the test runs. tm_mon counts from 0, so 0 is the "01" of "01-05".
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 7;
    // Negative lets mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    nameless.timestamp = dateFromSeconds(std::mktime(&local));
    start({nameless});
    ASSERT_EQ(page().rows().size(), 1u);
    EXPECT_EQ(page().rows()[0]->targetText(), QStringLiteral("Untitled"));
    EXPECT_EQ(page().rows()[0]->timeText(), QStringLiteral("01-05 14:03:07"));
    EXPECT_FALSE(page().rows()[0]->showsDetail());
    // A single row is also the last, so it has no line below it.
    EXPECT_EQ(hairlines(), 0);
}

TEST_F(SettingsAuditPageTest, RefreshReadsWhatAnotherProgramRecordedAndSaysSo) {
    start({});
    EXPECT_TRUE(page().showsEmptyState());
    // An empty log leaves nothing to clear, but refreshing may still bring events in.
    EXPECT_FALSE(button("auditClearButton")->isEnabled());
    EXPECT_TRUE(button("auditRefreshButton")->isEnabled());

    // Starts from the vault on file, so that the log is the only thing the other program changes.
    VaultData written = harness.storage->readAsOtherProcess();
    written.auditLog = {event("from-cli", 500, "denied")};
    harness.storage->writeAsOtherProcess(written);
    button("auditRefreshButton")->click();
    harness.settle();
    EXPECT_EQ(shownIds(), std::vector<QString>{QStringLiteral("from-cli")});
    EXPECT_FALSE(page().showsEmptyState());
    EXPECT_EQ(harness.store().toastMessage(), "Refreshed");
}

TEST_F(SettingsAuditPageTest, AFailedRefreshKeepsTheLoadFailureToast) {
    start({event("kept", 1)});
    // Set after the start, which has to load the vault itself.
    harness.storage->setLoadFailure("disk on fire");
    button("auditRefreshButton")->click();
    harness.settle();
    ASSERT_TRUE(harness.store().toastMessage().has_value());
    // The toast must still give the reason and not be replaced by the "Refreshed" of a successful
    // run. The rows stay as they were.
    EXPECT_NE(harness.store().toastMessage()->find("disk on fire"), std::string::npos);
    EXPECT_EQ(shownIds(), std::vector<QString>{QStringLiteral("kept")});
}

TEST_F(SettingsAuditPageTest, RefreshWritesAPendingEditBeforeReadingTheFileBack) {
    start({});
    harness.store().editVault([](VaultData& data) { data.settings.clipboardClearSeconds = 15; });
    // The clock is not advanced before the click, so the edit is still waiting for its save. If
    // the file were read first, its old value would replace the 15.
    harness.store().persist(false);
    button("auditRefreshButton")->click();
    harness.settle();
    EXPECT_EQ(harness.store().vault().settings.clipboardClearSeconds, 15);
    EXPECT_EQ(harness.storage->readAsOtherProcess().settings.clipboardClearSeconds, 15);
}

TEST_F(SettingsAuditPageTest, ClearEmptiesTheLogAndSavesWithoutASync) {
    start({event("a", 1), event("b", 2)});
    // Sync is switched on and configured, so the count of zero at the end means that clearing
    // skipped it, not that there was nothing to sync with.
    harness.store().editVault([](VaultData& data) {
        data.syncConfig = {true, "http://127.0.0.1:1/dav/", "", "", "pass", true, {}, {}};
    });
    ASSERT_TRUE(button("auditClearButton")->isEnabled());
    button("auditClearButton")->click();
    // The page is empty at once, before the save has run.
    EXPECT_TRUE(page().showsEmptyState());
    EXPECT_TRUE(page().rows().empty());
    EXPECT_FALSE(button("auditClearButton")->isEnabled());
    // Exactly the debounce time, after which the save is due and the toast appears.
    harness.advance(AppStore::saveDebounce);
    EXPECT_EQ(harness.store().toastMessage(), "Cleared");
    // Gives a sync that followed the save time to show up before the checks.
    harness.advance(2s);
    EXPECT_TRUE(harness.storage->readAsOtherProcess().auditLog.empty());
    EXPECT_FALSE(harness.store().isSyncingWebDav());
    EXPECT_EQ(harness.webDavSync->syncCount(), 0);
}

} // namespace
} // namespace tovrin
