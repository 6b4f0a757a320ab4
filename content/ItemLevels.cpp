#include "content/ItemLevels.h"

#include "content/TruckCatalogue.h"
#include "content/TruckRegistry.h"
#include "core/random.h"
#include "state/Globals.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

#include <algorithm>
#include <climits>

namespace {

// Counts one benefit code over every level from 1 up to the item's level.
struct BenefitCount {
    int codesSeen = 0;
    int matches = 0;
};

BenefitCount countBenefit(int truck, int index, int level, int code) {
    BenefitCount count;
    // Levels above the highest bring nothing, so a damaged level in the store costs no more
    // than a fully upgraded one.
    const int top = std::min(level, kMaxItemLevel);
    for (int l = 1; l <= top; ++l) {
        for (int c : getTruckItemBenefits(truck, index, l)) {
            ++count.codesSeen;
            if (c == code) ++count.matches;
        }
    }
    return count;
}

}  // namespace

void setupConfig(int truck) {
    if (const TruckDesc* t = findTruck(truck))
        setConfigCommon(truck, t->items.first, t->items.last, t->dishes.first, t->dishes.last);
}

void setConfigCommon(int truck, int itemFirst, int itemLast, int dishFirst, int dishLast) {
    if (readBool(StoreKey::SetConfigTruck(truck))) return;
    saveBool(StoreKey::SetConfigTruck(truck), true);

    setTruckLevel(truck, kLevelsPerTruck);
    for (int i = itemFirst; i <= itemLast; ++i) setItemLevel(truck, i, -1);
    for (int i = dishFirst; i <= dishLast; ++i) setItemLevel(truck, i, -1);
    seedTruckCatalogue(truck);
    for (int i = itemFirst; i <= itemLast; ++i) setItemInitCoin(truck, i, kItemBaseCoin);
    for (int i = itemFirst; i <= itemLast; ++i) setItemInitPatience(truck, i, kItemBaseTime);
    EveryTruckInit(truck, itemFirst, itemLast, dishFirst, dishLast);
}

void EveryTruckInit(int truck, int itemFirst, int itemLast, int dishFirst, int dishLast) {
    const int reach = getReachLevel(truck);
    auto open = [&](int index) {
        // An open item keeps its level: nothing is ever locked again or reset by progress.
        if (getItemUnlockLevel(truck, index) <= reach && getItemLevel(truck, index) <= 0) {
            setItemLevel(truck, index, 1);
        }
    };
    for (int i = itemFirst; i <= itemLast; ++i) open(i);
    for (int i = dishFirst; i <= dishLast; ++i) open(i);
}

void EveryInit() {
    if (const TruckDesc* t = findTruck(RunningTruck))
        EveryTruckInit(RunningTruck, t->items.first, t->items.last, t->dishes.first,
                       t->dishes.last);
}

void setTruckLevel(int truck, int n) {
    saveInt(StoreKey::setTruckLevel(truck), n);
}
int getTruckLevel(int truck) {
    return readInt(StoreKey::setTruckLevel(truck));
}
void setReachLevel(int truck, int level) {
    saveInt(StoreKey::setReachLevel(truck), level);
}
int getReachLevel(int truck) {
    return readInt(StoreKey::setReachLevel(truck));
}
void setItemLevel(int truck, int index, int level) {
    saveInt(StoreKey::setItemLevel(truck, index), level);
}
int getItemLevel(int truck, int index) {
    return readInt(StoreKey::setItemLevel(truck, index));
}
void setItemUnlockLevel(int truck, int index, int level) {
    saveInt(StoreKey::setItemUnlockLevel(truck, index), level);
}
int getItemUnlockLevel(int truck, int index) {
    // A damaged unlock level is put back to the catalogue's.
    const std::string key = StoreKey::setItemUnlockLevel(truck, index);
    IntRange range = keyRule(key)->range;
    if (const TruckCatalogue* t = findTruckCatalogue(truck)) {
        if (const CatalogueItem* item = findCatalogueItem(*t, index))
            range.fallback = item->unlockLevel;
        else if (const CatalogueDish* dish = findCatalogueDish(*t, index))
            range.fallback = dish->unlockLevel;
    }
    return readIntInRange(key, range);
}
void setItemUpgradeCoin(int truck, int index, int coins) {
    saveInt(StoreKey::setItemUpgradeCoin(truck, index), coins);
}
int getItemUpgradeCoin(int truck, int index) {
    // A price that is no price (under 1, or not a number) becomes the lowest first price the
    // catalogue would have drawn for the item: never a payment to the player, never free.
    const std::string key = StoreKey::setItemUpgradeCoin(truck, index);
    IntRange range = keyRule(key)->range;
    range.belowToFallback = true;
    if (const TruckCatalogue* t = findTruckCatalogue(truck))
        if (const CatalogueItem* item = findCatalogueItem(*t, index))
            range.fallback = std::max(1, item->firstPriceLow);
    return readIntInRange(key, range);
}
void setItemInitCoin(int truck, int index, int coins) {
    saveInt(StoreKey::setItemInitCoin(truck, index), coins);
}
int getItemInitCoin(int truck, int index) {
    return readInt(StoreKey::setItemInitCoin(truck, index));
}
void setItemInitPatience(int truck, int index, int seconds) {
    saveInt(StoreKey::setItemInitPatience(truck, index), seconds);
}
int getItemInitPatience(int truck, int index) {
    return readInt(StoreKey::setItemInitPatience(truck, index));
}

