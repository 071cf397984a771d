#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tovrin {

// Orders records[begin, end) by `receivedAt`, newest first. A record moves
// ahead only past records that are strictly older, so records received at the
// same instant keep their relative order (stored before new, then fetch
// order) and a cap applied afterwards keeps the same records on every run.
template <class Record>
void sortEmailRecordsNewestFirst(std::vector<Record>& records, std::size_t begin, std::size_t end) {
    end = std::min(end, records.size());
    if (begin >= end) {
        return;
    }
    std::stable_sort(records.begin() + static_cast<std::ptrdiff_t>(begin),
                     records.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Record& a, const Record& b) { return a.receivedAt > b.receivedAt; });
}

template <class Record> void sortEmailRecordsNewestFirst(std::vector<Record>& records) {
    sortEmailRecordsNewestFirst(records, 0, records.size());
}

} // namespace tovrin
