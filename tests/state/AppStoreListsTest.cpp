/*
 * Checks how an index, a tab and that tab's list combine into one selected row. Tests seed a
 * vault, start a store, set the index directly and read the result back. An index outside the list
 * is accepted when set; reading the row or clamping the selection then brings it to the nearest
 * end, while moving the selection wraps round instead.
 */
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

TotpItem totp(std::string id, std::string issuer, bool pinned = false) {
    return TotpItem(std::move(id), issuer, "", "JBSWY3DPEHPK3PXP", 6, 30, TotpAlgorithm::sha1,
                    pinned, {}, {}, {});
}

// A store whose vault holds `totpCount` TOTP items named t0, t1, ...
AppStore& startWith(StoreHarness& harness, int totpCount) {
    VaultData vault;
    for (int i = 0; i < totpCount; ++i) {
        vault.totps.push_back(totp("t" + std::to_string(i), "Item " + std::to_string(i)));
    }
    harness.storage->writeAsOtherProcess(vault);
    return harness.start();
}

TEST(AppStoreSelectionTest, movesWithWrapAround) {
    struct Case {
        int count;
        int index;
        int delta;
        int expected;
    };
    // The expected row is the sum modulo the row count, never negative: 1 + 5 = 6 over 3 rows
    // gives 0. For 0 - 4 over 3 rows the C++ remainder is -1, so a row count must be added to
    // reach 2. An empty list gives 0, which also has to avoid dividing by zero.
    const Case cases[] = {
        {5, 4, +1, 0}, {5, 0, -1, 4}, {5, 2, +1, 3},
        {0, 3, +1, 0}, {3, 1, +5, 0}, {3, 0, -4, 2}, // farther than one list length
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " rows, " << c.index << " by " << c.delta);
        StoreHarness harness;
        auto& store = startWith(harness, c.count);
        store.setSelectedIndex(c.index);
        store.moveSelection(c.delta);
        EXPECT_EQ(store.selectedIndex(), c.expected);
    }
}

TEST(AppStoreSelectionTest, theSelectedRowIsClampedIntoTheCurrentList) {
    StoreHarness harness;
    auto& store = startWith(harness, 3);
    store.setSelectedIndex(7);
    EXPECT_EQ(store.selectedRow(), (RowKey{RowKind::totp, "t2"}));
    store.setSelectedIndex(-2);
    EXPECT_EQ(store.selectedRow(), (RowKey{RowKind::totp, "t0"}));

    store.setSelectedIndex(7);
    store.clampSelection();
    EXPECT_EQ(store.selectedIndex(), 2);
    store.setSelectedIndex(-1);
    store.clampSelection();
    EXPECT_EQ(store.selectedIndex(), 0);

    store.setSelectedTab(MainTab::secrets); // empty
    // With no rows there is no nearest end: the selected row is empty and clamping falls back to
    // 0.
    store.setSelectedIndex(4);
    EXPECT_EQ(store.selectedRow(), std::nullopt);
    store.clampSelection();
    EXPECT_EQ(store.selectedIndex(), 0);
}

TEST(AppStoreSelectionTest, eachTabNamesItsRowsInItsOwnOrder) {
    StoreHarness harness;
    VaultData vault;
    // The pinned item is stored second, so finding it first below shows that the list is ordered
    // and not taken as stored.
    vault.totps = {totp("z", "zeta"), totp("p", "Pinned", true), totp("a", "Alpha")};
    vault.secrets = {SecretItem("s", CredentialKind::kv, "key", "", "", "v", "",
                                AiAccessPolicy::deny, "", {}, false, {}, {})};
    EmailOtpRecord fresh;
    fresh.id = "acct:7";
    fresh.regexOtpCode = "123456";
    EmailOtpRecord empty; // neither code nor link: never listed
    empty.id = "acct:8";
    // Copies the code along with the rest, so only its age can keep this mail off the list.
    EmailOtpRecord stale = fresh;
    stale.id = "acct:1";
    harness.storage->writeAsOtherProcess(vault);
    auto& store = harness.start();
    store.editVault([&](VaultData& v) {
        fresh.receivedAt = harness.time->now() - 10s;
        // Has the same age as the fresh mail, so only the lack of a code and a link can hide it.
        // Of the three mails one is left, hence the count of 1.
        empty.receivedAt = fresh.receivedAt;
        stale.receivedAt = harness.time->now() - 600s;
        v.emails = {stale, empty, fresh};
    });

    EXPECT_EQ(store.selectedRow(), (RowKey{RowKind::totp, "p"}));
    EXPECT_EQ(store.currentListCount(), 3);
    store.setSelectedTab(MainTab::email);
    EXPECT_EQ(store.currentListCount(), 1);
    EXPECT_EQ(store.visibleEmailCount(), 1);
    EXPECT_EQ(store.selectedRow(), (RowKey{RowKind::email, "acct:7"}));
    store.setSelectedTab(MainTab::secrets);
    EXPECT_EQ(store.selectedRow(), (RowKey{RowKind::secret, "s"}));
}

} // namespace
} // namespace tovrin
