/*
 * Checks that an AuditEvent needs all its keys and is written back exactly as it was read, spaces
 * included.
 */
#include "core/model/AuditEvent.hpp"

#include "support/DecodingExpectations.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

// Keys stand in alphabetical order because the encoder's output is compared with this text byte
// for byte.
constexpr const char* storedEvent =
    R"({"action":"read","actor":"cli","decision":"approved","detail":" via prompt ",)"
    R"("id":"e1","targetName":" GitHub ","timestamp":"2024-05-06T07:08:09Z"})";

TEST(AuditEventTest, RoundTripsEveryKeyAsStored) {
    const AuditEvent event = json::decodeDocument<AuditEvent>(storedEvent);
    // 1714979289 is 2024-05-06T07:08:09Z in Unix seconds.
    EXPECT_EQ(event, (AuditEvent{"e1", dateFromSeconds(1714979289), "cli", " GitHub ", "read",
                                 "approved", " via prompt "}));
    EXPECT_EQ(json::encodeDocument(event), storedEvent);
}

TEST(AuditEventTest, EveryKeyIsRequired) {
    testing::expectEveryKeyRequired<AuditEvent>(storedEvent);
}

} // namespace
} // namespace tovrin
