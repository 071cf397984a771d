/*
 * Checks that sorting puts the newest record first, keeps equal times in their given order and can
 * be limited to part of a list. Times are small second counts, and the results are compared by id.
 */
#include "core/model/EmailRecordOrder.hpp"

#include "core/base/Date.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

// Holds just an id and a time, which is enough for the sort to accept it.
struct Record {
    std::string id;
    Date receivedAt;
};

std::vector<std::string> ids(const std::vector<Record>& records) {
    std::vector<std::string> out;
    for (const Record& record : records) {
        out.push_back(record.id);
    }
    return out;
}

// Three records share second 200 and must come out as they went in, so a sort that is not stable
// would break this.
TEST(EmailRecordOrderTest, NewestFirstAndStableForEqualTimes) {
    std::vector<Record> records = {{"stored-old", dateFromSeconds(100)},
                                   {"stored-tie", dateFromSeconds(200)},
                                   {"new-newest", dateFromSeconds(300)},
                                   {"new-tie-1", dateFromSeconds(200)},
                                   {"new-tie-2", dateFromSeconds(200)}};
    sortEmailRecordsNewestFirst(records);
    EXPECT_EQ(ids(records), (std::vector<std::string>{"new-newest", "stored-tie", "new-tie-1",
                                                      "new-tie-2", "stored-old"}));
}

TEST(EmailRecordOrderTest, OrdersOnlyTheGivenRange) {
    std::vector<Record> records = {{"a", dateFromSeconds(1)},
                                   {"b", dateFromSeconds(2)},
                                   {"c", dateFromSeconds(3)},
                                   {"d", dateFromSeconds(4)}};
    // The range is half-open: only indexes 1 and 2 change places. "d" stays last although it is
    // the newest.
    sortEmailRecordsNewestFirst(records, 1, 3);
    EXPECT_EQ(ids(records), (std::vector<std::string>{"a", "c", "b", "d"}));
    sortEmailRecordsNewestFirst(records, 3, 99); // bounds past the end are clamped
    std::vector<Record> empty;
    sortEmailRecordsNewestFirst(empty);
    EXPECT_TRUE(empty.empty());
}

} // namespace
} // namespace tovrin
