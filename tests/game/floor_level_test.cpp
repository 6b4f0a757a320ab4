// A level of the first truck played through taps: who gets a dish, what a customer pays, the
// combo meter, the clock and the end of a level, the in-level boosters and the "do not" rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "floor/BoosterTopPanel.h"
#include "screenkit/HintPopup.h"
#include "floor/LevelFail.h"
#include "floor/LevelSuccess.h"
#include "floor_fixture.h"
#include "scene/label.h"
#include "scene/progress_timer.h"
#include "state/Boosters.h"

namespace {

constexpr stove::Vec2 kCandyButton{1090, 610};
constexpr stove::Vec2 kServeAllButton{1015, 610};
constexpr stove::Vec2 kServeOneButton{940, 610};
constexpr stove::Vec2 kPauseButton{50, 590};

}  // namespace

TEST_F(FloorTest, SharedDishGoesToTheLeastPatientCustomer) {
    startLevel({.orders = {{701}, {701}}});
    ASSERT_TRUE(waitForCustomers(2));
    auto first = waiting();
    ASSERT_EQ(first.size(), 2u);
    CustOrderPopup* impatient = first[0]->getProgressPercentage() < first[1]->getProgressPercentage()
                                    ? first[0]
                                    : first[1];
    CustOrderPopup* other = impatient == first[0] ? first[1] : first[0];
    serveJuice();
    EXPECT_TRUE(impatient->isFinished());
    EXPECT_FALSE(other->isFinished());
    EXPECT_EQ(other->getActivityList(), std::vector<int>{701});
}

TEST_F(FloorTest, RefusedDishStaysInTheKitchen) {
    startLevel({.orders = {{702}}});
    ASSERT_TRUE(waitForCustomers(1));
    serveJuice();
    EXPECT_TRUE(h.logged("Item Not available in all thinking"));
    EXPECT_NE(fullGlass(), nullptr);
    EXPECT_EQ(waiting()[0]->getActivityList(), std::vector<int>{702});
}

TEST_F(FloorTest, AngryCustomerPaysCoinsButNoTips) {
    // A juice pays its coins and one tip; the customers here each order one.
    struct Case {
        float waitBeforeServe;
        int tips;
    };
    for (Case c : {Case{1, 1}, Case{26, 0}}) {
        SCOPED_TRACE(c.waitBeforeServe);
        startLevel({.goalValue = {100, 1}, .orders = {{701}}});
        ASSERT_TRUE(waitForCustomers(1));
        h.advance(c.waitBeforeServe);
        if (c.waitBeforeServe > 25) {
            EXPECT_EQ(waiting()[0]->getCustMood(), Mood::Angry);
        }
        serveJuice();
        h.advance(3);
        EXPECT_EQ(controller()->getGoalProgress(), getActivityCoin(701) + c.tips);
        EXPECT_EQ(controller()->getTotalCoins(), getActivityCoin(701) + c.tips);
    }
}

TEST_F(FloorTest, PartialServeRefillsPatience) {
    startLevel({.goalValue = {100, 1}, .orders = {{701, 701}}});
    ASSERT_TRUE(waitForCustomers(1));
    CustOrderPopup* b = waiting()[0];
    h.advance(19);
    EXPECT_EQ(b->getCustMood(), Mood::Sad);
    serveJuice();
    EXPECT_GT(b->getProgressPercentage(), 99.0f);
    EXPECT_EQ(b->getCustMood(), Mood::Normal);
    EXPECT_EQ(b->getActivityList(), std::vector<int>{701});
    // The first of two like dishes is crossed off in the first slot, the second in the next.
    EXPECT_EQ(b->getSlot(0)->getReceipe(), -1);
    EXPECT_EQ(b->getSlot(1)->getReceipe(), 701);
    serveJuice();
    EXPECT_EQ(b->getSlot(1)->getReceipe(), -1);
    EXPECT_TRUE(b->isFinished());
}

