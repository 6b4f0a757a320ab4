// The way from the truck selection into a level, through taps: the top bar's energy refill and its
// one-popup-at-a-time rule, the truck pages and their arrows, the level map's locks and stars,
// and the start screen's energy, free play and before-level boosters.
#include <cmath>

#include "app/NativeBridge.h"
#include "content/ItemLevels.h"
#include "kitchen/Truck_1.h"
#include "level/PlayareaEntry.h"
#include "menus/MainScreen.h"
#include "menus/SettingPopup.h"
#include "menus_fixture.h"
#include "shops/BoosterPurchase.h"
#include "shops/CoinShop.h"
#include "shops/DiamondShop.h"
#include "shops/EnergyShop.h"
#include "state/Boosters.h"
#include "ui/scroll_view.h"

using namespace stove;

// The refill works in whole intervals of 600 s: 1250 s make two units and 599 s none. The new
// total stops at 10, and reaching 10 through a grant stops the timer, while a bar that is already
// full leaves it alone.
TEST_F(MenusTest, TopBarGrantsTheEnergyBacklogInOneStepCappedAndDropsTheRemainder) {
    struct Case {
        int energy;
        int secondsAgo;
        int after;
        bool timerRunning;
    };
    const Case cases[] = {
        {7, 1250, 9, true},    // two full intervals; 50 s are dropped, the timer restarts
        {9, 1900, 10, false},  // three are due, the cap takes two of them away
        {9, 650, 10, false},   // full: the timer stops
        {10, 5000, 10, true},  // nothing happens at full energy, whatever the timer says
        {4, 599, 4, true},     // not yet
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: energy 7 and 1250 s read as
        // 71250.
        SCOPED_TRACE(c.energy * 10000 + c.secondsAgo);
        setWallet(100, 20, c.energy);
        // The time is stamped first and the wall clock moved after, so the gap between them is the
        // backlog to grant.
        SaveTimeGlobal(kEnergyTimer);
        h.advanceWallClock(c.secondsAgo);
        // A new truck selection brings a new top bar, which settles the backlog as it comes up.
        openTrucks();
        EXPECT_EQ(getEnergy(), c.after);
        EXPECT_EQ(bar()->getNumber(kEnergy)->getString(), std::to_string(c.after));
        EXPECT_EQ(getTimerStatus(kEnergyTimer), c.timerRunning);
    }
    // After a grant the next unit takes a full interval again.
    setWallet(100, 20, 7);
    // Repeats the first case and goes on from it. Had the 50 s remainder been kept, the 599 s
    // below would make 649 s and grant a unit too early; as it is dropped, the unit comes at 600
    // s.
    SaveTimeGlobal(kEnergyTimer);
    h.advanceWallClock(1250);
    openTrucks();
    ASSERT_EQ(getEnergy(), 9);
    h.advanceWallClock(599);
    // Moving the wall clock alone runs no updates; this gives the bar scene time to notice the
    // change.
    h.advance(0.2f);
    EXPECT_EQ(getEnergy(), 9);
    h.advanceWallClock(1);
    h.advance(0.2f);
    EXPECT_EQ(getEnergy(), 10);
}

TEST_F(MenusTest, TopBarNumbersFollowTheWalletAndPulse) {
    openTrucks();
    EXPECT_EQ(bar()->getNumber(kCoins)->getString(), "100");
    INCCoin(25);
    // Just over 0.1 s, enough for the bar to pick up the new amount while the pulse is still
    // running.
    h.advance(0.11f);
    EXPECT_EQ(bar()->getNumber(kCoins)->getString(), "125");
    EXPECT_GT(bar()->getPanel(kCoins)->getNumberOfRunningActions(), 0u) << "the coin panel pulses";
    EXPECT_EQ(bar()->getPanel(kDiamonds)->getNumberOfRunningActions(), 0u);
    // By now the pulse has ended, and the panel must be back at exactly scale 1, so repeated
    // pulses cannot make it grow.
    h.advance(0.9f);
    EXPECT_FLOAT_EQ(bar()->getPanel(kCoins)->getScale(), 1.0f);
}

