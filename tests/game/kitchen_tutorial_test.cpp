// The first-time kitchen hints of truck 1, played in the real level as a new player meets them:
// the spotlight walks through cooking a dish once, only the station it points at takes taps,
// pans cook at double speed and nothing burns, each hint is shown once per truck and dish, and
// customers come only when the hints are over.
#include <gtest/gtest.h>

#include <functional>

#include "bot/level_run.h"
#include "floor_fixture.h"
#include "kitchen_fixture.h"
#include "runtime/director.h"
#include "screenkit/HintPopup.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

namespace {

class TutorialTest : public FloorTest {
protected:
    // Cooking times of truck 1's pans with every item at its first level.
    static constexpr float kCook = 5.0f;
    static constexpr float kBurn = 14.0f;

    // Level 1 of truck 1 as a fresh store opens it (pav bhaji and juice); with `hotdogToo` the
    // hotdog opens at level 1 as well, so the level opens two dish families with hints.
    // `early` runs in the moment before the target screen comes up.
    void startFirstLevel(bool hotdogToo, const std::function<void()>& early = {}) {
        setupConfig(1);
        if (hotdogToo)
            for (int item : {706, 670, 671, 677, 678}) setItemUnlockLevel(1, item, 1);
        FloorLevel lvl;
        lvl.level = 1;
        lvl.goalType = {GoalType::Coins, GoalType::Customers};
        lvl.goalValue = {100, 3};
        lvl.orders = {{702}, {702}, {702}};
        startLevel(lvl, false);
        if (early) early();
        // The target screen, then the first hint.
        h.advance(4.7f);
    }