namespace {

// A stored base value can be anything a damaged or edited save holds. Values are worked out in
// 64 bits and held within [1, ceiling]: a coin value is at most a million (a fully upgraded item
// is worth 11), so a level's sums over its customers' dishes, tips and combos stay in range.
constexpr long long kMaxCoinValue = 1000000;

int holdWithin(long long v, long long ceiling) {
    return static_cast<int>(std::clamp(v, 1LL, ceiling));
}

}  // namespace

// The benefits counted are those of the truck asked about (the running truck everywhere the game
// asks), so an index that is a cooker in one truck and a plate in another is valued as its own.
int getItemCoin(int truck, int index) {
    const long long base = getItemInitCoin(truck, index);
    const int level = getItemLevel(truck, index);
    if (level <= 0) return holdWithin(base, kMaxCoinValue);
    const int n = countBenefit(truck, index, level, kBenefitCoins).matches;
    return holdWithin(base + 2LL * (std::max(n, 1) - 1), kMaxCoinValue);
}

int getActivityCoin(int dish) {
    long long coins = 0;
    for (int item : getIngrediance(RunningTruck, dish, false))
        coins += getItemCoin(RunningTruck, item);
    // A dish without ingredients is worth nothing, as before; else held like an item's value.
    return coins == 0 ? 0 : holdWithin(coins, kMaxCoinValue);
}

int getItemPatience(int truck, int index) {
    const long long base = getItemInitPatience(truck, index);
    const int level = getItemLevel(truck, index);
    if (level <= 0) return holdWithin(base, INT_MAX);
    const int n = countBenefit(truck, index, level, kBenefitCookingSpeed).matches;
    return holdWithin(base - (std::max(n, 1) - 1), INT_MAX);
}

int getItemBurnTime(int truck, int index) {
    const long long base = getItemInitPatience(truck, index);
    const int level = getItemLevel(truck, index);
    const BenefitCount n =
        level > 0 ? countBenefit(truck, index, level, kBenefitBurnTime) : BenefitCount{};
    if (n.codesSeen == 0) return holdWithin(base + 5 + 4, INT_MAX);
    return holdWithin(base + 5 + 2LL * std::max(n.matches, 1) + 2, INT_MAX);
}

bool upgradeItem(int truck, int index) {
    const int level = getItemLevel(truck, index);
    if (level < 1 || level >= kMaxItemLevel) return false;
    const int price = getItemUpgradeCoin(truck, index);
    const double growth = stove::random().uniformReal(1.4, 1.8);
    // Truncated toward zero; a damaged price in the store must not overflow the next one.
    const double next = std::clamp(static_cast<double>(price) * growth,
                                   static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    setItemUpgradeCoin(truck, index, static_cast<int>(next));
    setItemLevel(truck, index, level + 1);
    return true;
}

bool advanceReachLevel(int truck, int wonLevel) {
    const int reach = getReachLevel(truck);
    if (wonLevel != reach) return false;
    setReachLevel(truck, reach + 1);
    return true;
}
