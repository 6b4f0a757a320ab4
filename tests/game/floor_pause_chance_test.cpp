// What boosters do around a paused or lost level: the pause screen's Double Coin, Insta Cook and
// Burn Proof, spent only on Continue, and the second chance of a lost level, continued with the
// booster that fits the failure or with a video. Everything through taps and time.
#include <gtest/gtest.h>

#include "app/NativeBridge.h"
#include "floor/BoosterTopPanel.h"
#include "floor/PauseScreen.h"
#include "floor_fixture.h"
#include "menus/LevelScreen.h"
#include "menus/TruckSelection.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "shops/AlertMessage.h"
#include "shops/BoosterPurchase.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"

namespace {

constexpr stove::Vec2 kPause{50, 590};
constexpr stove::Vec2 kContinue{639, 144};
constexpr stove::Vec2 kExit{474, 144};
// Slot 0 Double Coin, 1 Insta Cook, 2 Burn Proof.
constexpr int kDoubleCoinSlot = 0;
constexpr int kInstaCookSlot = 1;

}  // namespace

class PauseAndChanceTest : public FloorTest {
protected:
    PauseScreen* openPause() {
        h.tap(kPause);
        // The bar opens the popup 0.3 s after the tap; it takes taps once its last element has
        // popped in, 0.8 s later.
        h.advance(1.2f);
        return h.find<PauseScreen>();
    }
    void continueFromPause() {
        h.tap(kContinue);
        h.advance(0.5f);
    }
    // Waits for the offer of a lost level and lets it pop in (1.2 s).
    SecondChance* waitForOffer(float maxSeconds) {
        if (!h.advanceUntil([&] { return h.find<SecondChance>() != nullptr; }, maxSeconds))
            return nullptr;
        h.advance(1.3f);
        return h.find<SecondChance>();
    }
    // Taps the offer's use button and waits until the level runs again.
    void useOffer(SecondChance* offer) {
        h.tapNode(offer->getUseButton());
        h.advance(0.5f);
    }
    // The level waits on nothing: no popup on the kitchen layer.
    bool levelRunsAgain() const {
        return h.find<SecondChance>() == nullptr && !popupShown(FloorTag::LevelLost) &&
               !popupShown(FloorTag::LevelResult);
    }
};

TEST_F(PauseAndChanceTest, PauseBoostersAreSpentOnlyOnContinueAndThenStayOnForTheLevel) {
    INCBooster(BoosterId::InstaCook, 2);
    INCBooster(BoosterId::DoubleCoin, 3);
    startLevel({.orders = {{702}}});
    const int instaCook = getBoosterCounter(BoosterId::InstaCook);
    const int doubleCoin = getBoosterCounter(BoosterId::DoubleCoin);
    PauseScreen* pause = openPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getCounterLabel(kInstaCookSlot)->getString(), std::to_string(instaCook));

    // Double Coin ticked and unticked again, Insta Cook ticked: nothing spent yet.
    h.tapNode(pause->getSlot(kDoubleCoinSlot));
    EXPECT_TRUE(pause->getTick(kDoubleCoinSlot)->isVisible());
    EXPECT_FALSE(pause->getCounter(kDoubleCoinSlot)->isVisible());
    h.tapNode(pause->getSlot(kDoubleCoinSlot));
    EXPECT_FALSE(pause->getTick(kDoubleCoinSlot)->isVisible());
    h.tapNode(pause->getSlot(kInstaCookSlot));
    EXPECT_EQ(getBoosterCounter(BoosterId::InstaCook), instaCook);
    EXPECT_FALSE(isEnableBooster(BoosterId::InstaCook));

    continueFromPause();
    EXPECT_EQ(h.find<PauseScreen>(), nullptr);
    EXPECT_EQ(getBoosterCounter(BoosterId::InstaCook), instaCook - 1);
    EXPECT_TRUE(isEnableBooster(BoosterId::InstaCook));
    EXPECT_EQ(getBoosterCounter(BoosterId::DoubleCoin), doubleCoin);
    EXPECT_FALSE(isEnableBooster(BoosterId::DoubleCoin));

    // Opened again: Insta Cook shows its tick, no counter, and cannot be chosen again.
    h.advance(1.0f);
    pause = openPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getSlot(kInstaCookSlot)->getOpacity(), 254);
    EXPECT_TRUE(pause->getTick(kInstaCookSlot)->isVisible());
    EXPECT_FALSE(pause->getCounter(kInstaCookSlot)->isVisible());
    h.tapNode(pause->getSlot(kInstaCookSlot));
    EXPECT_TRUE(pause->getTick(kInstaCookSlot)->isVisible());
    continueFromPause();
    EXPECT_EQ(getBoosterCounter(BoosterId::InstaCook), instaCook - 1);
}

