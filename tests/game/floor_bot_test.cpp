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

namespace {

// Game seconds at which the bot made each of its taps (a double tap's second tap included) over
// the first `seconds` of level 1.
std::vector<double> tapTimes(const bot::BotOptions& options, double seconds) {
    harness::Harness h;
    EXPECT_TRUE(bot::startBotLevel(1, 1, 5, false));
    bot::Bot player(options);
    std::vector<double> times;
    constexpr float dt = 1.0f / 60.0f;
    for (int frame = 0; frame * dt < seconds; ++frame) {
        const int before = player.tapsMade();
        player.update(dt);
        if (player.tapsMade() > before) times.push_back(frame * dt);
        stove::director().tick(dt);
    }
    return times;
}

}  // namespace

TEST(FloorBot, HumanPaceWaitsItsReactionDelayAndKeepsToItsTapRate) {
    const bot::BotOptions human = bot::paceOptions(bot::Pace::Human);
    EXPECT_GT(human.reactionDelay, 0.0f);
    EXPECT_GT(human.maxTapsPerSecond, 0.0f);

    // Deciding every frame, a reaction delay holds the first tap back by the delay exactly.
    const bot::BotOptions quick{.decisionInterval = 1.0f / 60.0f};
    bot::BotOptions slow = quick;
    slow.reactionDelay = 0.5f;
    const std::vector<double> atOnce = tapTimes(quick, 15);
    const std::vector<double> delayed = tapTimes(slow, 15);
    ASSERT_FALSE(atOnce.empty());
    ASSERT_FALSE(delayed.empty());
    EXPECT_NEAR(delayed.front() - atOnce.front(), 0.5, 2.0 / 60.0);

    // At a person's pace two gestures are never closer than the cap allows; only the second tap
    // of a double tap follows its first more quickly.
    const std::vector<double> paced = tapTimes(human, 40);
    ASSERT_GT(paced.size(), 10u);
    for (size_t i = 1; i < paced.size(); ++i) {
        const double gap = paced[i] - paced[i - 1];
        if (std::abs(gap - human.doubleTapGap) < 2.0 / 60.0) continue;
        EXPECT_GE(gap, 1.0 / human.maxTapsPerSecond - 1.0 / 60.0) << "tap " << i;
    }
}

TEST(FloorBot, HumanPaceStillWinsTheFirstLevelAndSaysItsPace) {
    harness::Harness h;
    bot::LevelRunResult r = bot::playLevel(1, 1, 2, 1800, bot::Pace::Human);
    const std::string line = bot::toJsonLine(r);
    SCOPED_TRACE(line);
    EXPECT_TRUE(r.won);
    EXPECT_NE(line.find("\"pace\":\"human\""), std::string::npos);
    // A run at full pace reads as it always has: no pace in its line.
    EXPECT_EQ(bot::toJsonLine(bot::LevelRunResult{}).find("pace"), std::string::npos);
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
