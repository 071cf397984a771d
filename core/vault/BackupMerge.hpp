#pragma once

#include "core/model/VaultData.hpp"

// The merge of a restored backup into the current vault: it adds what the
// vault lacks and changes nothing it has.
namespace tovrin::BackupMerge {

// Appends, in backup order, each TOTP item whose secret (exactly), each
// credential whose lower-cased name, and each mail account whose lower-cased
// "host|username" the vault does not have yet; takes the backup's AI
// configuration only when the vault's is not configured and the backup's is.
// An item added back loses its deletion record, so that the next sync does not
// delete it again. Everything else stays as it is.
void mergeInto(VaultData& current, const VaultData& backup);

} // namespace tovrin::BackupMerge
