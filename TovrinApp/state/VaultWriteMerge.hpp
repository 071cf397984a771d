#pragma once

#include "core/model/VaultData.hpp"
#include "state/VaultWriter.hpp"

// How the store keeps both sides when a core operation wrote the vault file
// while the user kept editing the vault in memory.
namespace tovrin::VaultWriteMerge {

// After a mail sync or a re-extraction: the document in memory with the mail
// records and every account's lastUid, lastSyncAt and lastError from disk.
// After a WebDAV sync, a backup merged in or an audit record: the document on disk, with the TOTP
// items and credentials of memory that are newer than disk's (or that disk lacks and has no newer
// deletion record for) and memory's deletion records applied; the other parts the user changed
// since `atStart` (the vault as the operation found it) are taken from memory, the sync's outcome
// from disk.
VaultData merge(VaultWriter writer, const VaultData& atStart, const VaultData& inMemory,
                const VaultData& onDisk);

} // namespace tovrin::VaultWriteMerge
