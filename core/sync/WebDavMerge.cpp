// The item-level merge of two vault documents: last writer wins per item,
// and deletion records suppress copies that are not newer than the deletion.

#include "core/base/Text.hpp"
#include "core/base/Wipe.hpp"
#include "core/sync/WebDavSyncService.hpp"
#include "core/totp/TotpEngine.hpp"

#include <algorithm>
#include <functional>

namespace tovrin::WebDavSyncService {

namespace {

using DeletionMap = std::map<std::string, Date>;

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Texts are equal under canonical equivalence; plain ASCII texts (ids, Base32
// secrets) settle it byte by byte without a trip through normalisation.
bool sameText(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    if (isAscii(a) && isAscii(b)) {
        return false;
    }
    return text::canonicallyEqual(a, b);
}

DeletionMap mergedDeletions(const DeletionMap& local, const DeletionMap& remote, Date now) {
    DeletionMap merged;
    for (const DeletionMap* side : {&local, &remote}) {
        for (const auto& [id, deletedAt] : *side) {
            if (now - deletedAt > deletionRecordLifetime) {
                continue;
            }
            const auto [entry, inserted] = merged.emplace(id, deletedAt);
            if (!inserted && deletedAt > entry->second) {
                entry->second = deletedAt;
            }
        }
    }
    return merged;
}

template <class Item> struct MergeRules {
    // The second matching key; nothing means the item is matched by id only.
    std::function<std::optional<std::string>(const Item&)> secondKey;
    // True when the remote copy replaces the local one it matched.
    std::function<bool(const Item& remote, const Item& local)> replaces;
    // True when the item outlives a deletion record of its id.
    std::function<bool(const Item& item, Date deletedAt)> outlives;
};

template <class Item>
std::vector<Item> mergedItems(const std::vector<Item>& local, const std::vector<Item>& remote,
                              const DeletionMap& deletions, const MergeRules<Item>& rules) {
    std::vector<Item> working = local;
    // The second key of every working item, kept beside the list so that a
    // scan does not normalise the whole list again for each remote item. For
    // TOTP items it is the secret itself, so the keys are wiped when done.
    Wiped<std::vector<std::optional<std::string>>> wipedKeys;
    std::vector<std::optional<std::string>>& keys = wipedKeys.value;
    keys.reserve(local.size() + remote.size());
    for (const Item& item : working) {
        keys.push_back(rules.secondKey(item));
    }
    for (const Item& candidate : remote) {
        auto match = std::find_if(working.begin(), working.end(), [&](const Item& item) {
            return sameText(item.id, candidate.id);
        });
        if (match == working.end()) {
            if (const Wiped<std::optional<std::string>> key{rules.secondKey(candidate)};
                key.value) {
                const auto found = std::find_if(keys.begin(), keys.end(), [&](const auto& other) {
                    return other && sameText(*other, *key.value);
                });
                match = working.begin() + (found - keys.begin());
            }
        }
        if (match == working.end()) {
            working.push_back(candidate);
            keys.push_back(rules.secondKey(candidate));
        } else if (rules.replaces(candidate, *match)) {
            *match = candidate;
            std::optional<std::string>& key = keys[match - working.begin()];
            wipe(key);
            key = rules.secondKey(candidate);
        }
    }
    std::vector<Item> kept;
    kept.reserve(working.size());
    for (Item& item : working) {
        const auto deletion = deletions.find(item.id);
        if (deletion == deletions.end() || rules.outlives(item, deletion->second)) {
            kept.push_back(std::move(item));
        }
    }
    return kept;
}

// TOTP items and credentials: the later `updatedAt` wins, equal times keep
// the local copy, and an edit after the deletion brings an item back.
template <class Item> bool updatedLater(const Item& remote, const Item& local) {
    return remote.updatedAt > local.updatedAt;
}
template <class Item> bool editedAfter(const Item& item, Date deletedAt) {
    return item.updatedAt > deletedAt;
}

std::optional<std::string> nonEmpty(std::string text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

const MergeRules<TotpItem> totpRules{
    [](const TotpItem& item) { return nonEmpty(TotpEngine::normalizeSecret(item.secret)); },
    updatedLater<TotpItem>, editedAfter<TotpItem>};

const MergeRules<SecretItem> secretRules{
    [](const SecretItem& item) { return nonEmpty(text::lowercased(item.name)); },
    updatedLater<SecretItem>, editedAfter<SecretItem>};

// Mail accounts carry no edit time: the later mail sync wins, and an account
// without one never replaces another nor survives a deletion.
const MergeRules<ImapAccount> accountRules{
    [](const ImapAccount& account) {
        return std::optional<std::string>(text::lowercased(account.host) + "|" +
                                          text::lowercased(account.username));
    },
    [](const ImapAccount& remote, const ImapAccount& local) {
        return remote.lastSyncAt && (!local.lastSyncAt || *remote.lastSyncAt > *local.lastSyncAt);
    },
    [](const ImapAccount& account, Date deletedAt) {
        return account.lastSyncAt && *account.lastSyncAt > deletedAt;
    }};

} // namespace

VaultData merge(const VaultData& local, const VaultData& remote, Date now) {
    VaultData merged = local;
    merged.deletedIds = mergedDeletions(local.deletedIds, remote.deletedIds, now);
    merged.totps = mergedItems(local.totps, remote.totps, merged.deletedIds, totpRules);
    merged.secrets = mergedItems(local.secrets, remote.secrets, merged.deletedIds, secretRules);
    merged.imapAccounts =
        mergedItems(local.imapAccounts, remote.imapAccounts, merged.deletedIds, accountRules);
    if (!local.aiConfig.isConfigured() && remote.aiConfig.isConfigured()) {
        merged.aiConfig = remote.aiConfig;
    }
    merged.updatedAt = std::max(local.updatedAt, remote.updatedAt);
    return merged;
}

} // namespace tovrin::WebDavSyncService
