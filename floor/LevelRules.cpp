/*
 * Keeps the score of one running level: pay, combos, the time or customer limit, and the reasons
 * for losing. On a coin level customerPaid counts nothing and returns true, and the money enters
 * the totals through coinsLanded; on other levels it adds the pay to the total at once, while
 * progress grows through goalIconLanded. The single counter secondProgress_ holds seconds or
 * departed customers, depending on the second goal. Callers act on the returned values, such as a
 * combo that ended or a clock that ran out.
 */
#include "floor/LevelRules.h"

#include <algorithm>

#include "content/LevelSetup.h"
#include "floor/FloorTags.h"

namespace {

// Frame steps are floats: a window this close to its end is at its end.
constexpr double kEndSlack = 1e-6;

}  // namespace

LevelGoals levelGoalsFrom(const std::vector<int>& types, const std::vector<int>& values,
                          int coinsPerDish) {
    LevelGoals g;
    g.mainType = types.empty() ? GoalType::Coins : types[0];
    g.secondType = types.size() >= 2 ? types[1] : -1;
    g.rule = types.size() >= 3 ? types[2] : 0;
    g.target = values.empty() ? 0 : values[0];
    g.secondValue = values.size() >= 2 ? values[1] : 0;
    // Exactly two values switch the limit on; otherwise customerLeft counts nothing and startClock
    // refuses to start.
    g.limitCounts = values.size() == 2;
    g.coinsPerDish = coinsPerDish;
    return g;
}

LevelRules::LevelRules(const LevelGoals& goals) : goals_(goals) {}

bool LevelRules::isTimed() const {
    return goals_.secondType == GoalType::Seconds;
}

bool LevelRules::countsCustomers() const {
    return goals_.secondType == GoalType::Customers;
}

bool LevelRules::countsCombos() const {
    return goals_.mainType == GoalType::Coins;
}

// ---- Pay ---------------------------------------------------------------------------------------

LevelRules::DishPay LevelRules::serveDish(int dishCoins, int ingredients, bool angry,
                                          bool doubleCoin) {
    const int times = doubleCoin ? 2 : 1;
    const bool coinLevel = goals_.mainType == GoalType::Coins;
    ++dishesServed_;
    DishPay pay;
    pay.coins = (coinLevel ? dishCoins : goals_.coinsPerDish) * times;
    // Tips are one coin per ingredient, doubled along with the pay, and an angry customer gives
    // none. A 10-coin dish of 3 ingredients with doubling pays 20 coins and 6 tips on a coin
    // level.
    pay.tips = coinLevel && !angry ? ingredients * times : 0;
    return pay;
}

bool LevelRules::customerPaid(int coins, int tips) {
    if (goals_.mainType == GoalType::Coins) return true;
    totalCoins_ += coins + tips;
    return false;
}

void LevelRules::coinsLanded(int amount) {
    progress_ += amount;
    totalCoins_ += amount;
}

void LevelRules::goalIconLanded() {
    ++progress_;
}

// ---- Combo -------------------------------------------------------------------------------------

LevelRules::ComboStep LevelRules::comboServe(bool doubleCoin) {
    if (!countsCombos()) return {};
    // The count runs 1 to 5 and then starts again at 1, so a sixth quick serve earns no prize
    // until the count is back at 3.
    if (comboCount_ > 4) comboCount_ = 0;
    ++comboCount_;
    maxCombo_ = std::max(maxCombo_, comboCount_);
    comboElapsed_ = 0.0;
    comboFresh_ = true;
    ComboStep step{comboCount_, 0};
    if (comboCount_ >= 3) {
        step.prize = getComboPrize(comboCount_) * (doubleCoin ? 2 : 1);
        // The prize is booked right here; passing it to coinsLanded as well would count it twice.
        progress_ += step.prize;
        totalCoins_ += step.prize;
        totalComboCoins_ += step.prize;
    }
    return step;
}

bool LevelRules::advance(float seconds) {
    if (comboCount_ == 0) return false;
    // The first step after a serve is dropped, so the time of that frame does not shorten the new
    // combo window.
    if (comboFresh_) {
        comboFresh_ = false;
        return false;
    }
    comboElapsed_ += seconds;
    if (comboElapsed_ + kEndSlack < kComboWindow) return false;
    comboCount_ = 0;
    return true;
}

// ---- The limit ---------------------------------------------------------------------------------

bool LevelRules::mayCallCustomer() const {
    if (isTimed()) return !timeOver_ && goals_.secondValue - secondProgress_ >= kLastArrivalSeconds;
    if (countsCustomers()) return customersSent_ < goals_.secondValue;
    return true;
}

void LevelRules::customerLeft() {
    if (!goals_.limitCounts || !countsCustomers()) return;
    ++secondProgress_;
    if (secondProgress_ >= goals_.secondValue) allCustomersDone_ = true;
}

bool LevelRules::startClock() {
    if (!goals_.limitCounts || !isTimed()) return false;
    // The seconds already used stay in secondProgress_, so a restarted clock goes on from where it
    // stopped.
    timeOver_ = false;
    return true;
}

LevelRules::ClockTick LevelRules::clockSecond() {
    ++secondProgress_;
    ClockTick tick;
    tick.left = goals_.secondValue - secondProgress_;
    if (tick.left <= 0) {
        timeOver_ = true;
        tick.ranOut = true;
        tick.left = 0;
    }
    tick.warn = tick.left <= kWarningSeconds;
    return tick;
}

int LevelRules::left() const {
    return std::max(0, goals_.secondValue - secondProgress_);
}

// ---- Customers lost ----------------------------------------------------------------------------

bool LevelRules::customerGaveUp(bool waiting, bool counts) {
    // The loss is counted even when no popup follows. True is returned only under the
    // KeepCustomers rule, and not again until ruleBroken clears showingLoss_, so several customers
    // leaving together raise one loss.
    if (waiting && counts) ++customersLost_;
    if (goals_.rule != GoalType::KeepCustomers || timeIsUp() || !waiting || showingLoss_)
        return false;
    showingLoss_ = true;
    return true;
}

// ---- The level's end ---------------------------------------------------------------------------

bool LevelRules::timeIsUp() const {
    return isTimed() && timeOver_;
}

int LevelRules::failReasonAtEnd() const {
    return failReasonAtLevelEnd(goals_.secondType);
}

int LevelRules::ruleBroken() {
    showingLoss_ = false;
    return failReasonForBrokenRule(goals_.secondType, allCustomersDone_, timeOver_);
}

void LevelRules::resumeAfterFail(int target, int secondValue) {
    // Both end flags must drop, or the level would still count as finished under the raised limit.
    // The arguments are new totals, not additions: with 60 seconds used and a secondValue of 90,
    // left() gives 30.
    allCustomersDone_ = false;
    timeOver_ = false;
    goals_.target = target;
    goals_.secondValue = secondValue;
}

LevelRecord LevelRules::record() const {
    // Filled by position, so the order must match the fields of LevelRecord.
    return {totalCoins_, totalComboCoins_, maxCombo_, progress_};
}
