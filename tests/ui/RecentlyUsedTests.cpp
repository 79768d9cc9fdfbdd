#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/RecentlyUsed.h"

namespace torvane {
namespace {

using Kept = RecentlyUsed<int, std::string, std::hash<int>>;

std::vector<int> keptOf(Kept& kept, int upTo) {
    std::vector<int> keys;
    for (int key = 0; key <= upTo; ++key) {
        if (kept.find(key) != nullptr) keys.push_back(key);
    }
    return keys;
}

// Which keys stay when a fifth value comes to a map of four, after the given keys were looked up.
TEST(RecentlyUsed, AValueLookedUpSinceItCameOutlivesOnesNotLookedUp) {
    struct Case {
        std::vector<int> lookedUp;
        std::vector<int> kept;  // after 4 is added
    };
    const Case cases[] = {
        {{}, {1, 2, 3, 4}},            // the oldest goes
        {{0}, {0, 2, 3, 4}},           // the oldest had a look: the next oldest goes
        {{0, 1, 2}, {0, 1, 2, 4}},     // only the one not looked up goes
        {{0, 1, 2, 3}, {1, 2, 3, 4}},  // all looked up: each gets its second chance, then the oldest goes
        {{9}, {1, 2, 3, 4}},           // a missing key marks nothing
    };
    for (const auto& each : cases) {
        Kept kept(4);
        for (int key = 0; key < 4; ++key) kept.add(key, std::to_string(key));
        for (const int key : each.lookedUp) kept.find(key);
        kept.add(4, "4");
        EXPECT_EQ(kept.size(), 4u);
        EXPECT_EQ(keptOf(kept, 9), each.kept) << "looked up: " << each.lookedUp.size();
    }
}

// A value given its second chance goes at the next squeeze unless looked up again; what is found is
// the value added under the key.
TEST(RecentlyUsed, ASecondChanceLastsUntilTheNextSqueeze) {
    Kept kept(2);
    kept.add(0, "zero");
    kept.add(1, "one");
    ASSERT_NE(kept.find(0), nullptr);
    kept.add(2, "two");  // 0 had a look: 1 goes, 0 moves up
    EXPECT_EQ(kept.find(1), nullptr);
    kept.add(3, "three");  // 0, the oldest again, was not looked up since: it goes
    ASSERT_NE(kept.find(3), nullptr);
    EXPECT_EQ(*kept.find(3), "three");
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.find(0), nullptr);
    EXPECT_EQ(*kept.find(2), "two");
}

} // namespace
} // namespace torvane
