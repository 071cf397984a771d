/*
 * Checks the form and uniqueness of new ids, and that a failing random source raises an error.
 */
#include "core/base/ItemId.hpp"

#include "core/base/SecureRandom.hpp"
#include "support/ItemIdChecks.hpp"
#include "support/RandomSourceOverride.hpp"

#include <gtest/gtest.h>
#include <set>

namespace tovrin {
namespace {

TEST(ItemIdTest, IsLowerCaseCanonicalVersion4) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = newItemId();
        ASSERT_TRUE(testing::isNewItemId(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(ItemIdTest, FailingRandomSourceRaisesInsteadOfAWeakId) {
    testing::setRandomSource([](std::span<std::uint8_t>) { return false; });
    EXPECT_THROW(newItemId(), RandomSourceError);
    EXPECT_THROW(secureRandomBytes(32), RandomSourceError);
    // Brings back the working source, as the next line shows. EXPECT_THROW carries on after a
    // failure, so this reset is still reached.
    testing::setRandomSource(nullptr);
    EXPECT_EQ(newItemId().size(), 36u);
}

} // namespace
} // namespace tovrin