TEST_F(FloorTest, PatienceSoursOverThirtySecondsAndTheCustomerLeaves) {
    startLevel({.orders = {{702}}});
    ASSERT_TRUE(waitForCustomers(1));
    CustOrderPopup* b = waiting()[0];
    struct Step {
        float at;
        int mood;
        const char* bar;
    };
    float elapsed = 0;
    for (Step s : {Step{17.5f, Mood::Normal, "PAThinkingPanelProgressGreen.png"},
                   Step{18.5f, Mood::Sad, "PAThinkingPanelProgressYellow.png"},
                   Step{24.5f, Mood::Angry, "PAThinkingPanelProgressRed.png"}}) {
        h.advance(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(b->getCustMood(), s.mood) << s.at;
        EXPECT_EQ(b->getPatienceBar()->getSprite()->getTextureName(), s.bar) << s.at;
    }
    EXPECT_FALSE(b->isFinished());
    h.advance(30.2f - elapsed);
    EXPECT_TRUE(b->isFinished());
    EXPECT_EQ(controller()->getCustomersLost(), 1);
    // The place is free again two seconds after the customer gave up.
    h.advance(2.1f);
    EXPECT_FALSE(b->isActive());
}

TEST_F(FloorTest, LevelsWithoutACoinGoalPayAFixedAmountPerDish) {
    struct Case {
        bool doubleCoin;
        int paid;
    };
    for (Case c : {Case{false, 10}, Case{true, 20}}) {
        SCOPED_TRACE(c.doubleCoin);
        ResetAll();
        if (c.doubleCoin) EnableBooster(BoosterId::DoubleCoin);
        startLevel({.goalType = {GoalType::Likes, GoalType::Customers},
                    .goalValue = {1, 1},
                    .orders = {{701}}});
        ASSERT_TRUE(waitForCustomers(1));
        serveJuice();
        h.advance(2);
        EXPECT_EQ(controller()->getTotalCoins(), c.paid);
        EXPECT_EQ(controller()->getGoalProgress(), 1);
    }
}

TEST_F(FloorTest, TimedLevelStopsSendingCustomersInItsLastFiveSecondsAndEndsAfterItsClock) {
    startLevel({.goalType = {GoalType::Coins, GoalType::Seconds},
                .goalValue = {500, 60},
                .orders = {{702}, {702}, {702}, {702}, {702}, {702}, {702}, {702}, {702}, {702},
                           {702}, {702}, {702}}});
    PATopPanel* c = controller();
    // The clock starts a second after the customers.
    ASSERT_TRUE(h.advanceUntil([&] { return c->getSecondLabel()->getString() == "4"; }, 70));
    int sent = c->getCustomersSent();
    ASSERT_TRUE(h.advanceUntil([&] { return c->isTimeOver(); }, 6));
    EXPECT_EQ(c->getCustomersSent(), sent);
    EXPECT_EQ(c->getSecondLabel()->getString(), "0");
    // Everyone still waiting gives up when the clock runs out.
    EXPECT_TRUE(waiting().empty());
    EXPECT_TRUE(h.played("TimerSound.mp3"));
    h.advance(1.9f);
    EXPECT_FALSE(popupShown(FloorTag::LevelResult));
    h.advance(0.3f);
    // The lost level offers its second chance first, the one that fits a clock that ran out.
    ASSERT_NE(h.find<SecondChance>(), nullptr);
    EXPECT_EQ(getFailReason(), BoosterId::ExtraTime);
    EXPECT_EQ(h.find<SecondChance>()->getOffer(), BoosterId::ExtraTime);
    EXPECT_FALSE(popupShown(FloorTag::LevelLost));
}

TEST_F(FloorTest, CustomerLevelEndsOneAndAHalfSecondsAfterItsLastCustomerLeaves) {
    startLevel({.goalType = {GoalType::Dishes, GoalType::Customers},
                .goalValue = {1, 1},
                .orders = {{701}}});
    ASSERT_TRUE(waitForCustomers(1));
    serveJuice();
    EXPECT_TRUE(controller()->areAllCustomersDone());
    // The last customer's end check runs 2.5 s after the serve; the level ends 1.5 s later.
    h.advance(3.9f);
    EXPECT_FALSE(popupShown(FloorTag::LevelResult));
    h.advance(0.2f);
    ASSERT_TRUE(popupShown(FloorTag::LevelResult));
    EXPECT_NE(dynamic_cast<LevelSuccess*>(kitchen()->getChildByTag(FloorTag::LevelResult)), nullptr);
    EXPECT_EQ(getFinalAchivedTarget(), 1);
    EXPECT_EQ(getFailReason(), BoosterId::MoreCustomer);
}

TEST_F(FloorTest, QuickServesMakeACombo) {
    startLevel({.orders = {{701, 701, 701}, {701}}});
    ASSERT_TRUE(waitForCustomers(1));
    PATopPanel* c = controller();
    int before = c->getGoalProgress();
    // Serves at 0 s, 2 s and 4 s count 1, 2, 3; the third pays the prize of 2 at once.
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) h.advance(2.0f - harness::Harness::kFrame);
        serveJuice();
        counts.push_back(c->getComboCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(h.findLabel("3 Combo"), nullptr);
    EXPECT_EQ(c->getTotalComboCoins(), 2);
    EXPECT_FLOAT_EQ(c->getComboStepTimer()->getPercentage(), 60);
    EXPECT_GE(c->getGoalProgress(), before + 2);
    EXPECT_EQ(c->getMaxCombo(), 3);
    // Three seconds without a serve end the combo.
    h.advance(3.1f);
    EXPECT_EQ(c->getComboCount(), 0);
    ASSERT_TRUE(waitForCustomers(1));
    serveJuice();
    EXPECT_EQ(c->getComboCount(), 1);
}

TEST_F(FloorTest, ServeBoostersNeedSomeoneToServe) {
    INCBooster(BoosterId::MagicServe, 2);
    INCBooster(BoosterId::Candy, 2);
    startLevel({.orders = {{702, 701}}});
    // Nobody has arrived yet: both buttons give their feedback and keep the booster.
    h.tap(kServeAllButton);
    h.tap(kCandyButton);
    EXPECT_EQ(getBoosterCounter(BoosterId::MagicServe), 2);
    EXPECT_EQ(getBoosterCounter(BoosterId::Candy), 2);
    ASSERT_TRUE(waitForCustomers(1));
    // Patience still above 97 %: the candy is kept.
    h.tap(kCandyButton);
    EXPECT_EQ(getBoosterCounter(BoosterId::Candy), 2);
    h.advance(5);
    CustOrderPopup* b = waiting()[0];
    h.tap(kCandyButton);
    EXPECT_EQ(getBoosterCounter(BoosterId::Candy), 1);
    EXPECT_GT(b->getProgressPercentage(), 99.0f);
    // Insta Serve serves the least patient customer only.
    INCBooster(BoosterId::InstaServe, 1);
    ASSERT_TRUE(waitForCustomers(2));
    auto two = waiting();
    bool firstLeast = two[0]->getProgressPercentage() < two[1]->getProgressPercentage();
    CustOrderPopup* least = firstLeast ? two[0] : two[1];
    CustOrderPopup* other = firstLeast ? two[1] : two[0];
    h.tap(kServeOneButton);
    EXPECT_EQ(getBoosterCounter(BoosterId::InstaServe), 0);
    EXPECT_TRUE(least->isFinished());
    EXPECT_FALSE(other->isFinished());
    h.tap(kServeAllButton);
    EXPECT_EQ(getBoosterCounter(BoosterId::MagicServe), 1);
    // Everyone waiting is served, whatever the kitchen holds.
    EXPECT_TRUE(waiting().empty());
    EXPECT_EQ(controller()->getDishesServed(), 2 * controller()->getCustomersServed());
}

TEST_F(FloorTest, LosingACustomerUnderTheKeepEveryoneRuleEndsTheLevel) {
    // The record of some earlier level, which the lost popup must not show.
    setTotalCoinEarn(999);
    startLevel({.goalType = {GoalType::Coins, GoalType::Customers, GoalType::KeepCustomers},
                .goalValue = {100, 4},
                .orders = {{701}, {702}, {702}, {702}}});
    ASSERT_TRUE(waitForCustomers(1));
    serveJuice();
    ASSERT_TRUE(h.advanceUntil([&] { return controller()->getCustomersLost() > 0; }, 40));
    // The spotlight shows the lost customer while the level stands still, then the level is lost.
    EXPECT_NE(h.find<HintPopup>(), nullptr);
    h.advance(3.0f);
    EXPECT_EQ(h.find<SecondChance>(), nullptr);
    ASSERT_TRUE(declineSecondChance(2));
    EXPECT_EQ(getFailReason(), BoosterId::ExtraChance);
    EXPECT_EQ(h.find<HintPopup>(), nullptr);
    EXPECT_EQ(getTotalCoinEarn(), controller()->getTotalCoins());
    EXPECT_EQ(h.find<LevelFail>()->getProgressLabel()->getString(),
              std::to_string(controller()->getTotalCoins()) + "/100");
}

TEST_F(FloorTest, UsingTheDustbinUnderTheNoDustbinRuleShowsWhereAndLosesTheLevel) {
    startLevel({.goalType = {GoalType::Coins, GoalType::Customers, GoalType::NoDustbin},
                .goalValue = {100, 4}});
    ZimoSprite* plate = kitchen()->getStation(Truck_1::PavBhajiPlate);
    h.tapNode(kitchen()->getStation(Truck_1::PavSource));
    h.advance(0.5f);
    // A double tap throws the plate's pav away.
    h.tapNode(plate);
    h.step(3);
    h.tapNode(plate);
    h.advance(0.5f);
    auto* hint = h.find<HintPopup>();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->getBackdrop()->isVisible());
    EXPECT_EQ(controller()->getSpecialTargetIcon()->getGlobalZOrder(), 10);
    EXPECT_EQ(getFailReason(), BoosterId::ExtraChance);
    h.advance(3.5f);
    EXPECT_EQ(h.find<SecondChance>(), nullptr);
    h.advance(1.0f);
    ASSERT_NE(h.find<SecondChance>(), nullptr);
    EXPECT_EQ(h.find<HintPopup>(), nullptr);
}

