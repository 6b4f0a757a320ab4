// Item levels and the upgrade economy: the per-truck item records in the store, their seeding on a
// truck's first use, opening by the truck's reach level, the coin value, cooking time and burn
// time that an item's level gives, the upgrade step and the reach-level rule.
// Leans on the truck catalogue for unlock levels and benefits, and on the saved-state keys. Every
// setter writes its key and flushes at once.
#pragma once

// Base coin value and base time seeded for every utensil, serving item and ingredient.
constexpr int kItemBaseCoin = 5;
constexpr int kItemBaseTime = 5;
// Levels per truck, and the highest item level (fully upgraded).
constexpr int kLevelsPerTruck = 50;
constexpr int kMaxItemLevel = 4;

// Configures a truck's item records once per installation, with the truck's item and dish ranges.
void setupConfig(int truck);
void setConfigCommon(int truck, int itemFirst, int itemLast, int dishFirst, int dishLast);
// Opens every item and dish whose unlock level the truck's reach level has got to.
void EveryTruckInit(int truck, int itemFirst, int itemLast, int dishFirst, int dishLast);
// EveryTruckInit for RunningTruck with its ranges.
void EveryInit();

void setTruckLevel(int truck, int n);
int getTruckLevel(int truck);
void setReachLevel(int truck, int level);
int getReachLevel(int truck);
void setItemLevel(int truck, int index, int level);
int getItemLevel(int truck, int index);
void setItemUnlockLevel(int truck, int index, int level);
int getItemUnlockLevel(int truck, int index);
void setItemUpgradeCoin(int truck, int index, int coins);
int getItemUpgradeCoin(int truck, int index);
void setItemInitCoin(int truck, int index, int coins);
int getItemInitCoin(int truck, int index);
void setItemInitPatience(int truck, int index, int seconds);
int getItemInitPatience(int truck, int index);

// Coin value of an item, at least 1.
int getItemCoin(int truck, int index);
// Coin value of a dish of RunningTruck: the sum over its ingredients (serving item left out).
int getActivityCoin(int dish);
// Cooking time of an item in seconds, at least 1.
int getItemPatience(int truck, int index);
// Seconds that cooked food waits on the item before it burns, at least 1.
int getItemBurnTime(int truck, int index);

// Upgrades an item that the player has paid for: the next price grows by a factor drawn from
// [1.4, 1.8) and is written first, then the level rises by one. Refuses (returns false, writes
// nothing) for an item that is locked, not yet seeded or already fully upgraded.
bool upgradeItem(int truck, int index);
// The reach-level rule after a won level: winning the truck's reach level opens the next one
// (with no upper bound: winning level 50 stores 51). Returns whether the reach level rose.
bool advanceReachLevel(int truck, int wonLevel);
