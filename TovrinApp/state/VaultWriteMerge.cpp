#include "state/VaultWriteMerge.hpp"

#include <algorithm>
#include <unordered_map>

namespace tovrin::VaultWriteMerge {
namespace {

VaultData afterMailWrite(const VaultData& inMemory, const VaultData& onDisk) {
    VaultData merged = inMemory;
    merged.emails = onDisk.emails;
    for (auto& account : merged.imapAccounts) {
        const auto found =
            std::find_if(onDisk.imapAccounts.begin(), onDisk.imapAccounts.end(),
                         [&](const ImapAccount& stored) { return stored.id == account.id; });
        if (found != onDisk.imapAccounts.end()) {
            account.lastUid = found->lastUid;
            account.lastSyncAt = found->lastSyncAt;
            account.lastError = found->lastError;
        }
    }
    return merged;
}

// Memory's items over disk's: an item wins when disk has no newer copy and
// no newer deletion record.
template <class Item>
void reapplyNewer(std::vector<Item>& onDisk, const std::vector<Item>& inMemory,
                  const std::map<std::string, Date>& diskDeletions) {
    std::unordered_map<std::string, std::size_t> diskIndex;
    for (std::size_t index = 0; index < onDisk.size(); ++index) {
        diskIndex.emplace(onDisk[index].id, index);
    }
    for (const auto& item : inMemory) {
        const auto found = diskIndex.find(item.id);
        if (found != diskIndex.end()) {
            if (item.updatedAt > onDisk[found->second].updatedAt) {
                onDisk[found->second] = item;
            }
            continue;
        }
        const auto deleted = diskDeletions.find(item.id);
        if (deleted == diskDeletions.end() || item.updatedAt > deleted->second) {
            diskIndex.emplace(item.id, onDisk.size());
            onDisk.push_back(item);
        }
    }
}

template <class Item>
void removeDeleted(std::vector<Item>& items, const std::map<std::string, Date>& deletions) {
    std::erase_if(items, [&](const Item& item) {
        const auto deleted = deletions.find(item.id);
        return deleted != deletions.end() && item.updatedAt <= deleted->second;
    });
}

// A part the user changed since the operation began is the user's; else the
// file's.
template <class Part> void keepEdited(Part& merged, const Part& atStart, const Part& inMemory) {
    if (inMemory != atStart) {
        merged = inMemory;
    }
}

VaultData afterWebDavWrite(const VaultData& atStart, const VaultData& inMemory,
                           const VaultData& onDisk) {
    VaultData merged = onDisk;
    keepEdited(merged.settings, atStart.settings, inMemory.settings);
    keepEdited(merged.aiConfig, atStart.aiConfig, inMemory.aiConfig);
    keepEdited(merged.emailFilter, atStart.emailFilter, inMemory.emailFilter);
    keepEdited(merged.emails, atStart.emails, inMemory.emails);
    keepEdited(merged.imapAccounts, atStart.imapAccounts, inMemory.imapAccounts);
    // The sync's own outcome stays whatever else the user changed there.
    auto editedSync = inMemory.syncConfig;
    editedSync.lastSyncAt = atStart.syncConfig.lastSyncAt;
    editedSync.lastError = atStart.syncConfig.lastError;
    if (editedSync != atStart.syncConfig) {
        editedSync.lastSyncAt = onDisk.syncConfig.lastSyncAt;
        editedSync.lastError = onDisk.syncConfig.lastError;
        merged.syncConfig = editedSync;
    }
    reapplyNewer(merged.totps, inMemory.totps, onDisk.deletedIds);
    reapplyNewer(merged.secrets, inMemory.secrets, onDisk.deletedIds);
    for (const auto& [id, deletedAt] : inMemory.deletedIds) {
        auto& kept = merged.deletedIds[id];
        kept = std::max(kept, deletedAt);
    }
    removeDeleted(merged.totps, inMemory.deletedIds);
    removeDeleted(merged.secrets, inMemory.deletedIds);
    return merged;
}

} // namespace

VaultData merge(VaultWriter writer, const VaultData& atStart, const VaultData& inMemory,
                const VaultData& onDisk) {
    switch (writer) {
    case VaultWriter::mailSync:
    case VaultWriter::mailReextraction:
        return afterMailWrite(inMemory, onDisk);
    case VaultWriter::webDavSync:
    case VaultWriter::backup:
        return afterWebDavWrite(atStart, inMemory, onDisk);
    }
    return inMemory;
}

} // namespace tovrin::VaultWriteMerge
