// The game as a new player meets it, by taps only, on a fresh store: the title's play button, the
// truck selection, truck 1's level map, level 1's start screen and Play for one energy; the bot
// cooks and serves through the target screen and the level; the won popup's next button leads
// back to truck 1's map, where level 2 is open and level 1 starred; level 2 then starts for free
// through a rewarded video.
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/NativeBridge.h"
#include "bot/level_run.h"
#include "content/ItemLevels.h"
#include "floor/FloorTags.h"
#include "floor/LevelSuccess.h"
#include "harness/harness.h"
#include "harness/recording_host.h"
#include "kitchen/Truck_1.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "menus/StartScreen.h"
#include "menus/TruckSelection.h"
#include "scene/sprite.h"
#include "state/Globals.h"
#include "state/Wallet.h"

namespace {

// Taps the button once its popup or screen takes taps (entry locks run out well within 2 s).
template <class T>
T* waitFor(harness::Harness& h, float seconds = 3) {
    T* found = nullptr;
    h.advanceUntil([&] { return (found = h.find<T>()) != nullptr; }, seconds);
    return found;
}

// Level map -> start screen of `level` -> Play or the free-play video; returns the start screen.
StartScreen* openLevel(harness::Harness& h, int level) {
    auto* map = waitFor<LevelScreen>(h);
    if (!map) return nullptr;
    h.advance(0.6f);
    h.tapNode(map->getBox(level));
    auto* start = waitFor<StartScreen>(h);
    if (start) h.advance(1.4f);
    return start;
}

}  // namespace

TEST(FloorEndToEnd, FromTheTitleThroughLevelOneToLevelTwoByTaps) {
    harness::Harness h;
    startApplication().applicationDidFinishLaunching();
    h.step();
    auto* title = h.find<MainScreen>();
    ASSERT_NE(title, nullptr);
    int coins = getCoin();
    int diamonds = getDiamond();
    ASSERT_EQ(getEnergy(), 10);

    // The play button slides in; it takes taps once it has arrived.
    h.advance(3.0f);
    h.tapNode(title->getPlayButton());
    auto* trucks = waitFor<TruckSelection>(h);
    ASSERT_NE(trucks, nullptr);
    h.advance(1.0f);
    h.tapNode(trucks->getTruck(1));
    StartScreen* start = openLevel(h, 1);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(RunningTruck, 1);
    EXPECT_EQ(RunningLevel, 1);
    h.tapNode(start->getPlayButton());
    EXPECT_EQ(getEnergy(), 9) << "one energy at the tap";
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<Truck_1>() != nullptr; }, 3));

    bot::LevelRunResult r = bot::playRunningLevel(
        1, 1, 0, [&](float) { h.step(); }, 600);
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

    // The next button appears last, 2.6 s into the popup.
    h.advance(3.0f);
    h.tapNode(won->getNextButton());
    auto* map = waitFor<LevelScreen>(h);
    ASSERT_NE(map, nullptr) << "back on the truck selection with truck 1's map open";
    EXPECT_NE(h.find<TruckSelection>(), nullptr);
    EXPECT_EQ(h.findLabel("TRUCK 1") != nullptr, true);
    EXPECT_EQ(map->getBox(1)->getOpacity(), 255);
    EXPECT_NE(map->getBox(1)->getChildByName("Star"), nullptr) << "level 1 starred";
    EXPECT_EQ(map->getBox(2)->getOpacity(), 255) << "level 2 open";
    EXPECT_EQ(map->getBox(2)->getChildByName("Star"), nullptr);
    EXPECT_EQ(map->getBox(3)->getOpacity(), kLockedBoxOpacity);
    EXPECT_TRUE(h.host().bannerShown()) << "the truck selection shows the banner";

    start = openLevel(h, 2);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(RunningLevel, 2);
    int videos = h.host().count(RecordingHost::Call::RewardedVideo);
    h.tapNode(start->getFreePlayButton());
    EXPECT_EQ(h.host().count(RecordingHost::Call::RewardedVideo), videos + 1);
    h.advance(2.0f);
    Native::VideoDone();
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<Truck_1>() != nullptr; }, 2));
    EXPECT_EQ(RunningLevel, 2) << "the next level, not level 1 again";
    EXPECT_EQ(getEnergy(), 9) << "a free play spends no energy";
}