TEST_F(MenusTest, TopBarOpensOnePopupAtATime) {
    openTrucks();
    // Each control of the bar opens its popup with its tag.
    struct Control {
        // A function rather than a node, so the control is looked up in the bar that is live when
        // it is tapped.
        Node* (*node)(UITopPanel*);
        int tag;
    };
    const Control controls[] = {
        {[](UITopPanel* b) -> Node* { return b->getPanel(kCoins); }, 237},
        {[](UITopPanel* b) -> Node* { return b->getPanel(kDiamonds); }, 238},
        {[](UITopPanel* b) -> Node* { return b->getPanel(kEnergy); }, 239},
        {[](UITopPanel* b) -> Node* { return b->getSettingsButton(); }, 236},
        {[](UITopPanel* b) -> Node* { return b->getBoosterButton(); }, 241},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.tag);
        h.tapNode(c.node(bar()));
        h.step();
        // The popup hangs on the bar under its own tag, which is how both the bar and this test
        // find it.
        auto* popup = dynamic_cast<PopupLayer*>(bar()->getChildByTag(c.tag));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLocalZOrder(), 1000);
        // A second control 0.5 s later is not reached: the bar is locked and the popup covers it.
        h.advance(0.5f);
        // Picks a control other than the one that is open: coins when the diamond popup (238)
        // shows, diamonds otherwise.
        h.tapNode(bar()->getPanel(c.tag == 238 ? kCoins : kDiamonds));
        h.advance(0.6f);
        int open = 0;
        // Counts over the whole range of popup tags, so a popup opened by the second tap would be
        // found whichever it was.
        for (int tag = 236; tag <= 243; ++tag) open += bar()->getChildByTag(tag) != nullptr;
        EXPECT_EQ(open, 1);
        // The same bar opening another popup replaces this one.
        bar()->PopupOpen(c.tag == 236 ? 237 : 236);
        h.step();
        EXPECT_EQ(bar()->getChildByTag(c.tag), nullptr);
        // Tag 0 belongs to no popup, so this just closes the open one and the next control starts
        // from an empty bar.
        bar()->PopupOpen(0);
        h.step();
    }
    EXPECT_EQ(h.find<PopupLayer>(), nullptr) << "a tag without a popup only removes";

    // The plus sign, which stands out of its panel, opens the panel's shop too.
    h.advance(1.0f);
    // The settling time before this tap lets the bar's lock run out, or the tap would be lost.
    h.tapNode(bar()->getPlus(kEnergy));
    h.step();
    EXPECT_NE(dynamic_cast<EnergyShop*>(bar()->getChildByTag(239)), nullptr);
}

TEST_F(MenusTest, PickingALevelReplacesTheMapByTheStartScreen) {
    LevelScreen* map = openMap();
    ASSERT_NE(map, nullptr);
    h.tapNode(map->getBox(1));
    // The close tap within the 0.6 s wait is ignored; the start screen opens all the same.
    h.advance(0.2f);
    h.tapNode(map->getCloseButton());
    // 0.7 s after the box was tapped, past the 0.6 s wait. The map (240) must be gone and the
    // start screen (242) in its place.
    h.advance(0.5f);
    EXPECT_EQ(bar()->getChildByTag(240), nullptr);
    EXPECT_NE(dynamic_cast<StartScreen*>(bar()->getChildByTag(242)), nullptr);
    EXPECT_EQ(RunningLevel, 1);
}

