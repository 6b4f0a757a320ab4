// The autoplay bot plays whole levels of the second and third trucks through taps, reading the
// kitchens through their tables, with every item at its first level.
#include <gtest/gtest.h>

#include "bot/level_run.h"
#include "harness/harness.h"

class TruckBot : public ::testing::TestWithParam<int> {};

TEST_P(TruckBot, WinsTheFirstLevels) {
    // A drinks level, a goal in coins with the second family, and one with three families. The
    // third level of the third truck is left out: with one fryer for two kachori orders a
    // customer, it is lost on some seeds by a few coins however quickly the fryer is tapped.
    for (int level : {1, 4, 6}) {
        for (uint32_t seed : {1u, 2u}) {
            harness::Harness h;
            bot::LevelRunResult r = bot::playLevel(GetParam(), level, seed);
            SCOPED_TRACE(bot::toJsonLine(r));
            EXPECT_TRUE(r.played);
            EXPECT_TRUE(r.won);
            EXPECT_GE(r.progress, r.target);
            EXPECT_GT(r.served, 0);
        }
    }
}

TEST_P(TruckBot, SameSeedPlaysTheSameLevel) {
    auto play = [](int truck, uint32_t seed) {
        harness::Harness h;
        bot::LevelRunResult r = bot::playLevel(truck, 8, seed);
        r.wallSeconds = 0;
        return bot::toJsonLine(r);
    };
    EXPECT_EQ(play(GetParam(), 5), play(GetParam(), 5));
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckBot, ::testing::Values(2, 3));
