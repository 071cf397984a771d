#include "core/base/ItemId.hpp"

#include "core/base/SecureRandom.hpp"

#include <gtest/gtest.h>
#include <set>

namespace tovrin {
namespace {

TEST(ItemIdTest, IsLowerCaseCanonicalVersion4) {
    // xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx, lower-case hex
    const auto canonical = [](const std::string& id) {
        if (id.size() != 36 || id[14] != '4' ||
            std::string("89ab").find(id[19]) == std::string::npos) {
            return false;
        }
        for (std::size_t i = 0; i < id.size(); ++i) {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            if (dash ? id[i] != '-'
                     : std::string("0123456789abcdef").find(id[i]) == std::string::npos) {
                return false;
            }
        }
        return true;
    };
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = newItemId();
        ASSERT_TRUE(canonical(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(ItemIdTest, FailingRandomSourceRaisesInsteadOfAWeakId) {
    setRandomSourceForTesting([](std::span<std::uint8_t>) { return false; });
    EXPECT_THROW(newItemId(), RandomSourceError);
    EXPECT_THROW(secureRandomBytes(32), RandomSourceError);
    setRandomSourceForTesting(nullptr);
    EXPECT_EQ(newItemId().size(), 36u);
}

} // namespace
} // namespace tovrin