TEST_F(MenusTest, TruckPagesTurnOncePerTapAndArrowsDimAtTheEnds) {
    TruckSelection* trucks = openTrucks();
    // The page number is a global counted from 1, which is why it can outlive the scene.
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(trucks->getPrevArrow()->getOpacity(), kArrowDimmed);
    EXPECT_EQ(trucks->getNextArrow()->getOpacity(), 255);
    // A dimmed arrow does nothing.
    h.tapNode(trucks->getPrevArrow());
    EXPECT_EQ(counter, 1);

    h.tapNode(trucks->getNextArrow());
    h.advance(0.3f);
    h.tapNode(trucks->getNextArrow());  // lost: taps are off for 0.7 s
    // 0.9 s after the first tap. Had the second one been taken, the counter would stand at 3.
    h.advance(0.6f);
    EXPECT_EQ(counter, 2);
    // The trucks share one place and pages differ by scale: 0 for a hidden truck, 1 for the one
    // shown.
    EXPECT_FLOAT_EQ(trucks->getTruck(1)->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(trucks->getTruck(2)->getScale(), 1.0f);
    EXPECT_EQ(trucks->getPrevArrow()->getOpacity(), 255);

    h.tapNode(trucks->getNextArrow());
    h.advance(0.8f);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(trucks->getNextArrow()->getOpacity(), kArrowDimmed);
    // On the last page the next arrow does nothing, so the counter stays at 3 rather than running
    // past the trucks.
    h.tapNode(trucks->getNextArrow());
    h.advance(0.8f);
    EXPECT_EQ(counter, 3);

    // The page survives the scene: truck 3 again when the truck selection comes back.
    trucks = openTrucks();
    EXPECT_FLOAT_EQ(trucks->getTruck(3)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(trucks->getTruck(1)->getScale(), 0.0f);
    EXPECT_EQ(trucks->getNextArrow()->getOpacity(), kArrowDimmed);
    EXPECT_EQ(trucks->getPrevArrow()->getOpacity(), 255);
    // A hidden truck cannot be hit: tapping where they all stand opens truck 3's map.
    ASSERT_NE(tapAndWait<LevelScreen>(trucks->getTruck(3), 0.6f), nullptr);
    EXPECT_EQ(RunningTruck, 3);
    EXPECT_NE(h.findLabel("TRUCK 3"), nullptr);
}

TEST_F(MenusTest, TheFirstTruckSelectionPointsAtTheTruckOnce) {
    TruckSelection* trucks = openTrucks();
    EXPECT_NE(trucks->getChildByName("HandIndication"), nullptr);
    // The flag is already saved while the hand is on screen, not when it is dismissed, so leaving
    // without a tap would use up the hint as well.
    EXPECT_TRUE(h.store().getBool(StoreKey::IsHandShow_Truckselection));
    h.tapNode(trucks->getTruck(1));
    // No time has passed since the tap, so the tap itself has to remove the hand.
    EXPECT_EQ(trucks->getChildByName("HandIndication"), nullptr);
    EXPECT_EQ(openTrucks()->getChildByName("HandIndication"), nullptr);
    EXPECT_TRUE(h.host().bannerShown());
}

TEST_F(MenusTest, LevelMapShowsLocksAndStarsFromTheReachLevel) {
    struct Case {
        int reach;
        float percent;
    };
    // The scroll positions match rows of four with the reached row brought up: (reach - 1) / 4 out
    // of 12. Level 5 gives 1/12 = 8.33, level 21 gives 5/12 = 41.67, and level 50 gives 12/12 =
    // 100.
    for (Case c : {Case{1, 0.0f}, Case{5, 8.33f}, Case{21, 41.67f}, Case{50, 100.0f}}) {
        SCOPED_TRACE(c.reach);
        // Has to be set before the map is built, since the map takes its locks and stars from it.
        setReachLevel(1, c.reach);
        openTrucks();
        LevelScreen* map = openMap();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->boxCount(), 50);
        // Looks at both ends and at the levels around the border. Reach 1 would ask for level 0
        // and reach 50 for level 51, which the next line skips.
        for (int level : {1, c.reach - 1, c.reach, c.reach + 1, 50}) {
            if (level < 1 || level > 50) continue;
            SCOPED_TRACE(level);
            Button* box = map->getBox(level);
            // The reached level is open but not yet won: it has full opacity and no star. Stars
            // belong to the levels below it.
            EXPECT_EQ(box->getOpacity(), level <= c.reach ? 255 : kLockedBoxOpacity);
            EXPECT_EQ(box->getChildByName("Star") != nullptr, level < c.reach);
        }
        EXPECT_NEAR(map->getGrid()->getScrolledPercentVertical(), c.percent, 0.05f);
    }
    // A locked box answers nothing; the open one opens its start screen.
    setReachLevel(1, 5);
    openTrucks();
    LevelScreen* map = openMap();
    h.audio().clear();
    h.tapNode(map->getBox(6));
    h.advance(1.0f);
    // Not even the tap sound: a locked box does not react at all.
    EXPECT_EQ(h.playCount("Tap Button SFX.mp3"), 0);
    EXPECT_EQ(h.find<StartScreen>(), nullptr);
    h.tapNode(map->getBox(5));
    h.advance(1.0f);
    EXPECT_NE(h.find<StartScreen>(), nullptr);
    EXPECT_EQ(RunningLevel, 5);
}

TEST_F(MenusTest, PlayCostsOneEnergyAndOpensTheLevel) {
    // Exactly one unit, so a second debit anywhere on the way into the level could not go
    // unnoticed.
    setWallet(100, 20, 1);
    StartScreen* start = openStart(1);
    ASSERT_NE(start, nullptr);
    h.tapNode(start->getPlayButton());
    EXPECT_EQ(getEnergy(), 0) << "debited at the tap";
    // Stops 0.05 s before the level is due; the wait after it allows until 1.25 s.
    h.advance(0.85f);
    EXPECT_EQ(h.find<Truck_1>(), nullptr) << "the level opens 0.9 s after the tap";
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<Truck_1>() != nullptr; }, 0.4f));
    EXPECT_EQ(getEnergy(), 0);
}