TEST_F(PauseAndChanceTest, ExitLeavesWithoutAResultAndKeepsTheEnergySpent) {
    setTotalCoinEarn(777);
    startLevel({.orders = {{701}}});
    const int energy = getEnergy();
    const int reach = getReachLevel(1);
    ASSERT_TRUE(waitForCustomers(1));
    serveJuice();
    h.advance(1.0f);
    ASSERT_NE(openPause(), nullptr);
    h.tap(kExit);
    h.advance(0.35f);
    EXPECT_EQ(host->count(RecordingHost::Call::Interstitial), 1);
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<PATopPanel>() == nullptr; }, 2));
    // Back on the truck selection with the map of the truck just left.
    EXPECT_NE(h.find<TruckSelection>(), nullptr);
    EXPECT_NE(h.find<LevelScreen>(), nullptr);
    EXPECT_EQ(host->count(RecordingHost::Call::Interstitial), 1);
    EXPECT_EQ(getEnergy(), energy);
    EXPECT_EQ(getReachLevel(1), reach);
    // No result was written: the last level's record is the one from before.
    EXPECT_EQ(getTotalCoinEarn(), 777);
}

TEST_F(PauseAndChanceTest, TimedLevelLostOnTimeContinuesWithThirtySecondsAndNewCustomers) {
    INCBooster(BoosterId::ExtraTime, 2 - getBoosterCounter(BoosterId::ExtraTime));
    std::vector<std::vector<int>> orders(20, std::vector<int>{702});
    startLevel({.goalType = {GoalType::Coins, GoalType::Seconds},
                .goalValue = {500, 60},
                .orders = orders});
    PATopPanel* c = controller();
    SecondChance* offer = waitForOffer(80);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getOffer(), BoosterId::ExtraTime);
    EXPECT_EQ(offer->getOfferText()->getString(), "Add 30 Sec Time!");
    EXPECT_EQ(offer->getStockText()->getString(), "You have 2 Booster");

    const int sent = c->getCustomersSent();
    useOffer(offer);
    EXPECT_TRUE(levelRunsAgain());
    EXPECT_EQ(getBoosterCounter(BoosterId::ExtraTime), 1);
    EXPECT_EQ(c->getSecondLabel()->getString(), "30");
    EXPECT_FALSE(c->isTimeOver());
    // Customers come again while five seconds or more remain on the clock.
    ASSERT_TRUE(h.advanceUntil([&] { return c->getCustomersSent() > sent; }, 20));
    ASSERT_TRUE(h.advanceUntil([&] { return c->getSecondLabel()->getString() == "4"; }, 30));
    const int sentAtFive = c->getCustomersSent();
    // The clock runs out again: a new offer, and no customer came in the last seconds.
    EXPECT_NE(waitForOffer(8), nullptr);
    EXPECT_EQ(c->getCustomersSent(), sentAtFive);
}

TEST_F(PauseAndChanceTest, CustomerLevelContinuesWithThreeMoreCustomers) {
    INCBooster(BoosterId::MoreCustomer, 1 - getBoosterCounter(BoosterId::MoreCustomer));
    std::vector<std::vector<int>> orders(8, std::vector<int>{701});
    startLevel({.goalType = {GoalType::Coins, GoalType::Customers},
                .goalValue = {500, 4},
                .orders = orders});
    PATopPanel* c = controller();
    SecondChance* offer = waitForOffer(200);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getOffer(), BoosterId::MoreCustomer);
    EXPECT_EQ(offer->getOfferText()->getString(), "Add 3 More Customer!");
    EXPECT_EQ(c->getCustomersSent(), 4);
    useOffer(offer);
    EXPECT_TRUE(levelRunsAgain());
    EXPECT_EQ(getBoosterCounter(BoosterId::MoreCustomer), 0);
    EXPECT_EQ(LevelGoalValue[1], 7);
    // Three more come, and no more than three.
    ASSERT_NE(waitForOffer(200), nullptr);
    EXPECT_EQ(c->getCustomersSent(), 7);
}

