/*
 * Checks booster state held in the store: the shop table against its display order, the stock kept
 * per booster id, the switches for boosters picked before a level, and the reason noted when a
 * level is lost. Values go in through the setters and come back through the getters, with
 * killAndRestart() between them where they must outlive the process.
 */
#include <climits>
#include <set>

#include "state/Boosters.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"
#include "state_test_support.h"

using BoostersTest = StateTest;

TEST_F(BoostersTest, ShopRowsMatchTheShopOrder) {
    std::set<int> ids;
    for (const BoosterInfo& b : kBoosters) {
        // These two checks stop the test on failure because b.row - 1 is the next index: rows 1 to
        // 9 become 0 to 8, and row 0 would read before the array.
        ASSERT_GE(b.row, 1);
        ASSERT_LE(b.row, 9);
        EXPECT_EQ(kBoosterShopOrder[b.row - 1], b.id) << b.name;
        EXPECT_EQ(boosterInfo(b.id), &b);
        ids.insert(b.id);
    }
    EXPECT_EQ(ids.size(), 9u);
    EXPECT_EQ(boosterInfo(700), nullptr);
    EXPECT_EQ(boosterInfo(710), nullptr);
}

TEST_F(BoostersTest, StockHasNoUpperLimitNeverGoesBelowNoneAndNeverWraps) {
    EXPECT_EQ(getBoosterCounter(BoosterId::Candy), 0) << "never written reads 0";
    INCBooster(BoosterId::Candy, 2);
    INCBooster(BoosterId::Candy, 1);
    DECBooster(BoosterId::Candy, 1);
    killAndRestart();
    EXPECT_EQ(getBoosterCounter(BoosterId::Candy), 2);
    DECBooster(BoosterId::Candy, 3);
    EXPECT_EQ(getBoosterCounter(BoosterId::Candy), 0) << "spending more than owned leaves none";
    EXPECT_EQ(getBoosterCounter(BoosterId::MagicServe), 0) << "each id has its own stock";

    // One below the maximum plus 2 would overflow by one, so the sum has to stop at INT_MAX.
    saveInt(StoreKey::BoosterCounter(BoosterId::MagicServe), INT_MAX - 1);
    INCBooster(BoosterId::MagicServe, 2);
    EXPECT_EQ(getBoosterCounter(BoosterId::MagicServe), INT_MAX);
    DECBooster(BoosterId::MagicServe, INT_MAX);
    EXPECT_EQ(getBoosterCounter(BoosterId::MagicServe), 0);

    // A stock stored below none (by hand or by another program) reads as none and is written
    // back so; spending from it does not wrap.
    saveInt(StoreKey::BoosterCounter(BoosterId::MagicServe), INT_MIN + 1);
    EXPECT_EQ(getBoosterCounter(BoosterId::MagicServe), 0);
    // The raw read shows that the getter call above replaced the stored negative number, so the
    // order of these two checks matters.
    EXPECT_EQ(readInt(StoreKey::BoosterCounter(BoosterId::MagicServe)), 0);
    DECBooster(BoosterId::MagicServe, 2);
    EXPECT_EQ(getBoosterCounter(BoosterId::MagicServe), 0);
}

TEST_F(BoostersTest, ResetAllSwitchesOffTheLevelBoostersAndClearsOnlyTheFailReason) {
    // Every value is first set to something other than its default, so an entry that was cleared
    // can be told from one left alone.
    for (int id : kBeforeLevelOrder) EnableBooster(id);
    setFailReason(BoosterId::MoreCustomer);
    setTotalCoinEarn(340);
    setTotalComboCoin(40);
    setMaxCombo(6);
    setFinalAchivedTarget(300);
    killAndRestart();
    for (int id : kBeforeLevelOrder) EXPECT_TRUE(isEnableBooster(id)) << id;

    ResetAll();
    killAndRestart();
    for (int id : kBeforeLevelOrder) EXPECT_FALSE(isEnableBooster(id)) << id;
    EXPECT_EQ(getFailReason(), 0);
    EXPECT_EQ(getTotalCoinEarn(), 340);
    EXPECT_EQ(getTotalComboCoin(), 40);
    EXPECT_EQ(getMaxCombo(), 6);
    EXPECT_EQ(getFinalAchivedTarget(), 300);
}

TEST_F(BoostersTest, FailReasonRules) {
    EXPECT_EQ(failReasonAtLevelEnd(kSecondGoalSeconds), BoosterId::ExtraTime);
    EXPECT_EQ(failReasonAtLevelEnd(kSecondGoalCustomers), BoosterId::MoreCustomer);

    struct Case {
        int secondGoal;
        bool customersUsedUp, timeRanOut;
        int expected;
    };
    // Each goal looks at its own flag only: used-up customers give MoreCustomer under the customer
    // goal but ExtraChance under the seconds goal, where only timeRanOut leads to ExtraTime.
    const Case cases[] = {
        {kSecondGoalCustomers, true, false, BoosterId::MoreCustomer},
        {kSecondGoalCustomers, false, false, BoosterId::ExtraChance},
        // The clock of a customer-limited level does not count.
        {kSecondGoalCustomers, false, true, BoosterId::ExtraChance},
        {kSecondGoalSeconds, false, true, BoosterId::ExtraTime},
        {kSecondGoalSeconds, false, false, BoosterId::ExtraChance},
        {kSecondGoalSeconds, true, false, BoosterId::ExtraChance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.secondGoal << " " << c.customersUsedUp << " " << c.timeRanOut);
        EXPECT_EQ(failReasonForBrokenRule(c.secondGoal, c.customersUsedUp, c.timeRanOut),
                  c.expected);
    }
}