TEST_F(MenusTest, NoEnergyLeadsThroughTheAlertToTheEnergyShopWhereAVideoBuysThePlay) {
    setWallet(100, 20, 0);
    // Stamps the timer now, so no refill is due and the wallet stays at 0 when the bar comes up.
    SaveTimeGlobal(kEnergyTimer);
    StartScreen* start = openStart(1);
    ASSERT_NE(start, nullptr);
    h.tapNode(start->getPlayButton());
    // Longer than the 0.9 s a paid start takes, so a level opened without energy would be here by
    // now.
    h.advance(1.5f);
    EXPECT_EQ(h.find<Truck_1>(), nullptr);
    ASSERT_TRUE(confirmAlert(kNoEnergyMessage));
    EXPECT_EQ(h.find<AlertMessage>(), nullptr);
    // This shop is a child of the start screen, not of the bar, so closing it uncovers the same
    // start screen.
    auto* shop = dynamic_cast<EnergyShop*>(start->getChildByTag(239));
    ASSERT_NE(shop, nullptr) << "the energy shop opens on top of the start screen";
    h.advance(1.1f);
    h.tapNode(shop->getVideoButton());
    EXPECT_EQ(videos(), 1);
    // Stands in for the platform reporting a finished video; the energy arrives after that.
    Native::VideoDone();
    h.advance(1.0f);
    EXPECT_EQ(getEnergy(), 1);
    h.advance(0.5f);
    h.tapNode(shop->getCloseButton());
    h.advance(0.7f);
    EXPECT_EQ(h.find<EnergyShop>(), nullptr);
    ASSERT_EQ(h.find<StartScreen>(), start) << "back on the start screen, unchanged";
    h.tapNode(start->getPlayButton());
    // The unit earned by the video pays for this play, so the wallet is empty again right after
    // the tap.
    EXPECT_EQ(getEnergy(), 0);
    EXPECT_TRUE(h.advanceUntil([&] { return h.find<Truck_1>() != nullptr; }, 1.5f));
}

TEST_F(MenusTest, FreePlayVideoStartsTheLevelWithoutEnergyAndAFailedOneChangesNothing) {
    setWallet(100, 20, 0);
    StartScreen* start = openStart(1);
    ASSERT_NE(start, nullptr);
    h.tapNode(start->getFreePlayButton());
    EXPECT_EQ(videos(), 1);
    // A failed video shows one message box and leaves the start screen in place. The second tap
    // must then ask for another video, so the failure may not leave the button blocked.
    Native::VideoFail();
    h.advance(2.0f);
    EXPECT_EQ(h.find<StartScreen>(), start);
    EXPECT_EQ(h.platformRecord().messageBoxes.size(), 1u);
    h.tapNode(start->getFreePlayButton());
    EXPECT_EQ(videos(), 2);
    h.advance(0.5f);
    Native::VideoDone();
    // 0.25 s is inside the 0.3 s wait between the reward and the start of the level.
    h.advance(0.25f);
    EXPECT_EQ(h.find<Truck_1>(), nullptr) << "the level starts 0.3 s after the reward is seen";
    EXPECT_TRUE(h.advanceUntil([&] { return h.find<Truck_1>() != nullptr; }, 0.6f));
    EXPECT_EQ(getEnergy(), 0);
    // The free play mark must not stay set once the level is open, or it would carry over to a
    // later play.
    EXPECT_FALSE(h.store().getBool(StoreKey::FreePlay));
}

