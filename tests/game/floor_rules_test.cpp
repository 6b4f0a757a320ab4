// The level's rules on their own, without a scene: what serves pay, the combo of quick serves, the
// clock of a timed level, the count of a customer-count level, the keep-everyone rule and the
// rescue a lost level offers, played as tables of serves and times.
#include <gtest/gtest.h>

#include <vector>

#include "floor/FloorTags.h"
#include "floor/LevelRules.h"
#include "state/Boosters.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

LevelRules coinLevel(int target = 100, int customers = 10) {
    return LevelRules(
        levelGoalsFrom({GoalType::Coins, GoalType::Customers}, {target, customers}, 10));
}

// Plays the rules frame by frame, as the level's clock does; serves come between frames.
struct Clock {
    LevelRules& rules;
    double now = 0;
    int combosEnded = 0;
    void until(double t) {
        while (now + kFrame / 2 < t) {
            if (rules.advance(kFrame)) ++combosEnded;
            now += kFrame;
        }
    }
};

}  // namespace

TEST(LevelRulesTest, WhatADishPays) {
    struct Case {
        int mainType;
        bool angry;
        bool doubleCoin;
        LevelRules::DishPay pay;
    };
    // A dish worth 7 coins with 3 ingredients; a likes or dishes level pays 10 a dish.
    for (Case c :
         {Case{GoalType::Coins, false, false, {7, 3}}, Case{GoalType::Coins, true, false, {7, 0}},
          Case{GoalType::Coins, false, true, {14, 6}}, Case{GoalType::Coins, true, true, {14, 0}},
          Case{GoalType::Likes, false, false, {10, 0}},
          Case{GoalType::Dishes, false, true, {20, 0}}}) {
        SCOPED_TRACE(testing::Message()
                     << c.mainType << " angry " << c.angry << " double " << c.doubleCoin);
        LevelRules rules(levelGoalsFrom({c.mainType, GoalType::Customers}, {3, 4}, 10));
        const LevelRules::DishPay pay = rules.serveDish(7, 3, c.angry, c.doubleCoin);
        EXPECT_EQ(pay.coins, c.pay.coins);
        EXPECT_EQ(pay.tips, c.pay.tips);
        EXPECT_EQ(rules.dishesServed(), 1);
    }
}

TEST(LevelRulesTest, ACustomersPayReachesACoinGoalWhenItLandsAndOtherLevelsAtOnce) {
    LevelRules coins = coinLevel(30);
    EXPECT_TRUE(coins.customerPaid(20, 4));
    EXPECT_EQ(coins.totalCoins(), 0);
    coins.coinsLanded(24);
    EXPECT_EQ(coins.progress(), 24);
    EXPECT_EQ(coins.totalCoins(), 24);
    EXPECT_FALSE(coins.won());
    coins.coinsLanded(6);
    EXPECT_TRUE(coins.won());

    LevelRules likes(levelGoalsFrom({GoalType::Likes, GoalType::Customers}, {2, 4}, 10));
    EXPECT_FALSE(likes.customerPaid(20, 0));
    EXPECT_EQ(likes.totalCoins(), 20);
    EXPECT_EQ(likes.progress(), 0);
    likes.goalIconLanded();
    likes.goalIconLanded();
    EXPECT_TRUE(likes.won());
    EXPECT_EQ(likes.record().achieved, 2);
    EXPECT_EQ(likes.record().totalCoins, 20);
}

TEST(LevelRulesTest, QuickServesMakeACombo) {
    struct Serve {
        double at;
        bool doubleCoin;
        int count;
        int prize;
    };
    // Within 3 s of the one before a serve goes on with the combo, which runs 1 to 5 and then
    // starts again; from 3 on each step pays 2, 4, 6 (doubled under Double Coin) at once.
    const std::vector<Serve> serves = {
        {0.0, false, 1, 0},  {2.0, false, 2, 0},  {4.0, false, 3, 2},  {6.9, false, 4, 4},
        {7.0, true, 5, 12},  {7.5, false, 1, 0},  {10.4, false, 2, 0}, {13.6, false, 1, 0},
        {16.8, false, 1, 0}, {16.9, false, 2, 0}, {17.0, true, 3, 4},
    };
    LevelRules rules = coinLevel();
    Clock clock{rules};
    int prizes = 0;
    for (const Serve& s : serves) {
        SCOPED_TRACE(s.at);
        clock.until(s.at);
        const LevelRules::ComboStep step = rules.comboServe(s.doubleCoin);
        EXPECT_EQ(step.count, s.count);
        EXPECT_EQ(step.prize, s.prize);
        prizes += step.prize;
    }
    EXPECT_EQ(rules.maxCombo(), 5);
    EXPECT_EQ(rules.totalComboCoins(), prizes);
    EXPECT_EQ(rules.progress(), prizes);
    EXPECT_EQ(rules.totalCoins(), prizes);
    // Twice the window ran out before a serve (10.4 to 13.6, 13.6 to 16.8); then once more.
    EXPECT_EQ(clock.combosEnded, 2);
    clock.until(17.0 + 2.9);
    EXPECT_EQ(rules.comboCount(), 3);
    clock.until(17.0 + 3.1);
    EXPECT_EQ(rules.comboCount(), 0);
    EXPECT_EQ(clock.combosEnded, 3);
    EXPECT_EQ(rules.record().maxCombo, 5);
    EXPECT_EQ(rules.record().comboCoins, prizes);
}

