/*
 * Builds one level from the store and a source of random numbers: how many customers come, the
 * dishes each one orders, and goal targets computed from those same orders. setItemStartAndEnd has
 * to set the dish range first; setupLevelWith then collects the dishes open in RunningTruck, fills
 * CustOrderV customer by customer, and turns the running totals into LevelGoalValue. Its random
 * choices all go through the LevelDraw argument, so equal draws on an equal store rebuild the same
 * level. setupLevel runs it on the shared engine.
 */
#include "content/LevelSetup.h"

#include "state/Globals.h"
#include "content/ItemLevels.h"
#include "content/TruckCatalogue.h"
#include "content/TruckRegistry.h"
#include "core/log.h"
#include "core/random.h"

#include <algorithm>
#include <array>

namespace {

// Goal codes by level number 1 to 50; -1 marks a level without a third goal.
constexpr std::array<int, 3> kGoalTable[] = {
    {0, 3, -1}, {2, 3, -1}, {0, 5, -1}, {0, 3, -1}, {1, 3, -1},  // 1-5
    {0, 5, 4},  {2, 3, -1}, {1, 3, 4},  {0, 3, -1}, {2, 5, 7},   // 6-10
    {0, 5, -1}, {2, 5, -1}, {0, 3, 6},  {2, 3, -1}, {0, 3, 4},   // 11-15
    {2, 5, 6},  {0, 3, -1}, {2, 3, 7},  {0, 5, -1}, {1, 3, -1},  // 16-20
    {2, 3, 4},  {0, 5, -1}, {0, 3, -1}, {1, 3, -1}, {2, 5, -1},  // 21-25
    {1, 3, -1}, {0, 5, 6},  {2, 3, -1}, {1, 3, 7},  {0, 5, -1},  // 26-30
    {2, 5, 4},  {1, 3, -1}, {1, 3, -1}, {0, 5, 7},  {2, 5, -1},  // 31-35
    {0, 3, -1}, {2, 3, 6},  {0, 3, 7},  {2, 5, -1}, {1, 3, 6},   // 36-40
    {2, 5, 4},  {1, 3, -1}, {1, 3, -1}, {0, 5, 7},  {2, 5, -1},  // 41-45
    {0, 3, -1}, {2, 3, 6},  {0, 3, 7},  {2, 5, -1}, {1, 3, 6},   // 46-50
};

struct DishRange {
    int low, high;
};

// Dishes ordered by customer k = 1 to 50 of a level; a range is drawn, both bounds included.
constexpr DishRange kCustomerDishes[] = {
    {1, 1}, {1, 1}, {1, 2}, {1, 2}, {2, 2}, {1, 1}, {2, 2}, {1, 2}, {2, 3}, {1, 2},  // 1-10
    {3, 3}, {1, 1}, {1, 2}, {2, 3}, {2, 3}, {1, 2}, {1, 3}, {1, 3}, {1, 3}, {2, 3},  // 11-20
    {2, 3}, {3, 3}, {1, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 3}, {1, 1}, {2, 3}, {1, 2},  // 21-30
    {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {1, 3}, {1, 3}, {1, 3},  // 31-40
    {2, 3}, {2, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {2, 3}, {1, 3}, {1, 3}, {2, 3},  // 41-50
};
// Customers past the table (only levels 49 and 50 reach them).
constexpr DishRange kExtraCustomerDishes = {1, 2};

// The position in this array is the goal type code, so the pictures must stay in the order of the
// kGoal constants.
constexpr const char* kGoalPictures[] = {
    "TS_Goal_Coin.png",     "TS_Goal_Thumbs.png",           "TS_Goal_Plate.png",
    "TS_Goal_Customer.png", "TS_Goal_DontLoosCustomer.png", "TS_Goal_Timer.png",
    "TS_Goal_Dustbeen.png", "TS_Goal_NoBurn.png",
};

// Order lists that setup clears; a level never has more customers than this.
constexpr int kClearedOrderLists = 80;

// Every sixth dish of a level pays a combo bonus, running 2, 4, 6, 2, 4, 6 ...
constexpr int kDishesPerBonus = 6;

// A range of one value is answered without calling d and uses up no random number. Customers 1 and
// 2, both {1, 1}, draw no dish count; without this shortcut every later draw would shift.
int draw(const LevelDraw& d, int low, int high) {
    return low == high ? low : d(low, high);
}

// n is the customer count, and the slack widens as it grows: 7 customers give 5 to 7, 22 give 18
// to 21, 40 give 34 to 39.
int likesTarget(const LevelDraw& d, int n) {
    if (n >= 31) return draw(d, n - 6, n - 1);
    if (n >= 21) return draw(d, n - 4, n - 1);
    if (n >= 11) return draw(d, n - 3, n - 1);
    return draw(d, n - 2, n);
}

// t is the number of dishes ordered in the whole level. Below 6 the target is all of them, without
// a draw; 12 dishes give 9 to 11, and 45 give 37 to 40.
int dishesTarget(const LevelDraw& d, int t) {
    if (t >= 41) return draw(d, t - 8, t - 5);
    if (t >= 31) return draw(d, t - 8, t - 2);
    if (t >= 21) return draw(d, t - 6, t - 2);
    if (t >= 11) return draw(d, t - 3, t - 1);
    if (t >= 6) return draw(d, t - 2, t);
    return t;
}

// What an orderable dish is worth, looked up once per setup: the values cannot change mid-setup.
struct OrderableDish {
    int index;
    int coins;
    int seconds;
};

}  // namespace

// setupLevelWith scans this dish range but reads item levels for RunningTruck, so both must belong
// to the same truck before a level is set up.
void setItemStartAndEnd(int truck) {
    const TruckDesc* t = findTruck(truck);
    if (t == nullptr) return;
    ItemStart = t->items.first;
    ItemEnd = t->items.last;
    ReceipeStart = t->dishes.first;
    ReceipeEnd = t->dishes.last;
}

// The result holds at least two codes, main goal first and limit second, and setupLevelWith
// indexes both without checking. Level 6 gives 0, 5, 4; level 1 drops its -1 and gives 0, 3.
std::vector<int> getGoal(int truck, int level) {
    if (level < 1 || level > static_cast<int>(std::size(kGoalTable)))
        return {kGoalCoins, kGoalCustomers};
    std::vector<int> goals;
    for (int code : kGoalTable[level - 1]) {
        if (code >= 0) goals.push_back(code);
    }
    return goals;
}

int getCustomerTotalActivity(int k) {
    return getCustomerTotalActivity(
        k, [](int lo, int hi) { return stove::random().uniformInt(lo, hi); });
}

int getCustomerTotalActivity(int k, const LevelDraw& d) {
    const bool inTable = k >= 1 && k <= static_cast<int>(std::size(kCustomerDishes));
    const DishRange range = inTable ? kCustomerDishes[k - 1] : kExtraCustomerDishes;
    return draw(d, range.low, range.high);
}

// Level 5 brings 7 customers and level 50 brings 52. The cap keeps every customer's list among
// those that setup clears.
int getLevelCustomerCount(int level) {
    if (level <= 2) return 4;
    if (level <= 4) return 6;
    return std::min(level + 2, kClearedOrderLists);
}

void setupLevel() {
    setupLevelWith([](int lo, int hi) { return stove::random().uniformInt(lo, hi); });
}

void setupLevelWith(const LevelDraw& d) {
    FirstCustomerComeTime = 3.0f;
    NextCustomerComeTime = 5.5f;
    LevelGoalType.clear();
    LevelGoalValue.clear();
    // All 80 lists are emptied, not just the ones this level fills, so that no orders remain from
    // an earlier level with more customers.
    for (int i = 0; i < kClearedOrderLists; ++i) CustOrderV[static_cast<size_t>(i)].clear();

    LevelGoalType = getGoal(RunningTruck, RunningLevel);

    std::vector<OrderableDish> open;
    for (int dish = ReceipeStart; dish <= ReceipeEnd; ++dish) {
        if (getItemLevel(RunningTruck, dish) >= 1) {
            open.push_back({dish, getActivityCoin(dish), getDishCookingTime(RunningTruck, dish)});
        }
    }
    if (open.empty()) {
        // Only a damaged store gets here (dish 701 opens with the truck); a level with no orders is
        // better than a draw from an empty range.
        stove::log("setupLevel: truck %d has no open dish; the level gets no orders", RunningTruck);
    }

    const int customers = getLevelCustomerCount(RunningLevel);
    int totalDishes = 0;
    int coinSum = 0;
    int timeSum = 0;
    int comboBonus = 0;
    int lastCustomerCoins = 0;
    std::array<int, 4> customersByDishes{};
    for (int k = 1; k <= customers; ++k) {
        const int dishes = open.empty() ? 0 : getCustomerTotalActivity(k, d);
        totalDishes += dishes;
        if (dishes >= 1 && dishes <= 3) ++customersByDishes[static_cast<size_t>(dishes)];
        lastCustomerCoins = 0;
        std::vector<int>& order = CustOrderV[static_cast<size_t>(k - 1)];
        for (int i = 0; i < dishes; ++i) {
            const int last = static_cast<int>(open.size()) - 1;
            // A supplied draw is trusted for its value, never for its range.
            const OrderableDish& dish = open[static_cast<size_t>(std::clamp(d(0, last), 0, last))];
            order.push_back(dish.index);
            stove::log("==========%d=============", k);
            stove::log("%d", dish.index);
            coinSum += dish.coins;
            lastCustomerCoins += dish.coins;
            timeSum += dish.seconds;
            // totalDishes already counts this customer's whole order, so that is taken out again.
            // With 4 dishes ordered before and 3 now, i = 1 gives 7 - 3 + 1 + 1 = 6, the first
            // dish to earn a bonus, worth 2.
            const int dishNumber = totalDishes - dishes + i + 1;
            if (dishNumber % kDishesPerBonus == 0)
                comboBonus += 2 * ((dishNumber / kDishesPerBonus - 1) % 3 + 1);
        }
    }

    // Only the last customer counts here, since the sum restarts at 0 for each one. 47 coins give
    // a tip of 4, below 20 it is 1, and from 100 up it is 10.
    const int tip = std::clamp(lastCustomerCoins / 10, 1, 10);
    const int coinTarget = coinSum + comboBonus + tip;
    switch (LevelGoalType[0]) {
        case kGoalCoins:
            LevelGoalValue.push_back(coinTarget);
            break;
        case kGoalLikes:
            LevelGoalValue.push_back(likesTarget(d, customers));
            break;
        case kGoalDishes:
            LevelGoalValue.push_back(dishesTarget(d, totalDishes));
            break;
        default:
            LevelGoalValue.push_back(0);
            break;
    }
    // Every branch above pushes exactly one value, so the limit's value lands at index 1, beside
    // its code. A third goal gets no value, which leaves LevelGoalValue shorter than
    // LevelGoalType.
    LevelGoalValue.push_back(LevelGoalType[1] == kGoalTime ? timeSum : customers);

    stove::log("LevelTotalCustomer = %d", customers);
    stove::log("LevelTotalActivity = %d", totalDishes);
    stove::log("LevelTotalOneActivity = %d", customersByDishes[1]);
    stove::log("LevelTotalTwoActivity = %d", customersByDishes[2]);
    stove::log("LevelTotalThreeActivity = %d", customersByDishes[3]);
    stove::log("LevelTotalCoin = %d", coinTarget);
}

std::string getGoalImageName(int type, bool) {
    if (type < 0 || type >= static_cast<int>(std::size(kGoalPictures))) return "";
    return kGoalPictures[type];
}

// Counts of 3, 4 and 5 pay 2, 4 and 6, the same steps that setup adds to the coin target; other
// counts pay 0.
int getComboPrize(int count) {
    return count >= 3 && count <= 5 ? 2 * count - 4 : 0;
}