TEST_F(FloorTest, TargetScreenHoldsTheLevelForFourAndAHalfSeconds) {
    startLevel({.goalType = {GoalType::Coins, GoalType::Customers, GoalType::NoBurn},
                .goalValue = {48, 4}},
               false);
    h.advance(1.5f);
    EXPECT_NE(h.findLabel("48 Coins"), nullptr);
    EXPECT_NE(h.findLabel("Don't burn food."), nullptr);
    // Taps on the pause button and a station reach nothing while the board is up.
    h.tap(kPauseButton);
    h.tapNode(kitchen()->getStation(Truck_1::VegetableSource));
    h.advance(1.0f);
    EXPECT_FALSE(popupShown(FloorTag::Pause) || h.findByTag(FloorTag::Pause));
    EXPECT_FALSE(kitchen()->getStation(Truck_1::PavBhajiPan)->getIsBusy());
    EXPECT_EQ(controller()->getCustomersSent(), 0);
    h.advance(2.4f);
    EXPECT_EQ(h.findLabel("48 Coins"), nullptr);
    EXPECT_GT(controller()->getCustomersSent(), 0);
    h.tapNode(kitchen()->getStation(Truck_1::VegetableSource));
    EXPECT_TRUE(kitchen()->getStation(Truck_1::PavBhajiPan)->getIsBusy());
}

