// The autoplay bot plays whole levels of the first truck through taps, from the target screen to
// the result popup, with every item at its first level.
#include <gtest/gtest.h>

#include "bot/level_run.h"
#include "content/ItemLevels.h"
#include "floor/FloorTags.h"
#include "floor/PATopPanel.h"
#include "harness/harness.h"
#include "kitchen/Truck_1.h"
#include "level/PlayareaEntry.h"
#include "runtime/director.h"
#include "scene/label.h"
#include "state/Boosters.h"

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

TEST(FloorBot, RunStoppedMidLevelReportsTheLevelAsItStands) {
    harness::Harness h;
    // A finished level's record left in the store must not stand in for this level's progress.
    setFinalAchivedTarget(99);
    setTotalCoinEarn(999);
    ASSERT_TRUE(bot::startBotLevel(1, 20, 3, false));
    bot::LevelRunResult r = bot::playRunningLevel(
        1, 20, 3, [](float dt) { stove::director().tick(dt); }, 40);
    SCOPED_TRACE(bot::toJsonLine(r));
    auto* controller = h.findByTag<PATopPanel>(FloorTag::Controller);
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(r.won);
    EXPECT_GT(r.served, 0);
    EXPECT_GT(r.progress, 0);
    EXPECT_EQ(controller->getGoalLabel()->getString(),
              std::to_string(r.progress) + "/" + std::to_string(r.target));
    EXPECT_EQ(r.coins, controller->getTotalCoins());
}

// A damaged or edited save may hold any item value: a level played with every base coin value
// at the top (or the bottom) of the int range still runs to its end with its sums in range: no
// overflow to a negative goal or progress (whether the goal is met then depends on tips).
TEST(FloorBot, HugeStoredItemValuesStillGiveAPlayableLevel) {
    for (int huge : {2147483647, 1000000, -2147483647 - 1}) {
        harness::Harness h;
        setupConfig(1);
        for (int item = 666; item <= 682; ++item) {
            setItemInitCoin(1, item, huge);
            setItemInitPatience(1, item, huge < 0 ? huge : 5);
        }
        bot::LevelRunResult r = bot::playLevel(1, 1, 1);
        SCOPED_TRACE(bot::toJsonLine(r));
        EXPECT_TRUE(r.played);
        EXPECT_GT(r.target, 0);
        EXPECT_GE(r.progress, 0);
        EXPECT_GE(r.coins, 0);
        EXPECT_EQ(r.lost, 0);
        if (huge > 0) {
            EXPECT_GT(r.progress, r.target / 2) << "every customer was served";
        }
    }
}
