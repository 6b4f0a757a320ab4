// The popups of a level: the won popup's pay-out and double-coins video, the lost popup, and
// pausing through the booster bar.
#include <gtest/gtest.h>

#include "app/NativeBridge.h"
#include "commit_cut.h"
#include "floor/BoosterTopPanel.h"
#include "floor/LevelFail.h"
#include "floor/LevelSuccess.h"
#include "floor/PauseScreen.h"
#include "floor_fixture.h"
#include "menus/LevelScreen.h"
#include "menus/TruckSelection.h"
#include "scene/label.h"
#include "state/SavedState.h"
#include "state/Wallet.h"

namespace {

constexpr stove::Vec2 kDoubleCoins{330, 421};
// Next and Try again sit at the same point because they belong to different popups, the won and
// the lost one.
constexpr stove::Vec2 kNext{574, 144};
constexpr stove::Vec2 kTryAgain{574, 144};
constexpr stove::Vec2 kPause{50, 590};
constexpr stove::Vec2 kContinue{639, 144};

}  // namespace

TEST_F(FloorTest, WonPopupPaysAndDoublesTheCoinsOnceAfterTheVideo) {
    startLevel({.goalValue = {5, 1}, .orders = {{701}}});
    // Read after the level starts and before serving, so the later difference is the pay-out
    // alone.
    int coins = getCoin();
    ASSERT_TRUE(waitForCustomers(1));
    serveJuice();
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<LevelSuccess>() != nullptr; }, 6));
    int earned = getTotalCoinEarn();
    // The first pay-out is already in the wallet when the popup appears; no tap is needed for it.
    EXPECT_EQ(getCoin(), coins + earned);
    // Taps before the entry lock has run out do nothing.
    h.tap(kDoubleCoins);
    EXPECT_EQ(host->count(RecordingHost::Call::RewardedVideo), 0);
    h.advance(1.6f);
    h.tap(kDoubleCoins);
    EXPECT_EQ(host->count(RecordingHost::Call::RewardedVideo), 1);
    Native::VideoDone();
    h.advance(0.5f);
    // The video adds the earnings a second time: with 10 earned, the wallet stands at coins + 20
    // and the label reads X20.
    EXPECT_EQ(getCoin(), coins + 2 * earned);
    EXPECT_EQ(h.find<LevelSuccess>()->getCoinLabel()->getString(),
              "X" + std::to_string(2 * earned));
    // The button is moved far off the screen, so a second tap cannot ask for another video.
    EXPECT_EQ(h.find<LevelSuccess>()->getDoubleCoinsButton()->getPositionX(), 100000);
    h.advance(2);
    EXPECT_EQ(getCoin(), coins + 2 * earned);

    h.tap(kNext);
    // Checked before time advances, since the truck selection clears this flag once it has used
    // it.
    EXPECT_TRUE(readBool("isLevelScreenOpen"));
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<TruckSelection>() != nullptr; }, 1));
    EXPECT_EQ(host->count(RecordingHost::Call::Interstitial), 1);
}

TEST_F(FloorTest, LostPopupShowsHowFarTheGoalGotAndCountsEverySecondLoss) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // One juice earns less than 50 coins and only one customer comes, so each attempt is lost.
        startLevel({.goalValue = {50, 1}, .orders = {{701}}});
        ASSERT_TRUE(waitForCustomers(1));
        serveJuice();
        ASSERT_TRUE(declineSecondChance());
        std::string earned = std::to_string(getTotalCoinEarn());
        EXPECT_EQ(h.find<LevelFail>()->getProgressLabel()->getString(), earned + "/50");
        // The event goes out on the second loss and the third adds none, so the count runs 0, 1,
        // 1.
        EXPECT_EQ(host->analytics().size(), attempt >= 2 ? 1u : 0u);
    }
    // The entry dates from the second attempt but is compared with the third's coins, which works
    // because each attempt earns the same.
    EXPECT_EQ(host->analytics()[0], "LevelFail_T1_L2_Coin50_" + std::to_string(getTotalCoinEarn()));
    h.advance(1.0f);
    h.tap(kTryAgain);
    EXPECT_TRUE(readBool("isLevelScreenOpen"));
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<TruckSelection>() != nullptr; }, 1));
    // The truck selection reopens the map of the truck just played, and the flag is spent.
    EXPECT_NE(h.find<LevelScreen>(), nullptr);
    EXPECT_FALSE(readBool("isLevelScreenOpen"));
}

TEST_F(FloorTest, LostLikesLevelShowsTheLikesNotTheCoins) {
    // One customer can leave at most one like, so a goal of three is always lost.
    startLevel({.goalType = {GoalType::Likes, GoalType::Customers}, .goalValue = {3, 1}});
    ASSERT_TRUE(waitForCustomers(1));
    serveJuice();
    ASSERT_TRUE(declineSecondChance());
    // Coins above 3 make sure the 1/3 below cannot come from the coin total.
    EXPECT_GT(getTotalCoinEarn(), 3);
    EXPECT_EQ(h.find<LevelFail>()->getProgressLabel()->getString(), "1/3");
}