TEST_F(MenusTest, BeforeLevelBoostersAreSpentOnlyAsTheLevelIsEntered) {
    // Slot 0 Double Coin (702), 1 Insta Cook (701), 2 Burn Proof (705); four of each at first.
    StartScreen* start = openStart(1);
    ASSERT_NE(start, nullptr);
    // The slot is a toggle: the tick replaces the badge, and a second tap swaps them back.
    h.tapNode(start->getSlot(0));
    EXPECT_TRUE(start->getTick(0)->isVisible());
    EXPECT_FALSE(start->getBadge(0)->isVisible());
    h.tapNode(start->getSlot(0));
    EXPECT_FALSE(start->getTick(0)->isVisible());
    EXPECT_TRUE(start->getBadge(0)->isVisible());
    h.tapNode(start->getSlot(1));
    EXPECT_TRUE(start->getTick(1)->isVisible());
    // Closes with slot 1 still ticked, to show that a choice that never reaches a level costs
    // nothing and switches nothing on.
    h.tapNode(start->getCloseButton());
    h.advance(0.7f);
    EXPECT_EQ(h.find<StartScreen>(), nullptr);
    for (int id : {701, 702, 705}) {
        EXPECT_EQ(getBoosterCounter(id), 4) << id;
        EXPECT_FALSE(isEnableBooster(id)) << id;
    }

    start = openStart(1);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->getTick(1)->isVisible()) << "a new start screen starts unselected";
    h.tapNode(start->getSlot(1));
    h.tapNode(start->getPlayButton());
    // The energy is debited at the tap on play, but the booster waits for the level, so the count
    // is still 4 here.
    EXPECT_EQ(getBoosterCounter(701), 4) << "nothing spent before the level is entered";
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<Truck_1>() != nullptr; }, 1.5f));
    // Entering the level takes one Insta Cook, 4 to 3, and enables it. Double Coin, ticked and
    // unticked on the earlier screen, keeps its four.
    EXPECT_EQ(getBoosterCounter(701), 3);
    EXPECT_TRUE(isEnableBooster(701));
    EXPECT_EQ(getBoosterCounter(702), 4);
    EXPECT_FALSE(isEnableBooster(702));
}

TEST_F(MenusTest, ABoosterOutOfStockLeadsToTheShopAndTheBadgeShowsTheNewStockAtOnce) {
    h.store().setInt(StoreKey::BoosterCounter(701), 0);
    setWallet(100, 150, 10);
    StartScreen* start = openStart(1);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getStockLabel(1)->getString(), "0");
    h.tapNode(start->getSlot(1));
    // With no stock the tap raises the alert instead of ticking the slot.
    EXPECT_FALSE(start->getTick(1)->isVisible());
    ASSERT_TRUE(confirmAlert(kNoBoosterMessage));
    // The tag is the one the bar uses for its own booster popup, but here the shop hangs on the
    // start screen.
    auto* shop = dynamic_cast<BoosterPurchase*>(start->getChildByTag(241));
    ASSERT_NE(shop, nullptr);
    h.advance(0.5f);
    // Row 2 is Insta Cook: two for 100 diamonds.
    h.tapNode(shop->getDiamondButton(2));
    EXPECT_EQ(getBoosterCounter(701), 2);
    EXPECT_EQ(getDiamond(), 50);
    EXPECT_EQ(shop->getStockLabel(2)->getString(), "2");
    // The start screen under the shop refreshes its badge on the next step, without being opened
    // again.
    h.step();
    EXPECT_EQ(start->getStockLabel(1)->getString(), "2") << "the start screen's badge follows";
    h.advance(0.6f);
    h.tapNode(shop->getCloseButton());
    h.advance(0.7f);
    h.tapNode(start->getSlot(1));
    EXPECT_TRUE(start->getTick(1)->isVisible());
}

TEST_F(MenusTest, TheStartScreenShowsTheLevelsGoalsAndWhetherItIsWon) {
    // Level 5 has two goals (a main goal and its limit); level 6 three (its rule has no number).
    setReachLevel(1, 6);
    StartScreen* start = openStart(6);
    ASSERT_NE(start, nullptr);
    EXPECT_NE(h.findLabel("LEVEL 6"), nullptr);
    // One separator fewer than there are goals: two for level 6, one for level 5.
    EXPECT_EQ(start->separatorCount(), 2);
    EXPECT_FLOAT_EQ(start->getGoalIcon(2)->getScale(), 0.65f);
    EXPECT_TRUE(start->getGoalValue(0)->isVisible());
    // The third goal of level 6 is a rule without a number, so its value label is hidden while its
    // icon stays.
    EXPECT_FALSE(start->getGoalValue(2)->isVisible());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(start->getStarTop(i)->isVisible()) << "not won yet";
    h.tapNode(start->getCloseButton());
    h.advance(0.7f);

    // Level 5 (two goals) was won on the way to level 6.
    start = openStart(5);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->separatorCount(), 1);
    // An unused icon is not removed but moved far off the screen, so getGoalIcon(2) stays valid on
    // a level with two goals.
    EXPECT_GT(start->getGoalIcon(2)->getPositionX(), 10000) << "the third icon is parked";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(start->getStarTop(i)->isVisible()) << "won before";
}

