/*
 * Tests level set-up with scripted draws and worked numbers, with 2400 seeded random levels, and
 * through the look-up tables for goals, combos and item ranges. Set-up works on globals: truck,
 * item levels and RunningLevel have to be in place before setupLevel or setupLevelWith runs, and
 * the results are read back from CustOrderV, LevelGoalType and LevelGoalValue. The random levels
 * are judged by totals added up again from the orders. Their dish counts are checked through
 * dishesOfCustomer, which asks the game's own table; DishesPerCustomer ties that table to fixed
 * numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/TruckCatalogue.h"
#include "content_fixture.h"

class ContentLevelSetup : public ContentTest {};

namespace {

using Ints = std::vector<int>;
using Range = std::pair<int, int>;

// Hands out scripted results and records every range that was asked for.
struct ScriptedDraws {
    // Consumed from the front, one per draw, and handed out without a check against the range, so
    // a script has to keep to the ranges itself.
    std::deque<int> results;
    std::vector<Range> asked;
    // The returned function holds a pointer to this object, so the object must outlive it and must
    // not be copied or moved in between.
    LevelDraw draw() {
        return [this](int lo, int hi) {
            asked.emplace_back(lo, hi);
            // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
            // return an int.
            EXPECT_FALSE(results.empty()) << "unexpected draw " << lo << ".." << hi;
            // A script that is too short has already failed above; returning the low end avoids
            // front() on an empty deque and lets the set-up finish.
            if (results.empty()) return lo;
            const int r = results.front();
            results.pop_front();
            return r;
        };
    }
};

// Dishes (lowest, highest) that the level's k-th customer may order.
Range dishesOfCustomer(int k) {
    // The pair 0, 0 means that the callback was never called, that is, the customer's count is
    // fixed and not drawn.
    Range r{0, 0};
    getCustomerTotalActivity(k, [&](int lo, int hi) {
        r = {lo, hi};
        return lo;
    });
    if (r == Range{0, 0}) {
        // With no draw the count is the return value itself, so customer 5 gives 2 and the range 2
        // to 2.
        const int fixed = getCustomerTotalActivity(k, [](int lo, int) { return lo; });
        r = {fixed, fixed};
    }
    return r;
}

// Combo bonus of a level with this many dishes: every sixth dish pays 2, 4, 6, 2, 4, 6 ...
int comboBonusFor(int dishes) {
    int bonus = 0;
    // Integer division drops an unfinished group of six: 45 dishes make 7 groups and pay
    // 2+4+6+2+4+6+2 = 26, while 5 dishes pay nothing.
    for (int j = 1; j <= dishes / 6; ++j) bonus += 2 * ((j - 1) % 3 + 1);
    return bonus;
}

}  // namespace

// Truck 1, level 1, every item at level 1: Juice (5 coins) and Pavbhaji (10) are orderable.
TEST_F(ContentLevelSetup, WorkedExampleOfLevelOne) {
    openTruck(1, 1);
    RunningLevel = 1;
    FirstCustomerComeTime = NextCustomerComeTime = 0.0f;
    // Set-up has to empty the lists past its own four customers too, or this order would survive
    // into the level.
    CustOrderV[70] = {701};  // left over from an earlier, longer level
    // The log is compared whole at the end, so lines written before the set-up must go.
    logLines.clear();

    // Customers 1 and 2 order one dish each; 3 and 4 draw two. Dishes drawn: Juice; Pavbhaji;
    // Juice, Pavbhaji; Pavbhaji, Juice.
    ScriptedDraws draws;
    draws.results = {0, 1, 2, 0, 1, 2, 1, 0};
    setupLevelWith(draws.draw());

    // A fixed count costs no draw, so customers 1 and 2 use one draw each, for the dish. Customers
    // 3 and 4 first draw their count and then one dish index per dish, where index 0 is 701 and
    // index 1 is 702.
    EXPECT_EQ(draws.asked,
              (std::vector<Range>{{0, 1}, {0, 1}, {1, 2}, {0, 1}, {0, 1}, {1, 2}, {0, 1}, {0, 1}}));
    // The outer parentheses are needed: the preprocessor would take a comma inside bare braces as
    // the start of another macro argument.
    EXPECT_EQ(LevelGoalType, (Ints{0, 3}));
    // S = 45, combo bonus 2 for the sixth dish, last customer's 15 coins give 1.
    EXPECT_EQ(LevelGoalValue, (Ints{48, 4}));
    EXPECT_EQ(CustOrderV[0], (Ints{701}));
    EXPECT_EQ(CustOrderV[1], (Ints{702}));
    EXPECT_EQ(CustOrderV[2], (Ints{701, 702}));
    EXPECT_EQ(CustOrderV[3], (Ints{702, 701}));
    EXPECT_TRUE(CustOrderV[4].empty());
    EXPECT_TRUE(CustOrderV[70].empty());
    EXPECT_FLOAT_EQ(FirstCustomerComeTime, 3.0f);
    EXPECT_FLOAT_EQ(NextCustomerComeTime, 5.5f);
    // The header with the customer's number is logged once per dish and not once per customer, so
    // 3 and 4 appear twice. The coin total in the last line already contains both bonuses.
    const std::vector<std::string> expectedLog = {
        "==========1=============",    "701",
        "==========2=============",    "702",
        "==========3=============",    "701",
        "==========3=============",    "702",
        "==========4=============",    "702",
        "==========4=============",    "701",
        "LevelTotalCustomer = 4",      "LevelTotalActivity = 6",
        "LevelTotalOneActivity = 2",   "LevelTotalTwoActivity = 2",
        "LevelTotalThreeActivity = 0", "LevelTotalCoin = 48",
    };
    EXPECT_EQ(logLines, expectedLog);
}

// The target draw comes last, after every order, from the range that the totals give.
TEST_F(ContentLevelSetup, TargetDrawsComeLastFromTheirRanges) {
    struct Case {
        int level;
        std::deque<int> draws;
        std::vector<Range> asked;
        Ints values;
    };
    const Case cases[] = {
        // Level 2, dishes: T = 4 is the target itself, with no draw.
        {2, {0, 0, 1, 0, 1, 0}, {{0, 1}, {0, 1}, {1, 2}, {0, 1}, {1, 2}, {0, 1}}, {4, 4}},
        // Level 2 with T = 6: drawn from 4 to 6.
        {2,
         {0, 0, 2, 0, 0, 2, 0, 0, 5},
         {{0, 1}, {0, 1}, {1, 2}, {0, 1}, {0, 1}, {1, 2}, {0, 1}, {0, 1}, {4, 6}},
         {5, 4}},
        // Level 5, likes with 7 customers: drawn from 5 to 7.
        {5,
         {0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 6},
         {{0, 1},
          {0, 1},
          {1, 2},
          {0, 1},
          {1, 2},
          {0, 1},
          {0, 1},
          {0, 1},
          {0, 1},
          {0, 1},
          {0, 1},
          {0, 1},
          {5, 7}},
         {6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        openTruck(1, 1);  // Juice and Pavbhaji only
        RunningLevel = c.level;
        ScriptedDraws draws;
        draws.results = c.draws;
        setupLevelWith(draws.draw());
        EXPECT_EQ(draws.asked, c.asked);
        EXPECT_EQ(LevelGoalValue, c.values);
        // A script with values left over means that the set-up drew less often than planned.
        EXPECT_TRUE(draws.results.empty());
    }
}

// Every truck and level with many seeds, at the progress a player has when playing that level.
TEST_F(ContentLevelSetup, GeneratedLevelsKeepTheirRules) {
    // Drops the log lines, which 3 trucks x 50 levels x 16 seeds would otherwise pile up.
    stove::setLogSink([](const std::string&) {});
    for (int truck = 1; truck <= 3; ++truck) {
        stove::store().open(":memory:");
        openTruck(truck, 1);
        // Levels from the last down, so that a shorter level follows a longer one.
        for (int level = 50; level >= 1; --level) {
            setReachLevel(truck, level);
            EveryInit();
            RunningLevel = level;
            // Levels 1 and 2 have 4 customers, 3 and 4 have 6, and from level 5 on it is the level
            // plus 2: 7 at level 5, 52 at level 50.
            const int customers = level <= 2 ? 4 : level <= 4 ? 6 : level + 2;
            // Open dishes with their coin value and cooking time at this progress.
            std::map<int, std::pair<int, int>> open;
            for (int dish = ReceipeStart; dish <= ReceipeEnd; ++dish) {
                // A level below 1 marks a dish that cannot be ordered, and such a dish must not
                // turn up in the orders checked below.
                if (getItemLevel(truck, dish) >= 1)
                    open[dish] = {getActivityCoin(dish), getDishCookingTime(truck, dish)};
            }
            for (uint32_t seed = 1; seed <= 16; ++seed) {
                SCOPED_TRACE(testing::Message()
                             << "truck " << truck << " level " << level << " seed " << seed);
                // Levels stay below 7919, so no two pairs of seed and level share a generator
                // seed; seed 2 at level 3 gives 15841.
                stove::random().seed(seed * 7919u + static_cast<uint32_t>(level));
                setupLevel();

                ASSERT_EQ(LevelGoalType, getGoal(truck, level));
                // A third goal, where the level has one, carries no number, so there are two
                // values even for three goal types.
                ASSERT_EQ(LevelGoalValue.size(), 2u);
                int dishes = 0, coins = 0, seconds = 0, lastCoins = 0;
                for (int k = 1; k <= customers; ++k) {
                    const Ints& order = CustOrderV[static_cast<size_t>(k - 1)];
                    const Range allowed = dishesOfCustomer(k);
                    ASSERT_GE(static_cast<int>(order.size()), allowed.first) << "customer " << k;
                    ASSERT_LE(static_cast<int>(order.size()), allowed.second) << "customer " << k;
                    // Reset for each customer, so that after the loop it holds the last customer's
                    // coins alone, which the coin target needs.
                    lastCoins = 0;
                    for (int dish : order) {
                        // Has to come before the look-ups: operator[] on a map would insert an
                        // unknown dish with 0 coins and 0 seconds and hide the mistake in the
                        // sums.
                        ASSERT_TRUE(open.count(dish)) << dish;
                        coins += open[dish].first;
                        lastCoins += open[dish].first;
                        seconds += open[dish].second;
                    }
                    dishes += static_cast<int>(order.size());
                }
                // Level 49 serves 51 customers right after level 50 served 52, so list 51 still
                // holds an order unless the set-up clears it.
                for (size_t k = static_cast<size_t>(customers); k < CustOrderV.size(); ++k) {
                    ASSERT_TRUE(CustOrderV[k].empty()) << "list " << k;
                }

                const int target = LevelGoalValue[0];
                switch (LevelGoalType[0]) {
                    case kGoalCoins:
                        // The last customer's share is a tenth of their coins, held between 1 and
                        // 10: 5 coins give 0 and are raised to 1, 15 give 1, and 100 or more give
                        // 10.
                        ASSERT_EQ(target, coins + comboBonusFor(dishes) +
                                              std::clamp(lastCoins / 10, 1, 10));
                        break;
                    case kGoalLikes: {
                        const int n = customers;
                        // With 7 customers the target lies in 5 to 7, so all of them may be
                        // needed; from 11 customers on at least one can be missed, as in 9 to 11
                        // for 12 customers.
                        const Range r = n >= 31   ? Range{n - 6, n - 1}
                                        : n >= 21 ? Range{n - 4, n - 1}
                                        : n >= 11 ? Range{n - 3, n - 1}
                                                  : Range{n - 2, n};
                        ASSERT_GE(target, r.first);
                        ASSERT_LE(target, r.second);
                        break;
                    }
                    case kGoalDishes: {
                        const int t = dishes;
                        // The slack grows with the total: 4 dishes leave no choice, 6 give 4 to 6,
                        // 25 give 19 to 23 and 45 give 37 to 40.
                        const Range r = t >= 41   ? Range{t - 8, t - 5}
                                        : t >= 31 ? Range{t - 8, t - 2}
                                        : t >= 21 ? Range{t - 6, t - 2}
                                        : t >= 11 ? Range{t - 3, t - 1}
                                        : t >= 6  ? Range{t - 2, t}
                                                  : Range{t, t};
                        ASSERT_GE(target, r.first);
                        ASSERT_LE(target, r.second);
                        break;
                    }
                    default:
                        FAIL() << "main goal " << LevelGoalType[0];
                }
                // The time limit is the plain sum of the cooking times of all ordered dishes, as
                // if they were cooked one after another.
                ASSERT_EQ(LevelGoalValue[1], LevelGoalType[1] == kGoalTime ? seconds : customers);
            }
        }
    }
}

TEST_F(ContentLevelSetup, LastLevelHasFiftyTwoCustomers) {
    openTruck(2, 50);
    RunningLevel = 50;
    std::vector<Range> asked;
    // Always taking the low end keeps drawn counts at their minimum and picks dish index 0, so the
    // result needs no script.
    setupLevelWith([&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return lo;
    });
    EXPECT_EQ(LevelGoalType, (Ints{1, 3, 6}));
    EXPECT_EQ(LevelGoalValue, (Ints{46, 52}));
    // Customers 51 and 52 draw from 1 to 2 dishes; the likes target, from 46 to 51, comes last.
    EXPECT_EQ(CustOrderV[50], (Ints{701}));
    EXPECT_EQ(CustOrderV[51], (Ints{701}));
    EXPECT_TRUE(CustOrderV[52].empty());
    ASSERT_GE(asked.size(), 4u);
    // Counted from the end: target, dish of 52, count of 52, dish of 51, count of 51. This holds
    // because both customers draw a count of 1.
    EXPECT_EQ(asked[asked.size() - 5], (Range{1, 2}));
    EXPECT_EQ(asked[asked.size() - 3], (Range{1, 2}));
    EXPECT_EQ(asked.back(), (Range{46, 51}));
    // Every dish is drawn from all ten open dishes of the truck.
    long dishes = 0;
    for (const Ints& order : CustOrderV) dishes += static_cast<long>(order.size());
    // Counts draw from other ranges, so the number of 0 to 9 draws has to equal the number of
    // dishes ordered.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), Range{0, 9}), dishes);
}

// Upgrading cooking speed shortens a timed level with the same orders.
TEST_F(ContentLevelSetup, TimeLimitFollowsCookingSpeedUpgrades) {
    openTruck(1, 3);
    RunningLevel = 3;  // coins in a time limit
    // The same seed is set again before the second set-up, so that only the cooking times can
    // differ between the two.
    stove::random().seed(42);
    setupLevel();
    ASSERT_EQ(LevelGoalType, (Ints{0, 5}));
    const auto orders = CustOrderV;
    const int before = LevelGoalValue[1];
    for (int i = 0; i < 3; ++i) {
        upgradeItem(1, 667);  // juice machine
        upgradeItem(1, 668);  // pav bhaji pan
    }
    stove::random().seed(42);
    setupLevel();
    EXPECT_EQ(CustOrderV, orders);
    // Every dish cooks in 3 s instead of 5.
    EXPECT_EQ(LevelGoalValue[1] * 5, before * 3);
}

TEST_F(ContentLevelSetup, OneOrderableDishFillsEveryOrder) {
    openTruck(1, 1);
    // Takes Pavbhaji out of the choice and leaves Juice, so the outcome does not depend on the
    // random seed.
    setItemLevel(1, 702, -1);
    RunningLevel = 4;
    setupLevel();
    for (int k = 0; k < 6; ++k) {
        ASSERT_FALSE(CustOrderV[static_cast<size_t>(k)].empty());
        for (int dish : CustOrderV[static_cast<size_t>(k)]) EXPECT_EQ(dish, 701);
    }
}

// A store without open dishes (damaged, or a truck never configured) gives a level without
// orders instead of a draw from an empty range.
TEST_F(ContentLevelSetup, NoOpenDishGivesNoOrders) {
    // The globals are set by hand instead of through openTruck, so that truck 3 has no open dish.
    RunningTruck = 3;
    setItemStartAndEnd(3);
    RunningLevel = 12;
    setupLevel();
    for (const Ints& order : CustOrderV) EXPECT_TRUE(order.empty());
    EXPECT_EQ(LevelGoalType, (Ints{2, 5}));
    // Without orders both the dish total and the summed cooking time are 0.
    EXPECT_EQ(LevelGoalValue, (Ints{0, 0}));
    EXPECT_NE(std::find_if(
                  logLines.begin(), logLines.end(),
                  [](const std::string& l) { return l.find("no open dish") != std::string::npos; }),
              logLines.end());
}

TEST(ContentGoals, GoalTableShape) {
    for (int level = 1; level <= 50; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const Ints goals = getGoal(1, level);
        ASSERT_GE(goals.size(), 2u);
        ASSERT_LE(goals.size(), 3u);
        EXPECT_TRUE(goals[0] >= 0 && goals[0] <= 2);
        EXPECT_TRUE(goals[1] == 3 || goals[1] == 5);
        if (goals.size() == 3) {
            EXPECT_TRUE(goals[2] == 4 || goals[2] == 6 || goals[2] == 7);
        }
        // Likes never come with a time limit.
        if (goals[0] == kGoalLikes) {
            EXPECT_EQ(goals[1], kGoalCustomers);
        }
        EXPECT_EQ(getGoal(2, level), goals);
        EXPECT_EQ(getGoal(3, level), goals);
    }
    EXPECT_EQ(getGoal(1, 1), (Ints{0, 3}));
    EXPECT_EQ(getGoal(1, 6), (Ints{0, 5, 4}));
    EXPECT_EQ(getGoal(1, 10), (Ints{2, 5, 7}));
    EXPECT_EQ(getGoal(1, 29), (Ints{1, 3, 7}));
    EXPECT_EQ(getGoal(1, 50), (Ints{1, 3, 6}));
    // Levels outside 1 to 50 fall back to the goals of level 1.
    EXPECT_EQ(getGoal(1, 0), (Ints{0, 3}));
    EXPECT_EQ(getGoal(1, 51), (Ints{0, 3}));
}

TEST(ContentGoals, DishesPerCustomer) {
    const std::pair<int, Range> cases[] = {
        {1, {1, 1}},  {2, {1, 1}},  {6, {1, 1}},  {12, {1, 1}}, {28, {1, 1}},
        {5, {2, 2}},  {7, {2, 2}},  {11, {3, 3}}, {22, {3, 3}}, {24, {3, 3}},
        {3, {1, 2}},  {30, {1, 2}}, {17, {1, 3}}, {49, {1, 3}}, {9, {2, 3}},
        {50, {2, 3}}, {51, {1, 2}}, {52, {1, 2}}, {0, {1, 2}},  {-3, {1, 2}},
    };
    // A fixed count shows up as a range with equal ends. Numbers outside 1 to 50 draw from 1 to 2,
    // which level 50 relies on for its customers 51 and 52.
    for (const auto& [k, range] : cases) EXPECT_EQ(dishesOfCustomer(k), range) << "customer " << k;
}

TEST(ContentGoals, SmallLookUps) {
    // Only 3, 4 and 5 pay, with 2, 4 and 6 coins; a count of 6 is back to nothing.
    const std::pair<int, int> combos[] = {{0, 0}, {2, 0}, {3, 2}, {4, 4}, {5, 6}, {6, 0}, {-1, 0}};
    for (const auto& [count, coins] : combos) EXPECT_EQ(getComboPrize(count), coins) << count;

    const std::pair<int, const char*> pictures[] = {
        {0, "TS_Goal_Coin.png"},
        {1, "TS_Goal_Thumbs.png"},
        {2, "TS_Goal_Plate.png"},
        {3, "TS_Goal_Customer.png"},
        {4, "TS_Goal_DontLoosCustomer.png"},
        {5, "TS_Goal_Timer.png"},
        {6, "TS_Goal_Dustbeen.png"},
        {7, "TS_Goal_NoBurn.png"},
        {8, ""},
        {-1, ""},
    };
    for (const auto& [type, picture] : pictures) {
        EXPECT_EQ(getGoalImageName(type), picture);
        EXPECT_EQ(getGoalImageName(type, true), picture);
    }

    struct Ranges {
        int truck, itemStart, itemEnd, dishStart, dishEnd;
    };
    const Ranges ranges[] = {
        {1, 666, 682, 701, 710}, {2, 666, 682, 701, 710}, {3, 666, 679, 701, 714}};
    for (const Ranges& r : ranges) {
        setItemStartAndEnd(r.truck);
        EXPECT_EQ((Ints{ItemStart, ItemEnd, ReceipeStart, ReceipeEnd}),
                  (Ints{r.itemStart, r.itemEnd, r.dishStart, r.dishEnd}));
    }
    // An unknown truck leaves the ranges alone. The loop has to end with truck 3 for this, as its
    // values are the ones expected below.
    setItemStartAndEnd(0);
    setItemStartAndEnd(4);
    EXPECT_EQ((Ints{ItemStart, ItemEnd, ReceipeStart, ReceipeEnd}), (Ints{666, 679, 701, 714}));
}