TEST_F(PauseAndChanceTest, BrokenRuleContinuesAsItIsAndBreakingItAgainOffersAgain) {
    INCBooster(BoosterId::ExtraChance, 2 - getBoosterCounter(BoosterId::ExtraChance));
    startLevel({.goalType = {GoalType::Coins, GoalType::Customers, GoalType::NoDustbin},
                .goalValue = {100, 4}});
    ZimoSprite* plate = kitchen()->getStation(Truck_1::PavBhajiPlate);
    auto throwPavAway = [&] {
        h.tapNode(kitchen()->getStation(Truck_1::PavSource));
        h.advance(0.5f);
        // A double tap throws the plate's pav away.
        h.tapNode(plate);
        h.step(3);
        h.tapNode(plate);
    };
    throwPavAway();
    SecondChance* offer = waitForOffer(6);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getOffer(), BoosterId::ExtraChance);
    EXPECT_EQ(offer->getOfferText()->getString(), "Wanna get second chance!");
    const std::vector<int> goals = LevelGoalValue;
    useOffer(offer);
    EXPECT_TRUE(levelRunsAgain());
    EXPECT_EQ(LevelGoalValue, goals);
    EXPECT_EQ(getBoosterCounter(BoosterId::ExtraChance), 1);

    h.advance(1.0f);
    throwPavAway();
    offer = waitForOffer(6);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getStockText()->getString(), "You have 1 Booster");
}

TEST_F(PauseAndChanceTest, SecondChanceThroughAVideoSpendsNoBooster) {
    INCBooster(BoosterId::ExtraTime, 1 - getBoosterCounter(BoosterId::ExtraTime));
    startLevel({.goalType = {GoalType::Coins, GoalType::Seconds}, .goalValue = {500, 20}});
    PATopPanel* c = controller();
    SecondChance* offer = waitForOffer(40);
    ASSERT_NE(offer, nullptr);
    h.tapNode(offer->getVideoButton());
    EXPECT_EQ(host->count(RecordingHost::Call::RewardedVideo), 1);
    // Until the video is watched the offer waits.
    h.advance(3.0f);
    EXPECT_NE(h.find<SecondChance>(), nullptr);
    Native::VideoDone();
    h.advance(0.5f);
    EXPECT_TRUE(levelRunsAgain());
    EXPECT_FALSE(readBool(StoreKey::SecondChanceVideo));
    EXPECT_EQ(getBoosterCounter(BoosterId::ExtraTime), 1);
    EXPECT_EQ(c->getSecondLabel()->getString(), "30");
}

TEST_F(PauseAndChanceTest, APauseSlotWithoutStockLeadsToTheBoosterShopAndFollowsThePurchase) {
    INCBooster(BoosterId::InstaCook, -getBoosterCounter(BoosterId::InstaCook));
    startLevel({.orders = {{702}}});
    PauseScreen* pause = openPause();
    ASSERT_NE(pause, nullptr);
    h.tapNode(pause->getSlot(kInstaCookSlot));
    EXPECT_FALSE(pause->getTick(kInstaCookSlot)->isVisible());
    AlertMessage* alert = h.find<AlertMessage>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getMessage()->getString(), "You do not have booster.");
    h.advance(1.5f);
    h.tapNode(alert->getOkButton());
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<BoosterPurchase>() != nullptr; }, 2));
    h.advance(1.5f);
    // One Insta Cook for a video, bought in the shop over the pause screen.
    BoosterPurchase* shop = h.find<BoosterPurchase>();
    h.tapNode(shop->getVideoButton(boosterInfo(BoosterId::InstaCook)->row));
    Native::VideoDone();
    h.advance(0.3f);
    EXPECT_EQ(getBoosterCounter(BoosterId::InstaCook), 1);
    EXPECT_EQ(pause->getCounterLabel(kInstaCookSlot)->getString(), "1");
    h.advance(1.5f);
    h.tapNode(shop->getCloseButton());
    ASSERT_TRUE(h.advanceUntil([&] { return h.find<BoosterPurchase>() == nullptr; }, 2));
    h.tapNode(pause->getSlot(kInstaCookSlot));
    EXPECT_TRUE(pause->getTick(kInstaCookSlot)->isVisible());
    continueFromPause();
    EXPECT_TRUE(isEnableBooster(BoosterId::InstaCook));
    EXPECT_EQ(getBoosterCounter(BoosterId::InstaCook), 0);
}

TEST_F(PauseAndChanceTest, UseWithoutStockRaisesTheAlertAndKeepsTheOfferOpen) {
    INCBooster(BoosterId::ExtraTime, -getBoosterCounter(BoosterId::ExtraTime));
    startLevel({.goalType = {GoalType::Coins, GoalType::Seconds}, .goalValue = {500, 20}});
    SecondChance* offer = waitForOffer(40);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getStockText()->getString(), "You have 0 Booster");
    useOffer(offer);
    AlertMessage* alert = h.find<AlertMessage>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getMessage()->getString(), "You don't have enough booster!");
    h.advance(3.0f);
    EXPECT_NE(h.find<SecondChance>(), nullptr);
    EXPECT_FALSE(popupShown(FloorTag::LevelLost));
    EXPECT_EQ(getBoosterCounter(BoosterId::ExtraTime), 0);
}
