// The autoplay bot plays whole levels of the first truck through taps, from the target screen to
// the result popup, with every item at its first level.
#include <gtest/gtest.h>

#include "bot/level_run.h"
#include "harness/harness.h"

TEST(FloorBot, WinsTheFirstLevelsOfTheFirstTruck) {
    for (int level = 1; level <= 4; ++level) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            harness::Harness h;
            bot::LevelRunResult r = bot::playLevel(1, level, seed);
            SCOPED_TRACE(bot::toJsonLine(r));
            EXPECT_TRUE(r.won);
            EXPECT_GE(r.progress, r.target);
            // Customers still waiting when a timed level's clock runs out count as lost.
            if (level != 3) {
                EXPECT_EQ(r.lost, 0);
            }
        }
    }
}

TEST(FloorBot, SameSeedPlaysTheSameLevel) {
    auto play = [](uint32_t seed) {
        harness::Harness h;
        bot::LevelRunResult r = bot::playLevel(1, 3, seed);
        r.wallSeconds = 0;
        return bot::toJsonLine(r);
    };
    EXPECT_EQ(play(7), play(7));
}