TEST(LevelRulesTest, AComboWindowCountsFromTheEndOfTheFrameOfItsServe) {
    // A serve comes with a tap, before its frame steps time: that frame is not the window's, as
    // the ring on the combo meter (an action started in the frame) does not count it either.
    struct Case {
        int frames;
        bool goesOn;
    };
    for (Case c : {Case{179, true}, Case{180, true}, Case{181, false}}) {
        SCOPED_TRACE(c.frames);
        LevelRules rules = coinLevel();
        rules.comboServe(false);
        for (int i = 0; i < c.frames; ++i) rules.advance(kFrame);
        EXPECT_EQ(rules.comboServe(false).count, c.goesOn ? 2 : 1);
    }
}

TEST(LevelRulesTest, OnlyACoinLevelCountsCombos) {
    LevelRules likes(levelGoalsFrom({GoalType::Likes, GoalType::Customers}, {3, 4}, 10));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(likes.comboServe(false).count, 0);
    EXPECT_EQ(likes.maxCombo(), 1);
    EXPECT_EQ(likes.totalCoins(), 0);
}

TEST(LevelRulesTest, TheClockOfATimedLevel) {
    LevelRules rules(levelGoalsFrom({GoalType::Coins, GoalType::Seconds}, {50, 12}, 10));
    ASSERT_TRUE(rules.startClock());
    struct Second {
        int left;
        bool mayCome;
        bool warn;
        bool ranOut;
    };
    // Seconds 1 to 12: nobody new comes with fewer than 5 left, the last 10 warn.
    const std::vector<Second> seconds = {
        {11, true, false, false}, {10, true, true, false}, {9, true, true, false},
        {8, true, true, false},   {7, true, true, false},  {6, true, true, false},
        {5, true, true, false},   {4, false, true, false}, {3, false, true, false},
        {2, false, true, false},  {1, false, true, false}, {0, false, true, true},
    };
    EXPECT_TRUE(rules.mayCallCustomer());
    for (size_t i = 0; i < seconds.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const LevelRules::ClockTick tick = rules.clockSecond();
        EXPECT_EQ(tick.left, seconds[i].left);
        EXPECT_EQ(tick.warn, seconds[i].warn);
        EXPECT_EQ(tick.ranOut, seconds[i].ranOut);
        EXPECT_EQ(rules.left(), seconds[i].left);
        EXPECT_EQ(rules.mayCallCustomer(), seconds[i].mayCome);
    }
    EXPECT_TRUE(rules.timeIsUp());
    EXPECT_FALSE(rules.won());
    EXPECT_EQ(rules.failReasonAtEnd(), BoosterId::ExtraTime);
    // A rule broken once the clock has run out offers more time too.
    EXPECT_EQ(rules.ruleBroken(), BoosterId::ExtraTime);

    // Thirty seconds more: the clock shows them, and customers come again.
    rules.resumeAfterFail(50, 42);
    EXPECT_FALSE(rules.timeIsUp());
    EXPECT_EQ(rules.left(), 30);
    EXPECT_TRUE(rules.mayCallCustomer());
    EXPECT_EQ(rules.clockSecond().left, 29);
}

TEST(LevelRulesTest, ACustomerCountLevelEndsWithItsLastCustomer) {
    LevelRules rules = coinLevel(100, 3);
    EXPECT_FALSE(rules.startClock());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rules.mayCallCustomer());
        rules.customerSent();
    }
    EXPECT_FALSE(rules.mayCallCustomer());
    EXPECT_EQ(rules.ruleBroken(), BoosterId::ExtraChance);
    // Served or lost, every customer who leaves counts toward the three.
    for (int left : {2, 1, 0}) {
        EXPECT_FALSE(rules.allCustomersDone());
        rules.customerLeft();
        EXPECT_EQ(rules.left(), left);
    }
    EXPECT_TRUE(rules.allCustomersDone());
    EXPECT_EQ(rules.failReasonAtEnd(), BoosterId::MoreCustomer);
    EXPECT_EQ(rules.ruleBroken(), BoosterId::MoreCustomer);
    // Three more customers: three more may come.
    rules.resumeAfterFail(100, 6);
    EXPECT_FALSE(rules.allCustomersDone());
    EXPECT_EQ(rules.left(), 3);
    EXPECT_TRUE(rules.mayCallCustomer());
}

TEST(LevelRulesTest, LosingACustomerUnderTheKeepEveryoneRule) {
    struct Loss {
        bool waiting;
        bool counts;
        bool breaksRule;
        int lost;
    };
    // The first loss stops the level to show it; others while it is shown only leave; once the
    // showing is over (the rule's second chance), the next loss breaks the rule again. A place
    // with nobody, or a customer already served, is no loss.
    LevelRules rules(levelGoalsFrom({GoalType::Coins, GoalType::Customers, GoalType::KeepCustomers},
                                    {100, 10}, 10));
    for (Loss l : {Loss{false, true, false, 0}, Loss{true, false, true, 0},
                   Loss{true, true, false, 1}, Loss{true, true, false, 2}}) {
        EXPECT_EQ(rules.customerGaveUp(l.waiting, l.counts), l.breaksRule);
        EXPECT_EQ(rules.customersLost(), l.lost);
    }
    EXPECT_EQ(rules.ruleBroken(), BoosterId::ExtraChance);
    EXPECT_TRUE(rules.customerGaveUp(true, true));
    EXPECT_EQ(rules.customersLost(), 3);

    // Without the rule, or once a timed level's clock has run out, a loss only counts.
    LevelRules plain = coinLevel();
    EXPECT_FALSE(plain.customerGaveUp(true, true));
    LevelRules timed(levelGoalsFrom({GoalType::Coins, GoalType::Seconds, GoalType::KeepCustomers},
                                    {100, 1}, 10));
    ASSERT_TRUE(timed.startClock());
    ASSERT_TRUE(timed.clockSecond().ranOut);
    EXPECT_FALSE(timed.customerGaveUp(true, true));
    EXPECT_EQ(timed.customersLost(), 1);
}
