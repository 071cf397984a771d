#pragma once

#include "core/base/Date.hpp"
#include "core/model/EmailOtpRecord.hpp"
#include "core/model/SecretItem.hpp"
#include "core/model/TotpItem.hpp"
#include "state/TitleCollator.hpp"

#include <cstddef>
#include <vector>

namespace tovrin::ListOrder {

// The panel's three lists, derived from the vault's records. Every order is
// stable: records that compare equal keep their order in the vault.

// Pinned first, then by display name.
std::vector<TotpItem> sortedTotps(std::vector<TotpItem> items, const TitleCollator& collator);
// Pinned first, then by name.
std::vector<SecretItem> sortedSecrets(std::vector<SecretItem> items, const TitleCollator& collator);
// Records with a code or a link that have not expired at `now`, newest first.
std::vector<EmailOtpRecord> visibleEmails(const std::vector<EmailOtpRecord>& records, Date now);
std::size_t visibleEmailCount(const std::vector<EmailOtpRecord>& records, Date now);

} // namespace tovrin::ListOrder
