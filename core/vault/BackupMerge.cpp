#include "core/vault/BackupMerge.hpp"

#include "core/base/Text.hpp"
#include "core/base/Wipe.hpp"

#include <set>
#include <string>

namespace tovrin::BackupMerge {
namespace {

// Appends the items of `backup` whose key `current` lacks, the first of equal
// keys only; returns nothing, records the ids it added in `added`. A TOTP
// item's key is its secret, so every key is wiped once compared.
template <typename Item, typename KeyOf>
void appendMissing(std::vector<Item>& current, const std::vector<Item>& backup, KeyOf keyOf,
                   std::vector<std::string>& added) {
    std::set<std::string> keys;
    const auto isNew = [&](const Item& item) {
        const Wiped<std::string> key{keyOf(item)};
        return keys.insert(key.value).second;
    };
    for (const Item& item : current) {
        isNew(item);
    }
    for (const Item& item : backup) {
        if (isNew(item)) {
            current.push_back(item);
            added.push_back(item.id);
        }
    }
    while (!keys.empty()) {
        auto node = keys.extract(keys.begin());
        wipe(node.value());
    }
}

} // namespace

void mergeInto(VaultData& current, const VaultData& backup) {
    std::vector<std::string> added;
    appendMissing(
        current.totps, backup.totps, [](const TotpItem& item) { return item.secret; }, added);
    appendMissing(
        current.secrets, backup.secrets,
        [](const SecretItem& item) { return text::lowercased(item.name); }, added);
    appendMissing(
        current.imapAccounts, backup.imapAccounts,
        [](const ImapAccount& account) {
            return text::lowercased(account.host) + "|" + text::lowercased(account.username);
        },
        added);
    if (!current.aiConfig.isConfigured() && backup.aiConfig.isConfigured()) {
        current.aiConfig = backup.aiConfig;
    }
    for (const std::string& id : added) {
        current.deletedIds.erase(id);
    }
}

} // namespace tovrin::BackupMerge
