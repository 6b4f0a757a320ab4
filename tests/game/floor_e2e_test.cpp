// From launch to the won popup of the first level of truck 1, by taps only: the title's play
// button, then the bot cooking and serving through the target screen and the level.
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "bot/level_run.h"
#include "content/ItemLevels.h"
#include "floor/FloorTags.h"
#include "floor/LevelSuccess.h"
#include "harness/harness.h"
#include "kitchen/Truck_1.h"
#include "menus/MainScreen.h"
#include "scene/sprite.h"
#include "state/Boosters.h"
#include "state/Wallet.h"

TEST(FloorEndToEnd, LaunchToTheFirstLevelWon) {
    harness::Harness h;
    startApplication().applicationDidFinishLaunching();
    h.step();
    auto* title = h.find<MainScreen>();
    ASSERT_NE(title, nullptr);
    int coins = getCoin();
    int diamonds = getDiamond();
    // The play button slides in; it takes taps once it has arrived.
    h.advance(3.0f);
    h.tapNode(title->getPlayButton());
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<Truck_1>() != nullptr; }, 3));

    bot::LevelRunResult r = bot::playRunningLevel(1, 1, 0, [&](float) { h.step(); }, 600);
    ASSERT_TRUE(r.won) << bot::toJsonLine(r);
    auto* won = h.find<LevelSuccess>();
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->getTag(), FloorTag::LevelResult);
    EXPECT_EQ(getCoin(), coins + getTotalCoinEarn());
    EXPECT_GT(getTotalCoinEarn(), 0);
    EXPECT_EQ(getDiamond(), diamonds + 5);
    EXPECT_EQ(getReachLevel(1), 2);
    // What the player sees: the level's coins on the popup.
    EXPECT_NE(h.findLabel("X" + std::to_string(getTotalCoinEarn())), nullptr);
}
