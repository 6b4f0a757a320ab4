// From launch to the won popup of the first level of the second and of the third truck: the game
// starts on its title, the first level of the truck is entered as the host's level option enters
// it, and the bot cooks and serves by taps through the target screen and the level.
#include <gtest/gtest.h>

#include <string>

#include "app/AppDelegate.h"
#include "app/Game.h"
#include "bot/level_run.h"
#include "content/ItemLevels.h"
#include "floor/FloorTags.h"
#include "floor/LevelSuccess.h"
#include "harness/harness.h"
#include "kitchen/Truck_2.h"
#include "kitchen/Truck_3.h"
#include "menus/MainScreen.h"
#include "state/Boosters.h"
#include "state/Wallet.h"

class TruckEndToEnd : public ::testing::TestWithParam<int> {};

TEST_P(TruckEndToEnd, LaunchToTheFirstLevelWon) {
    const int truck = GetParam();
    harness::Harness h;
    startApplication().applicationDidFinishLaunching();
    h.step();
    ASSERT_NE(h.find<MainScreen>(), nullptr);
    const int coins = getCoin();
    const int diamonds = getDiamond();
    ASSERT_EQ(getReachLevel(truck), 1);

    ASSERT_TRUE(game::startLevel(truck, 1, {.replaceRunning = true}));
    ASSERT_TRUE(h.advanceUntil(
        [&] { return truck == 2 ? h.find<Truck_2>() != nullptr : h.find<Truck_3>() != nullptr; },
        3));
    EXPECT_EQ(h.find<MainScreen>(), nullptr);

    bot::LevelRunResult r = bot::playRunningLevel(
        truck, 1, 0, [&](float) { h.step(); }, 600);
    ASSERT_TRUE(r.won) << bot::toJsonLine(r);
    EXPECT_EQ(r.lost, 0);
    auto* won = h.find<LevelSuccess>();
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->getTag(), FloorTag::LevelResult);
    EXPECT_GT(getTotalCoinEarn(), 0);
    EXPECT_EQ(getCoin(), coins + getTotalCoinEarn());
    EXPECT_EQ(getDiamond(), diamonds + 5);
    EXPECT_EQ(getReachLevel(truck), 2);
    EXPECT_NE(h.findLabel("X" + std::to_string(getTotalCoinEarn())), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckEndToEnd, ::testing::Values(2, 3));