    HintPopup* spotlight() const { return kitchen() ? kitchen()->getHintPopup() : nullptr; }
    bool handShown() const {
        return spotlight() && spotlight()->getHand() && spotlight()->getHand()->isVisible();
    }
    // Where the hand points, on the design screen.
    stove::Vec2 handPoint() const {
        const stove::Node* hand = spotlight()->getHand();
        return hand->getParent()->convertToWorldSpace(hand->getPosition());
    }
    // Waits for the hand and taps where it points, as a player following the spotlight does;
    // then lets the tap's effect play.
    void followHand() {
        ASSERT_TRUE(h.advanceUntil([&] { return handShown(); }, 3)) << "no hand";
        h.tap(handPoint());
        h.advance(0.5f);
    }
    ZimoSprite* station(int identity) const { return kitchen()->getStation(identity); }
    static bool placed(const ZimoSprite* holder, int tag) {
        for (stove::Node* child : holder->getChildren())
            if (auto* z = dynamic_cast<const ZimoSprite*>(child); z && child->getTag() == tag)
                if (z->getActionStep() == 1) return true;
        return false;
    }
    bool hintDone(int dish) const { return readBool(StoreKey::IsHintDone(1, dish)); }
};

TEST_F(TutorialTest, ALevelOpeningTwoDishesRunsBothHintsBeforeAnyCustomerComes) {
    startFirstLevel(true);
    ASSERT_NE(spotlight(), nullptr);
    EXPECT_EQ(kitchen()->getChildByTag(KitchenTag::Hint), spotlight());
    EXPECT_TRUE(isHintAvailble);
    EXPECT_EQ(SelectedHint, 702);
    // Both flags: the first as its hint starts, the second not yet.
    EXPECT_TRUE(hintDone(702));
    EXPECT_FALSE(hintDone(706));

    // Pav bhaji: the vegetables, the pan cooking at half its time, the bhaji to a plate, the pav.
    EXPECT_EQ(HintIdentity, Truck_1::VegetableSource);
    followHand();
    ZimoSprite* pan = station(Truck_1::PavBhajiPan);
    EXPECT_TRUE(pan->getIsBusy());
    EXPECT_EQ(HintIdentity, -1) << "watching the pan";
    EXPECT_FALSE(handShown());
    // Five seconds of cooking, halved; after that the bhaji waits without burning, however long.
    h.advance(kCook / 2 - 0.7f);
    EXPECT_FALSE(pan->getIsReady());
    h.advance(0.4f);
    EXPECT_TRUE(pan->getIsReady());
    EXPECT_EQ(HintIdentity, Truck_1::PavBhajiPan);
    h.advance(kBurn + 2);
    EXPECT_FALSE(pan->getIsBurn());
    EXPECT_FALSE(h.played("FoodDone.mp3"));
    EXPECT_FALSE(h.played("BurnFood.mp3"));
    followHand();
    EXPECT_TRUE(placed(station(Truck_1::PavBhajiPlate), 1010));
    EXPECT_EQ(HintIdentity, Truck_1::PavSource);
    followHand();
    EXPECT_EQ(station(Truck_1::PavBhajiPlate)->getReceipe(), 702);

    // The hotdog hint follows at once, and still nobody has come to the counter.
    EXPECT_EQ(SelectedHint, 706);
    EXPECT_TRUE(hintDone(706));
    EXPECT_TRUE(waiting().empty());
    EXPECT_EQ(HintIdentity, Truck_1::BunSource);
    followHand();
    EXPECT_EQ(HintIdentity, Truck_1::SausageSource);
    followHand();
    ZimoSprite* dogPan = station(Truck_1::HotdogPan);
    EXPECT_TRUE(dogPan->getIsBusy());
    EXPECT_EQ(HintIdentity, -1);
    ASSERT_TRUE(h.advanceUntil([&] { return dogPan->getIsReady(); }, kCook));
    followHand();
    EXPECT_EQ(station(Truck_1::HotdogPlate)->getReceipe(), 706);

    // Over: the spotlight is gone, taps and burning are back, and the customers come.
    EXPECT_EQ(spotlight(), nullptr);
    EXPECT_EQ(kitchen()->getChildByTag(KitchenTag::Hint), nullptr);
    EXPECT_FALSE(isHintAvailble);
    EXPECT_EQ(HintIdentity, -1);
    EXPECT_EQ(SelectedHint, -1);
    EXPECT_TRUE(waiting().empty());
    ASSERT_TRUE(waitForCustomers(1, 4));
    // The dish cooked in the hint is served like any other.
    h.tap(T1Point::PavPlate[0]);
    h.advance(0.5f);
    EXPECT_FALSE(placed(station(Truck_1::PavBhajiPlate), 1010));
    EXPECT_EQ(controller()->getCustomersServed(), 1);
}

TEST_F(TutorialTest, OnlyThePointedStationTakesATapAndAWatchStepTakesNone) {
    startFirstLevel(false);
    ASSERT_EQ(HintIdentity, Truck_1::VegetableSource);
    ASSERT_TRUE(h.advanceUntil([&] { return handShown(); }, 3));
    const int step = kitchen()->getHintStep();
    struct Elsewhere {
        const char* what;
        stove::Vec2 point;
        int station;
    };
    const Elsewhere taps[] = {
        {"pav", T1Point::Pav, Truck_1::PavSource},
        {"plate", T1Point::PavPlate[0], Truck_1::PavBhajiPlate},
        {"pan", T1Point::PavPan[0], Truck_1::PavBhajiPan},
        {"glass", T1Point::Glass[0], Truck_1::JuiceGlass},
    };
    auto nothingHappened = [&](const Elsewhere& t) {
        SCOPED_TRACE(t.what);
        // Not refused with a sign either: the tap never reached it.
        EXPECT_EQ(station(t.station)->getChildByTag(KitchenTag::NoSpace), nullptr);
        EXPECT_FALSE(station(Truck_1::PavBhajiPan)->getIsBusy());
        EXPECT_EQ(station(Truck_1::PavBhajiPlate)->getActionStep(), 0);
        EXPECT_EQ(kitchen()->getHintStep(), step);
    };
    for (const Elsewhere& t : taps) {
        h.tap(t.point);
        h.step();
        nothingHappened(t);
        h.advance(0.5f);
    }
    // A double tap anywhere else changes nothing either.
    h.tap(T1Point::Glass[0]);
    h.step(3);
    h.tap(T1Point::Glass[0]);
    h.step();
    nothingHappened(taps[3]);

    // The pointed station does take it; then the watch step lets nothing through, not even the
    // pan being watched.
    h.advance(0.5f);
    h.tap(T1Point::Vegetables);
    h.advance(0.5f);
    ASSERT_TRUE(station(Truck_1::PavBhajiPan)->getIsBusy());
    ASSERT_EQ(HintIdentity, -1);
    for (stove::Vec2 p : {T1Point::PavPan[0], T1Point::Vegetables, T1Point::Pav}) {
        h.tap(p);
        h.step();
        EXPECT_EQ(station(Truck_1::PavBhajiPan)->getChildByTag(KitchenTag::NoSpace), nullptr);
        EXPECT_EQ(station(Truck_1::VegetableSource)->getChildByTag(KitchenTag::NoSpace), nullptr);
        EXPECT_EQ(station(Truck_1::PavBhajiPlate)->getActionStep(), 0);
        h.advance(0.5f);
    }
    EXPECT_EQ(kitchen()->getHintStep(), step + 1);
}

TEST_F(TutorialTest, APanStartedBeforeTheHintIsEmptiedSoTheHintCanGoOn) {
    // A quick tap on the vegetables as the level appears takes the only pan, with burning on.
    startFirstLevel(false, [&] {
        h.tap(T1Point::Vegetables);
        h.step();
        ASSERT_TRUE(station(Truck_1::PavBhajiPan)->getIsBusy());
    });
    ASSERT_EQ(SelectedHint, 702);
    ZimoSprite* pan = station(Truck_1::PavBhajiPan);
    EXPECT_FALSE(pan->getIsBusy());
    EXPECT_FALSE(pan->getIsReady());
    EXPECT_EQ(kitchen()->getProgressBack(Truck_1::PavBhajiPan)->getScaleX(), 0.0f);
    followHand();
    EXPECT_TRUE(pan->getIsBusy());
    ASSERT_TRUE(h.advanceUntil([&] { return pan->getIsReady(); }, kCook));
    h.advance(kBurn + 1);
    EXPECT_FALSE(pan->getIsBurn());
    followHand();
    followHand();
    EXPECT_EQ(station(Truck_1::PavBhajiPlate)->getReceipe(), 702);
    EXPECT_FALSE(isHintAvailble);
}

TEST_F(TutorialTest, LeavingDuringAHintMarksItDoneAndReleasesTheKitchen) {
    startFirstLevel(false);
    ASSERT_NE(spotlight(), nullptr);
    followHand();
    ASSERT_TRUE(isHintAvailble);
    // The game is closed in the middle of the hint, without a chance to save anything more.
    h.run(stove::Scene::create());
    h.step();
    EXPECT_FALSE(isHintAvailble);
    EXPECT_EQ(HintIdentity, -1);
    EXPECT_EQ(SelectedHint, -1);
    h.crashStore();
    EXPECT_TRUE(hintDone(702));

    // The same level again: no hint, and the customers come as in any level.
    startFirstLevel(false);
    EXPECT_EQ(spotlight(), nullptr);
    EXPECT_EQ(kitchen()->getChildByTag(KitchenTag::Hint), nullptr);
    EXPECT_FALSE(isHintAvailble);
    EXPECT_TRUE(waitForCustomers(1, 4));
}

TEST(TutorialBot, FollowsTheSpotlightThroughTheHintsAndWinsTheLevel) {
    // Truck 1 teaches pav bhaji in level 1 and hotdog in level 5; truck 2 pizza in level 1 and
    // the burger in level 5.
    struct Case {
        int truck, level, dish;
    };
    for (Case c : {Case{1, 1, 702}, Case{1, 5, 706}, Case{2, 1, 706}, Case{2, 5, 702}}) {
        SCOPED_TRACE(testing::Message() << "truck " << c.truck << " level " << c.level);
        harness::Harness h;
        ASSERT_TRUE(bot::startBotLevel(c.truck, c.level, 3, false, true));
        bool sawHint = false;
        bot::LevelRunResult r = bot::playRunningLevel(
            c.truck, c.level, 3,
            [&](float dt) {
                stove::director().tick(dt);
                sawHint = sawHint || isHintAvailble;
            },
            600);
        EXPECT_TRUE(sawHint);
        EXPECT_TRUE(r.won) << bot::toJsonLine(r);
        EXPECT_TRUE(readBool(StoreKey::IsHintDone(c.truck, c.dish)));
    }
}

TEST(TutorialTable, ATruckWithoutHintsTellsTheLevelAtOnceAndBadHintsAreRefused) {
    harness::Harness h;
    resetGlobals();
    RunningTruck = 1;
    RunningLevel = 1;
    setupConfig(1);
    EveryInit();
    TruckTable noHints = *truckTable(1);
    noHints.hints = nullptr;
    h.run(createKitchenScene<TruckKitchen>(
        StandInPlayareaController::parts,
        noHints));
    auto* kitchen = h.find<TruckKitchen>();
    ASSERT_NE(kitchen, nullptr);
    auto* controller = dynamic_cast<StandInPlayareaController*>(kitchen->getController());
    kitchen->CheckHint();
    EXPECT_EQ(controller->hintOverCalls, 1);
    EXPECT_EQ(kitchen->getHintPopup(), nullptr);
    EXPECT_FALSE(isHintAvailble);
    EXPECT_FALSE(readBool(StoreKey::IsHintDone(1, 702)));

    // A hint may point only at stations of its own dish that can take its step.
    struct Bad {
        const char* what;
        HintDesc hint;
    };
    const Bad bad[] = {
        {"a dish the truck lacks", {.recipe = 799, .steps = {{HintStepKind::Tap, 1}}}},
        {"no steps", {.recipe = 702}},
        {"another dish's station", {.recipe = 702, .steps = {{HintStepKind::Tap, 10}}}},
        {"watching a source", {.recipe = 702, .steps = {{HintStepKind::Watch, 1}}}},
        {"watching a plate", {.recipe = 702, .steps = {{HintStepKind::Watch, 2}}}},
        {"tapping the machine", {.recipe = 701, .steps = {{HintStepKind::Tap, 25}}}},
        {"a station nobody has", {.recipe = 702, .steps = {{HintStepKind::Tap, 40}}}},
    };
    for (const Bad& b : bad) {
        const HintDesc list[] = {b.hint, {}};
        TruckTable table = *truckTable(1);
        table.hints = list;
        EXPECT_NE(checkTruckTable(table), "") << b.what;
    }
    EXPECT_EQ(checkTruckTable(*truckTable(1)), "");
}

}  // namespace