TEST_F(MenusTest, StartScreenHintsPlayFirstThenUpgradeEightTimesThenFreePlayOnce) {
    // Opens the start screen, notes where the hand points and closes it again. (-1, -1) stands for
    // no hand. Calling it has a side effect the test relies on: each opening moves the hint
    // sequence on by one.
    auto hintAt = [&]() -> Vec2 {
        StartScreen* start = openStart(1);
        Vec2 at{-1, -1};
        if (Node* hand = start ? start->getChildByName("HandIndication") : nullptr)
            at = hand->getPosition();
        if (start) {
            h.tapNode(start->getCloseButton());
            h.advance(0.7f);
        }
        return at;
    };
    // The probe is itself the first opening, so it uses up the play hint. The next eight openings
    // point at upgrade, the tenth at free play, and the eleventh shows no hand.
    StartScreen* probe = openStart(1);
    ASSERT_NE(probe, nullptr);
    // The hand stands a little off the middle of each button, so the expected points carry the
    // same offsets.
    Vec2 play = probe->getPlayButton()->getPosition() + Vec2{0, -10};
    Vec2 upgrade = probe->getUpgradeButton()->getPosition() + Vec2{-30, -15};
    Vec2 freePlay = probe->getFreePlayButton()->getPosition() + Vec2{0, -10};
    EXPECT_EQ(probe->getChildByName("HandIndication")->getPosition(), play);
    h.tapNode(probe->getCloseButton());
    h.advance(0.7f);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(hintAt(), upgrade) << i;
    EXPECT_EQ(hintAt(), freePlay);
    EXPECT_EQ(hintAt(), (Vec2{-1, -1}));
}

TEST_F(MenusTest, TheUpgradeButtonAnswersTheTapAndLeavesTheStartScreenAsItIs) {
    StartScreen* start = openStart(1);
    ASSERT_NE(start, nullptr);
    h.audio().clear();
    h.tapNode(start->getUpgradeButton());
    EXPECT_EQ(h.playCount("Tap Button SFX.mp3"), 1);
    // The running action is the button's answer to the tap; nothing else on the screen may change.
    EXPECT_GT(start->getUpgradeButton()->getNumberOfRunningActions(), 0u);
    h.advance(1.0f);
    EXPECT_EQ(h.find<StartScreen>(), start);
    EXPECT_EQ(getEnergy(), 10);
}

TEST_F(MenusTest, TheBannerShowsOnTheTruckSelectionAndNotOnTheTitle) {
    TruckSelection* trucks = openTrucks();
    EXPECT_TRUE(h.host().bannerShown());
    h.tapNode(trucks->getHomeButton());
    // The way back to the title takes time, so the banner is checked once the title is there.
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<MainScreen>() != nullptr; }, 1.5f));
    EXPECT_FALSE(h.host().bannerShown()) << "the title shows no advertisement";
    EXPECT_EQ(h.find<TruckSelection>(), nullptr);
}

TEST_F(MenusTest, ATruckWithoutAKitchenSaysSoAndSpendsNothing) {
    int truck = 0;
    // Counts down, so the lowest truck without a kitchen is the one kept.
    for (int t = 3; t >= 2; --t)
        if (!hasPlayarea(t)) truck = t;
    // Once trucks 2 and 3 both have kitchens there is nothing to test, and skipping reports that
    // instead of passing silently.
    if (truck == 0) GTEST_SKIP() << "every truck has its kitchen";
    StartScreen* start = openStart(1, truck);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(RunningTruck, truck);
    // The free play button must check for the kitchen before it asks for a video, or the player
    // would watch one for nothing.
    h.tapNode(start->getFreePlayButton());
    ASSERT_TRUE(confirmAlert(kComingSoonMessage));
    EXPECT_EQ(videos(), 0) << "no video is asked for a level that cannot open";
    h.advance(0.5f);
    h.tapNode(start->getPlayButton());
    ASSERT_TRUE(confirmAlert(kComingSoonMessage));
    // Longer than the 0.9 s a level takes to open, so a start that slipped through would show as a
    // missing start screen or spent energy.
    h.advance(1.0f);
    EXPECT_EQ(getEnergy(), 10);
    EXPECT_EQ(h.find<StartScreen>(), start);
}