TEST_F(FloorTest, PauseFreezesTheLevelUntilContinue) {
    startLevel({.orders = {{702}}});
    ASSERT_TRUE(waitForCustomers(1));
    CustOrderPopup* b = waiting()[0];
    h.tap(kPause);
    h.advance(0.35f);
    ASSERT_NE(h.find<PauseScreen>(), nullptr);
    EXPECT_EQ(h.find<PauseScreen>()->getTag(), FloorTag::Pause);
    // Taken once the pause screen is up, so the five seconds below must leave it unchanged.
    float patience = b->getProgressPercentage();
    // A booster bought meanwhile shows on the bar within a second of coming back.
    INCBooster(BoosterId::Candy, 3);
    h.advance(5);
    EXPECT_FLOAT_EQ(b->getProgressPercentage(), patience);
    h.tap(kContinue);
    h.advance(0.4f);
    EXPECT_EQ(h.find<PauseScreen>(), nullptr);
    h.advance(1.0f);
    EXPECT_LT(b->getProgressPercentage(), patience);
    // Exactly 3 also relies on the stock of Candy being empty at the start.
    EXPECT_EQ(h.find<BoosterTopPanel>()->getBoosterLabel(BoosterId::Candy)->getString(), "3");
}

TEST_F(FloorTest, LeavingThroughThePauseScreenReopensTheTrucksLevelMap) {
    startLevel({.orders = {{702}}});
    ASSERT_TRUE(waitForCustomers(1));
    h.tap(kPause);
    // Longer than the 0.35 s used above, because the exit button must have popped in before it can
    // be tapped.
    h.advance(1.5f);
    ASSERT_NE(h.find<PauseScreen>(), nullptr);
    h.tapNode(h.find<PauseScreen>()->getExitButton());
    EXPECT_TRUE(readBool("isLevelScreenOpen"));
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<TruckSelection>() != nullptr; }, 1));
    EXPECT_NE(h.find<LevelScreen>(), nullptr) << "the map of the truck just left";
    EXPECT_FALSE(readBool("isLevelScreenOpen"));
}

// A won level's pay-out is one step of the save: a game killed before any commit of the level's
// end leaves the coins, the diamonds and the reach level as they were, or all three paid: the
// level's coins, its 5 diamonds and the next level open.
TEST_F(FloorTest, AKillAtAnyCommitOfAWonLevelsEndPaysAllOfItOrNothing) {
    struct Owned {
        int coins, diamonds, reach;
    };
    auto owned = [] { return Owned{getCoin(), getDiamond(), getReachLevel(1)}; };
    CommitCut cut(h);
    // Plays the level to its won popup with the game killed before the nth commit after the
    // serve (0: none); returns what the save holds then, and what it held before.
    auto play = [&](int n) {
        startLevel({.goalValue = {5, 1}, .orders = {{701}}});
        DECCoin(getCoin());
        INCCoin(300);
        DECDiamond(getDiamond());
        INCDiamond(40);
        const Owned before = owned();
        EXPECT_TRUE(waitForCustomers(1));
        cut.arm(n);
        serveJuice();
        EXPECT_TRUE(h.advanceUntil([&] { return h.find<LevelSuccess>() != nullptr; }, 6));
        h.advance(0.5f);
        return before;
    };
    const Owned before = play(0);
    const int commits = cut.commits();
    const Owned paid = owned();
    const int earned = getTotalCoinEarn();
    ASSERT_GT(earned, 0);
    ASSERT_EQ(paid.coins, before.coins + earned);
    ASSERT_EQ(paid.diamonds, before.diamonds + 5);
    ASSERT_EQ(paid.reach, before.reach + 1);
    ASSERT_GE(commits, 1);
    for (int n = 1; n <= commits; ++n) {
        SCOPED_TRACE("killed before commit " + std::to_string(n) + " of " + std::to_string(commits));
        const Owned start = play(n);
        cut.crash();
        const Owned left = owned();
        const bool nothing = left.coins == start.coins && left.diamonds == start.diamonds &&
                             left.reach == start.reach;
        const bool all = left.coins == start.coins + getTotalCoinEarn() &&
                         left.diamonds == start.diamonds + 5 && left.reach == start.reach + 1;
        EXPECT_TRUE(nothing || all) << "coins " << start.coins << " -> " << left.coins
                                    << ", diamonds " << start.diamonds << " -> " << left.diamonds
                                    << ", reach " << start.reach << " -> " << left.reach;
    }
}
