/*
 * Checks the merge of two vault documents from tables of cases, with no server or file involved.
 * Small builders make items whose times are offsets from one fixed instant, and mergedList()
 * places them in two otherwise default vaults and returns the merged list as "id:text" strings.
 * The text tells which copy survived, and comparing the vectors checks the order too. The tests on
 * deletion records and on whole documents call merge() directly, because they look at more than
 * one list.
 */
#include "core/sync/WebDavSyncService.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using WebDavSyncService::merge;
using Deletions = std::map<std::string, Date>;

// 90 days of 86,400 seconds each.
constexpr std::int64_t ninetyDays = 7'776'000;

// Fixed times keep the results independent of the real clock. The tables then need just small
// offsets, and a negative one lies before the common instant.
Date at(std::int64_t seconds) {
    return dateFromSeconds(1'800'000'000 + seconds);
}

// Both sides get the same creation time, so the edit time is what decides between two copies. The
// issuer serves as a marker of the side a copy came from.
TotpItem totp(std::string id, std::string secret, std::int64_t updated, std::string issuer = "") {
    TotpItem item;
    item.id = std::move(id);
    item.secret = std::move(secret);
    item.issuer = std::move(issuer);
    item.createdAt = at(0);
    item.updatedAt = at(updated);
    return item;
}

SecretItem credential(std::string id, std::string name, std::int64_t updated,
                      std::string value = "") {
    SecretItem item;
    item.id = std::move(id);
    item.name = std::move(name);
    item.value = std::move(value);
    item.createdAt = at(0);
    item.updatedAt = at(updated);
    return item;
}

// Mail accounts are compared by their last mail sync, not by an edit time. Without a lastSync the
// field keeps its default, which the cases call never synced.
ImapAccount account(std::string id, std::string host, std::string username,
                    std::optional<std::int64_t> lastSync, std::string label = "") {
    ImapAccount item;
    item.id = std::move(id);
    item.host = std::move(host);
    item.username = std::move(username);
    item.label = std::move(label);
    if (lastSync) {
        item.lastSyncAt = at(*lastSync);
    }
    return item;
}

// The member to show is chosen at compile time by what the item type has: issuer first, then
// label, then value. The order matters for a type that has more than one of them, and a new item
// type needs one of the three to compile.
template <class Item> std::vector<std::string> idsAndLabels(const std::vector<Item>& items) {
    std::vector<std::string> texts;
    for (const auto& item : items) {
        if constexpr (requires { item.issuer; }) {
            texts.push_back(item.id + ":" + item.issuer);
        } else if constexpr (requires { item.label; }) {
            texts.push_back(item.id + ":" + item.label);
        } else {
            texts.push_back(item.id + ":" + item.value);
        }
    }
    return texts;
}

// Merges two documents that differ only in one item list (and the remote
// deletion records) at a fixed time, and names the resulting items.
template <class Item>
std::vector<std::string> mergedList(std::vector<Item> VaultData::*list, std::vector<Item> local,
                                    std::vector<Item> remote, Deletions remoteDeletions = {}) {
    // The pointer to member picks the list, so one helper serves TOTP items, credentials and mail
    // accounts. Deletion records are put on the remote side alone.
    VaultData localVault;
    localVault.*list = std::move(local);
    VaultData remoteVault;
    remoteVault.*list = std::move(remote);
    remoteVault.deletedIds = std::move(remoteDeletions);
    // With the merge at 200, a record dated 100 is 100 seconds old, far from expiring, so the
    // cases using it test the comparison of times and not the age limit.
    return idsAndLabels(merge(localVault, remoteVault, at(200)).*list);
}

const std::string secretA = "JBFHX9CSUMMI2IFV";

TEST(WebDavMergeTest, TotpItemsMatchByIdThenBySecretAndTheLaterEditWins) {
    struct Case {
        const char* name;
        std::vector<TotpItem> local;
        std::vector<TotpItem> remote;
        Deletions deletions; // on the remote side
        std::vector<std::string> expected;
    };
    // A remote copy must be strictly later to win: 10 against 10 keeps the local one, 11 against
    // 10 replaces it at its old position, so "a:remote" still precedes "b:B". Secrets match across
    // letter case, spaces and hyphens, and the winner keeps its own id. A deletion at 100 removes
    // copies edited at 90 and at 100, but not one edited at 101. If secrets that normalise to
    // nothing matched each other, e1, e2 and e3 would collapse into one item.
    const Case cases[] = {
        {"merge with itself keeps order",
         {totp("a", secretA, 10, "A"), totp("b", "GEZDGNBV", 10, "B")},
         {totp("a", secretA, 10, "A"), totp("b", "GEZDGNBV", 10, "B")},
         {},
         {"a:A", "b:B"}},
        {"remote-only items follow the local ones in remote order",
         {totp("a", secretA, 10, "A")},
         {totp("c", "MFRGG", 10, "C"), totp("b", "GEZDGNBV", 10, "B")},
         {},
         {"a:A", "c:C", "b:B"}},
        {"same id and equal time keeps the local copy",
         {totp("a", secretA, 10, "local")},
         {totp("a", secretA, 10, "remote")},
         {},
         {"a:local"}},
        {"same id, newer remote replaces in place",
         {totp("a", secretA, 10, "local"), totp("b", "GEZDGNBV", 10, "B")},
         {totp("a", secretA, 11, "remote")},
         {},
         {"a:remote", "b:B"}},
        {"same id, newer local stays",
         {totp("a", secretA, 12, "local")},
         {totp("a", secretA, 11, "remote")},
         {},
         {"a:local"}},
        {"same secret written differently, newer remote brings its id",
         {totp("x", secretA, 10, "local")},
         {totp("y", "jbsw y3dp-ehpk 3pxp", 20, "remote")},
         {},
         {"y:remote"}},
        {"same secret, older remote is dropped",
         {totp("x", secretA, 30, "local")},
         {totp("y", "jbswy3dpehpk3pxp", 20, "remote")},
         {},
         {"x:local"}},
        {"secrets that normalise to nothing match by id only",
         {totp("e1", "", 10)},
         {totp("e2", "!!", 10), totp("e3", "", 10)},
         {},
         {"e1:", "e2:", "e3:"}},
        {"two remote items with one secret collapse into the newer",
         {},
         {totp("p", secretA, 10, "first"), totp("q", secretA, 20, "second")},
         {},
         {"q:second"}},
        {"a deletion at the edit time drops the copy on both sides",
         {totp("a", secretA, 100, "local")},
         {totp("a", secretA, 90, "remote")},
         {{"a", at(100)}},
         {}},
        {"an edit after the deletion brings the item back",
         {totp("a", secretA, 101, "local")},
         {},
         {{"a", at(100)}},
         {"a:local"}},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, as the expectation below is shared by the whole
        // table.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergedList(&VaultData::totps, c.local, c.remote, c.deletions), c.expected);
    }
}

TEST(WebDavMergeTest, CredentialsMatchByIdThenByLowerCasedName) {
    struct Case {
        const char* name;
        std::vector<SecretItem> local;
        std::vector<SecretItem> remote;
        std::vector<std::string> expected;
    };
    // The accented names differ in letter case and in encoding, one with a single code point and
    // one with a combining accent, so matching them takes both normalisation and case folding. In
    // the last case the remote s2 has the name of the local s1 but the id of the local s2. The id
    // decides, so s2 is replaced and s1 stays, although both are then named "mail".
    const Case cases[] = {
        {"name in another case, newer remote replaces",
         {credential("s1", "GitHub", 10, "old")},
         {credential("s2", "github", 20, "new")},
         {"s2:new"}},
        {"canonically equal names match",
         {credential("s1", "Caf\u00e9", 10, "old")},
         {credential("s2", "CAFE\u0301", 20, "new")},
         {"s2:new"}},
        {"names are not trimmed",
         {credential("s1", "github", 10, "old")},
         {credential("s2", "github ", 20, "new")},
         {"s1:old", "s2:new"}},
        {"empty names match by id only",
         {credential("s1", "", 10, "one")},
         {credential("s2", "", 20, "two"), credential("s3", "", 20, "three")},
         {"s1:one", "s2:two", "s3:three"}},
        {"same id wins over a name match elsewhere",
         {credential("s1", "mail", 10, "one"), credential("s2", "bank", 10, "two")},
         {credential("s2", "mail", 20, "renamed")},
         {"s1:one", "s2:renamed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergedList(&VaultData::secrets, c.local, c.remote), c.expected);
    }
}

TEST(WebDavMergeTest, MailAccountsFollowTheLaterMailSync) {
    struct Case {
        const char* name;
        std::vector<ImapAccount> local;
        std::vector<ImapAccount> remote;
        Deletions deletions;
        std::vector<std::string> expected;
    };
    // A missing sync time counts as earlier than any real one: it loses to 5 and does not replace
    // 10. Unlike empty secrets and names, an empty host and user name do match each other. With
    // deletions at 100, the account synced at 50 goes, the one synced at 150 stays, and the one
    // never synced goes as well.
    const Case cases[] = {
        {"a remote account never synced does not replace",
         {account("a", "imap.example.com", "ann", 10, "local")},
         {account("a", "imap.example.com", "ann", std::nullopt, "remote")},
         {},
         {"a:local"}},
        {"a local account never synced is replaced",
         {account("a", "imap.example.com", "ann", std::nullopt, "local")},
         {account("a", "imap.example.com", "ann", 5, "remote")},
         {},
         {"a:remote"}},
        {"equal sync times keep the local account",
         {account("a", "h", "u", 10, "local")},
         {account("a", "h", "u", 10, "remote")},
         {},
         {"a:local"}},
        {"host and user name match ignoring case",
         {account("a", "IMAP.Example.com", "Ann", 10, "local")},
         {account("b", "imap.example.com", "ann", 20, "remote")},
         {},
         {"b:remote"}},
        {"empty host and user name match each other",
         {account("a", "", "", std::nullopt, "local")},
         {account("b", "", "", 20, "remote")},
         {},
         {"b:remote"}},
        {"a deleted account goes unless synced after the deletion",
         {account("a", "h1", "u", 50), account("b", "h2", "u", 150),
          account("c", "h3", "u", std::nullopt)},
         {},
         {{"a", at(100)}, {"b", at(100)}, {"c", at(100)}},
         {"b:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergedList(&VaultData::imapAccounts, c.local, c.remote, c.deletions), c.expected);
    }
}

TEST(WebDavMergeTest, DeletionRecordsLastNinetyDaysAndTheLaterTimeWins) {
    const std::int64_t deleted = 1000;
    struct Case {
        const char* name;
        Deletions local;
        Deletions remote;
        std::int64_t now;
        Deletions expected;
        bool copyDropped; // a copy edited exactly at the deletion time
    };
    // A record expires when its age exceeds the limit: 7,776,000 seconds is kept, 7,776,001 is
    // not. The record of three centuries ago is over 10,000,000,000 seconds old, more than a
    // 64-bit count of nanoseconds can hold (about 292 years), so the age calculation must cope
    // with such a span. A record dated 1000 when now is 10 has a negative age and stays.
    const Case cases[] = {
        {"exactly ninety days old is kept",
         {{"a", at(deleted)}},
         {},
         deleted + ninetyDays,
         {{"a", at(deleted)}},
         true},
        {"one second older is gone and suppresses nothing",
         {{"a", at(deleted)}},
         {},
         deleted + ninetyDays + 1,
         {},
         false},
        {"a record from three centuries ago is gone",
         {{"a", at(-10'000'000'000)}},
         {},
         deleted,
         {},
         false},
        {"a record dated after now is kept",
         {},
         {{"a", at(deleted)}},
         10,
         {{"a", at(deleted)}},
         true},
        {"deleted on both sides: the later local time survives",
         {{"a", at(deleted)}},
         {{"a", at(deleted - 500)}},
         deleted,
         {{"a", at(deleted)}},
         true},
        {"deleted on both sides: the later remote time survives",
         {{"a", at(deleted - 500)}, {"b", at(1)}},
         {{"a", at(deleted)}},
         deleted,
         {{"a", at(deleted)}, {"b", at(1)}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VaultData local;
        local.deletedIds = c.local;
        // The edit time equals the later deletion time, so a surviving record at that time drops
        // the copy. Where the local record is 500 seconds earlier, that record alone would not
        // drop it; the copy goes just because the remote record's later time is applied.
        local.totps = {totp("a", secretA, deleted)};
        VaultData remote;
        remote.deletedIds = c.remote;
        const VaultData merged = merge(local, remote, at(c.now));
        EXPECT_EQ(merged.deletedIds, c.expected);
        EXPECT_EQ(merged.totps.empty(), c.copyDropped);
    }
}

TEST(WebDavMergeTest, OnlyItemsAiSettingsAndTimeComeFromTheRemoteDocument) {
    // The two documents get different values in the fields below, so that a field taken from the
    // wrong side shows up in the comparison.
    VaultData local;
    local.version = 1;
    local.updatedAt = at(10);
    local.settings.maxStoredEmails = 25;
    local.syncConfig.url = "https://dav.example.com/";
    local.emailFilter.enabled = true;
    local.auditLog.push_back(AuditEvent{});
    local.emails.push_back(EmailOtpRecord{});
    local.emails.back().id = "acc:1";

    VaultData remote;
    remote.version = 7;
    remote.updatedAt = at(20);
    remote.settings.maxStoredEmails = 99;
    remote.syncConfig.url = "https://elsewhere.example.com/";
    remote.emails.push_back(EmailOtpRecord{});
    remote.emails.back().id = "acc:2";

    AIConfig configured;
    configured.apiKey = "remote-key";
    AIConfig unconfigured;
    // Differs from a default AIConfig, so the case where neither side is configured can tell the
    // local settings from the remote ones.
    unconfigured.enabled = false;
    AIConfig otherConfigured = configured;
    otherConfigured.apiKey = "local-key";

    struct Case {
        const char* name;
        AIConfig local;
        AIConfig remote;
        AIConfig expected;
    };
    const Case cases[] = {
        {"local configured is kept", otherConfigured, configured, otherConfigured},
        {"local unconfigured takes a configured remote", unconfigured, configured, configured},
        {"neither configured keeps local", unconfigured, AIConfig{}, unconfigured},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        local.aiConfig = c.local;
        remote.aiConfig = c.remote;
        const VaultData merged = merge(local, remote, at(100));
        EXPECT_EQ(merged.aiConfig, c.expected);

        // The expected document is the local one with two fields replaced. Comparing whole
        // documents also covers what the test does not name one by one: version, settings, sync
        // configuration, mail filter, emails and audit log must all stay local.
        VaultData expected = local;
        expected.aiConfig = c.expected;
        expected.updatedAt = remote.updatedAt;
        EXPECT_EQ(merged, expected);
    }
    // With the sides swapped the later time, 20, is now the local one and still wins. The result
    // takes the later of the two times, not simply the remote one.
    EXPECT_EQ(merge(remote, local, at(100)).updatedAt, remote.updatedAt);
}

} // namespace
} // namespace tovrin
