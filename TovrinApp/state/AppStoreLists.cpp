// The panel's three lists and the keyboard selection into the current one.
#include "state/AppStore.hpp"
#include "state/ListOrder.hpp"

#include <algorithm>

namespace tovrin {

// Builds the rows on demand from the vault, returning a fresh copy at each call, so there is no
// cached order to keep up to date. The selection is a position in the displayed order, not in the
// vault's vectors. selectedRow turns it into a kind and an id, which still name the same item
// after the list is reordered.
std::vector<TotpItem> AppStore::sortedTotps() const {
    return ListOrder::sortedTotps(vault_.totps, collator_);
}

std::vector<EmailOtpRecord> AppStore::visibleEmails() const {
    return ListOrder::visibleEmails(vault_.emails, now());
}

int AppStore::visibleEmailCount() const {
    return static_cast<int>(ListOrder::visibleEmailCount(vault_.emails, now()));
}

std::vector<SecretItem> AppStore::sortedSecrets() const {
    return ListOrder::sortedSecrets(vault_.secrets, collator_);
}

int AppStore::currentListCount() const {
    switch (selectedTab_) {
    case MainTab::totp:
        // Taken from the vault's vector to spare a sort; this agrees with the rows shown as long
        // as sorting drops none.
        return static_cast<int>(vault_.totps.size());
    case MainTab::email:
        return visibleEmailCount();
    case MainTab::secrets:
        return static_cast<int>(vault_.secrets.size());
    }
    return 0;
}

namespace {

template <class Item>
std::optional<RowKey> rowKeyAt(const std::vector<Item>& rows, int index, RowKind kind) {
    // The empty list must leave first: last would be -1, and std::clamp is undefined when its
    // upper bound lies below the lower.
    if (rows.empty()) {
        return std::nullopt;
    }
    const int last = static_cast<int>(rows.size()) - 1;
    return RowKey{kind, rows[static_cast<std::size_t>(std::clamp(index, 0, last))].id};
}

} // namespace

std::optional<RowKey> AppStore::selectedRow() const {
    switch (selectedTab_) {
    case MainTab::totp:
        return rowKeyAt(sortedTotps(), selectedIndex_, RowKind::totp);
    case MainTab::email:
        return rowKeyAt(visibleEmails(), selectedIndex_, RowKind::email);
    case MainTab::secrets:
        return rowKeyAt(sortedSecrets(), selectedIndex_, RowKind::secret);
    }
    return std::nullopt;
}

void AppStore::clampSelection() {
    const int count = currentListCount();
    if (count == 0) {
        setSelectedIndex(0);
    } else if (selectedIndex_ >= count) {
        setSelectedIndex(count - 1);
    } else if (selectedIndex_ < 0) {
        setSelectedIndex(0);
    }
}

void AppStore::moveSelection(int delta) {
    const int count = currentListCount();
    // Also keeps the remainder below from dividing by zero.
    if (count == 0) {
        setSelectedIndex(0);
        return;
    }
    // In 64 bits, so that no delta overflows; the remainder of a negative
    // sum is brought back into the list.
    const auto moved = (static_cast<std::int64_t>(selectedIndex_) + delta) % count;
    // Selection wraps at both ends. With five rows, index 0 and delta -1 leave a remainder of -1,
    // which becomes 4; index 4 and delta 1 give 0.
    setSelectedIndex(static_cast<int>(moved < 0 ? moved + count : moved));
}

} // namespace tovrin