TEST_F(FloorTest, WinningLevelFortyWithACoinGoalSendsOneEvent) {
    startLevel({.level = 40, .goalValue = {5, 1}, .orders = {{701}}});
    ASSERT_TRUE(waitForCustomers(1));
    serveJuice();
    ASSERT_TRUE(h.advanceUntil([&] { return popupShown(FloorTag::LevelResult); }, 6));
    std::string earned = std::to_string(getActivityCoin(701) + 1);
    EXPECT_EQ(host->analytics(), std::vector<std::string>{"LevelSuccess_T1_L40_Coin5_" + earned});
    EXPECT_EQ(getReachLevel(1), 41);
}

// Magic Serve with everyone waiting pays every customer at once: their "%d Coins", "%d Tips" and
// "%d Combo" labels, several a customer, all rise together and each one stays readable.
TEST_F(FloorTest, PayLabelsOfServesAtOnceNeverCoverEachOther) {
    INCBooster(BoosterId::MagicServe, 1);
    startLevel({.goalValue = {500, 4}, .orders = {{701, 702}, {701, 701}, {702, 701}, {701, 706}}});
    ASSERT_TRUE(waitForCustomers(4, 40));
    h.tap(kServeAllButton);
    ASSERT_TRUE(waiting().empty());

    auto isPayLabel = [](const stove::Label* l) {
        const std::string& s = l->getString();
        for (const char* end : {" Coins", " Tips", " Combo"})
            if (s.size() > std::strlen(end) &&
                s.compare(s.size() - std::strlen(end), std::string::npos, end) == 0)
                return true;
        return false;
    };
    std::set<std::string> seen;
    int overlaps = 0;
    // Long enough for the last label of the crowd to have risen and gone.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        std::vector<stove::Label*> shown;
        for (stove::Label* l : h.findAllOf<stove::Label>())
            if (isPayLabel(l) && l->isVisible() && l->getScale() > 0.05f) shown.push_back(l);
        for (stove::Label* l : shown) seen.insert(l->getString());
        for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
                stove::Rect a = shown[i]->getBoundingBox(), b = shown[j]->getBoundingBox();
                float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
                float hgt = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
                if (w > 1.0f && hgt > 1.0f) {
                    ++overlaps;
                    ADD_FAILURE() << "frame " << frame << ": \"" << shown[i]->getString()
                                  << "\" covers \"" << shown[j]->getString() << "\"";
                }
            }
        }
        if (overlaps > 5) break;
        h.step(1);
    }
    // Every kind of label was there to be read.
    auto has = [&](const char* end) {
        return std::any_of(seen.begin(), seen.end(), [end](const std::string& s) {
            return s.find(end) != std::string::npos;
        });
    };
    EXPECT_TRUE(has(" Coins"));
    EXPECT_TRUE(has(" Tips"));
    EXPECT_TRUE(has(" Combo"));
}
