/*
 * Derives the panel's lists from the vault's records without changing them: the sorts work on
 * vectors taken by value, and the mail list is a filtered copy. Both title-sorted lists share one
 * comparison, and the mail list and its count share one visibility test, so for the same records
 * and time the count equals the list's length.
 */
#include "state/ListOrder.hpp"

#include "core/model/EmailRecordOrder.hpp"

#include <algorithm>

namespace tovrin::ListOrder {
namespace {

template <class Item, class Title>
void sortPinnedFirst(std::vector<Item>& items, const TitleCollator& collator, Title title) {
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        // Titles are compared only between items with equal pins: a pinned "Zed" comes before an
        // unpinned "Alpha".
        if (a.favorite != b.favorite) {
            return a.favorite;
        }
        return collator.less(title(a), title(b));
    });
}

bool isVisible(const EmailOtpRecord& record, Date now) {
    return record.isActionable() &&
           !record.isExpired(now, EmailOtpRecord::usedGraceSeconds, EmailOtpRecord::maxAgeSeconds);
}

} // namespace

std::vector<TotpItem> sortedTotps(std::vector<TotpItem> items, const TitleCollator& collator) {
    sortPinnedFirst(items, collator, [](const TotpItem& item) { return item.displayName(); });
    return items;
}

std::vector<SecretItem> sortedSecrets(std::vector<SecretItem> items,
                                      const TitleCollator& collator) {
    sortPinnedFirst(items, collator,
                    [](const SecretItem& item) -> const std::string& { return item.name; });
    return items;
}

std::vector<EmailOtpRecord> visibleEmails(const std::vector<EmailOtpRecord>& records, Date now) {
    std::vector<EmailOtpRecord> visible;
    std::copy_if(records.begin(), records.end(), std::back_inserter(visible),
                 [now](const EmailOtpRecord& record) { return isVisible(record, now); });
    // Sorting follows the filter, so only the visible copies are ordered.
    sortEmailRecordsNewestFirst(visible);
    return visible;
}

std::size_t visibleEmailCount(const std::vector<EmailOtpRecord>& records, Date now) {
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(),
                      [now](const EmailOtpRecord& record) { return isVisible(record, now); }));
}

} // namespace tovrin::ListOrder
