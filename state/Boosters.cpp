/*
 * Keeps booster stocks, switch-on flags and the last level's result in the store and caches
 * nothing, so a getter reads what was last saved. Stock changes read the held count, add in 64
 * bits and save the clamped sum. The fail reason is itself a booster id, chosen by the two
 * functions at the end, or 0 after ResetAll.
 */
#include "state/Boosters.h"

#include <climits>
#include <cstdint>

#include "services/key_value_store.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

namespace {
// A stock has no upper limit of its own, but it never goes below none and a sum beyond the int
// range must not wrap.
int stockSum(int a, int64_t b) {
    // Widened before adding: INT_MAX + 1 becomes 2147483648 and is held to 2147483647, while a
    // stock of 2 less 5 gives -3 and is held to 0.
    int64_t v = static_cast<int64_t>(a) + b;
    return v > INT_MAX ? INT_MAX : v < 0 ? 0 : static_cast<int>(v);
}
}  // namespace

const BoosterInfo* boosterInfo(int id) {
    for (const BoosterInfo& b : kBoosters)
        if (b.id == id) return &b;
    return nullptr;
}

int getBoosterCounter(int id) {
    return readIntInRange(StoreKey::BoosterCounter(id), 0, INT_MAX);
}
void INCBooster(int id, int n) {
    saveInt(StoreKey::BoosterCounter(id), stockSum(getBoosterCounter(id), n));
}
void DECBooster(int id, int n) {
    // n is widened before the minus, because negating INT_MIN as an int would overflow.
    saveInt(StoreKey::BoosterCounter(id), stockSum(getBoosterCounter(id), -int64_t{n}));
}

void EnableBooster(int id) {
    saveBool(StoreKey::BoosterEnable(id), true);
}
bool isEnableBooster(int id) {
    return readBool(StoreKey::BoosterEnable(id));
}

void ResetAll() {
    // Goes straight to the store because saveBool and saveInt flush on each call; here four writes
    // share one flush.
    stove::KeyValueStore& s = stove::store();
    for (int id : kBeforeLevelOrder) s.setBool(StoreKey::BoosterEnable(id), false);
    s.setInt(StoreKey::FailReason, 0);
    s.flush();
}

void setFailReason(int reason) {
    saveInt(StoreKey::FailReason, reason);
}
int getFailReason() {
    return readInt(StoreKey::FailReason);
}
void saveLevelRecord(const LevelRecord& record) {
    setTotalCoinEarn(record.totalCoins);
    setTotalComboCoin(record.comboCoins);
    setMaxCombo(record.maxCombo);
    setFinalAchivedTarget(record.achieved);
}

void setTotalCoinEarn(int coins) {
    saveInt(StoreKey::setTotalCoinEarn, coins);
}
int getTotalCoinEarn() {
    return readInt(StoreKey::setTotalCoinEarn);
}
void setTotalComboCoin(int coins) {
    saveInt(StoreKey::setTotalComboCoin, coins);
}
int getTotalComboCoin() {
    return readInt(StoreKey::setTotalComboCoin);
}
void setMaxCombo(int combo) {
    saveInt(StoreKey::setMaxCombo, combo);
}
int getMaxCombo() {
    return readInt(StoreKey::setMaxCombo);
}
void setFinalAchivedTarget(int progress) {
    saveInt(StoreKey::setFinalAchivedTarget, progress);
}
int getFinalAchivedTarget() {
    return readInt(StoreKey::setFinalAchivedTarget);
}

int failReasonAtLevelEnd(int secondGoalType) {
    return secondGoalType == kSecondGoalSeconds ? BoosterId::ExtraTime : BoosterId::MoreCustomer;
}

// The goal type and its own condition must both hold: type 3 with customers still to come gives
// 707 even when timeRanOut is true.
int failReasonForBrokenRule(int secondGoalType, bool customersUsedUp, bool timeRanOut) {
    if (secondGoalType == kSecondGoalCustomers && customersUsedUp) return BoosterId::MoreCustomer;
    if (secondGoalType == kSecondGoalSeconds && timeRanOut) return BoosterId::ExtraTime;
    return BoosterId::ExtraChance;
}
