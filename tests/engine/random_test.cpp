// The shared generator's draws are our own, so a seed plays the same level with any standard
// library. The expected values were worked out by hand from the Mersenne Twister's published
// recurrence, independently of any library's distributions.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

#include "core/random.h"

namespace {

TEST(RandomTest, KnownSequencesForFixedSeeds) {
    stove::Random r;
    r.seed(1);
    EXPECT_EQ(r.next(), 1791095845u);  // the generator itself, as every library has it
    EXPECT_EQ(r.next(), 4282876139u);

    struct IntCase {
        uint32_t seed;
        int lo, hi;
        std::vector<int> expected;
    };
    const IntCase intCases[] = {
        {1, 0, 9, {5, 9, 4, 8, 3, 3, 1, 1, 9, 2}},
        {5489, -1000000000, 1000000000, {499211611, -418130698, 890346733, 586334584}},
    };
    for (const auto& c : intCases) {
        r.seed(c.seed);
        std::vector<int> got;
        for (size_t i = 0; i < c.expected.size(); ++i) got.push_back(r.uniformInt(c.lo, c.hi));
        EXPECT_EQ(got, c.expected) << "seed " << c.seed << " [" << c.lo << ", " << c.hi << "]";
    }

    r.seed(7);
    EXPECT_DOUBLE_EQ(r.uniformReal(0, 1), 0.07630828937395717);
    EXPECT_DOUBLE_EQ(r.uniformReal(0, 1), 0.7799187922401146);
    r.seed(7);
    EXPECT_DOUBLE_EQ(r.uniformReal(2.5, 4.0), 2.6144624340609357);

    r.seed(3);
    std::vector<int> order(8);
    std::iota(order.begin(), order.end(), 0);
    r.shuffle(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{5, 4, 6, 0, 7, 1, 3, 2}));
}

TEST(RandomTest, DrawsStayInsideTheirBounds) {
    stove::Random r;
    r.seed(11);
    struct Bounds {
        int lo, hi;
    };
    // A one-value span, a small one, a span that does not divide 2^32, and the whole int range.
    for (const Bounds b : {Bounds{4, 4}, Bounds{1, 2}, Bounds{-3, 3}, Bounds{0, 2000000000},
                           Bounds{INT_MIN, INT_MAX}}) {
        int seenLo = INT_MAX, seenHi = INT_MIN;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.uniformInt(b.lo, b.hi);
            ASSERT_GE(v, b.lo);
            ASSERT_LE(v, b.hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        if (static_cast<long long>(b.hi) - b.lo < 10) {  // small spans reach both ends
            EXPECT_EQ(seenLo, b.lo);
            EXPECT_EQ(seenHi, b.hi);
        }
    }
    EXPECT_EQ(r.uniformInt(5, 2), 5);  // an empty range gives its low end
    for (int i = 0; i < 2000; ++i) {
        const double v = r.uniformReal(-1.0, 1.0);
        ASSERT_GE(v, -1.0);
        ASSERT_LT(v, 1.0);
    }
    EXPECT_EQ(r.uniformReal(2.0, 2.0), 2.0);
}

TEST(RandomTest, ShuffleKeepsEveryElementAndReachesEveryOrder) {
    stove::Random r;
    r.seed(2);
    std::vector<std::vector<int>> seen;
    for (int round = 0; round < 600; ++round) {
        std::vector<int> v{0, 1, 2};
        r.shuffle(v.begin(), v.end());
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2}));
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    std::vector<int> empty, one{9};
    r.shuffle(empty.begin(), empty.end());
    r.shuffle(one.begin(), one.end());
    EXPECT_EQ(one, std::vector<int>{9});
}

}  // namespace
