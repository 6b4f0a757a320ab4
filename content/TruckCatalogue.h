// The fixed content of the trucks: utensils, serving items, ingredients and dishes, what each
// dish is made of and where it cooks, when each thing opens, what an upgrade brings and the range
// of its first price. One data table per truck, found through the truck registry
// (content/TruckRegistry.h), one set of look-ups reading them.
// Leans on the store (unlock levels and first prices are written there) and the shared random
// engine (the first prices are drawn once per installation).
#pragma once

#include <span>
#include <string>
#include <vector>

// Upgrade benefit codes.
constexpr int kBenefitCoins = 1976;
constexpr int kBenefitCookingSpeed = 1977;
constexpr int kBenefitExtraSpace = 1978;
constexpr int kBenefitBurnTime = 1979;

// The kind of a non-dish item fixes what its upgrades bring.
enum class ItemKind { ServingItem, Machine, Cooker, Ingredient };

struct CatalogueItem {
    int index;
    const char* name;
    const char* picture;
    int unlockLevel;
    ItemKind kind;
    // First upgrade price: a whole number drawn from this closed range.
    int firstPriceLow;
    int firstPriceHigh;
};

struct CatalogueDish {
    int index;
    const char* name;
    const char* picture;
    int unlockLevel;
    // The ingredients without the serving item, in order; unused places are 0.
    int ingredients[4];
    // The plate the dish is put on, and its 1-based place in the list with serving item;
    // 0 when the dish's only item is itself the glass, cup or plate.
    int servedWith;
    int servedAt;
    // The item whose cooking time counts for the dish.
    int cookedAt;
};

struct TruckCatalogue {
    int truck;
    std::span<const CatalogueItem> items;
    std::span<const CatalogueDish> dishes;
    // Order in which seeding writes the unlock levels (items and dishes), then draws the first
    // prices (items only). Saved installations depend on these orders.
    std::span<const int> unlockOrder;
    std::span<const int> priceOrder;
};

// The catalogues of the first three trucks, for their rows in the registry.
extern const TruckCatalogue kTruck1Catalogue;
extern const TruckCatalogue kTruck2Catalogue;
extern const TruckCatalogue kTruck3Catalogue;

// The truck's catalogue, or null for a truck the registry does not hold.
const TruckCatalogue* findTruckCatalogue(int truck);
const CatalogueItem* findCatalogueItem(const TruckCatalogue& truck, int index);
const CatalogueDish* findCatalogueDish(const TruckCatalogue& truck, int index);
// Ingredient list of a dish, with the serving item inserted at its place when asked.
std::vector<int> dishIngredients(const CatalogueDish& dish, bool withServing);
// Benefit codes that an item of this kind gains at an item level; empty outside 1 to 4.
std::vector<int> kindBenefits(ItemKind kind, int level);
// Caption and picture of a benefit code on the upgrade confirmation; empty for other codes.
std::string getBenefitName(int code);
std::string getBenefitImage(int code);

// Truck-by-truck look-ups. Unknown indices give "Item", an empty picture, empty lists and a
// cooking time of 10.
std::string getItemNameT1(int index);
std::string getItemNameT2(int index);
std::string getItemNameT3(int index);
std::string getItemImgT1(int index);
std::string getItemImgT2(int index);
std::string getItemImgT3(int index);
std::vector<int> getIngredianceT1(int dish, bool withServing);
std::vector<int> getIngredianceT2(int dish, bool withServing);
std::vector<int> getIngredianceT3(int dish, bool withServing);
std::vector<int> getUpgradeBenefitT1(int index, int level);
std::vector<int> getUpgradeBenefitT2(int index, int level);
std::vector<int> getUpgradeBenefitT3(int index, int level);
// Cooking time of the dish's cooked-at item of this catalogue, valued for the given truck.
int getActivityPatienceT1(int truck, int dish);
int getActivityPatienceT2(int truck, int dish);
int getActivityPatienceT3(int truck, int dish);
// Stores every unlock level of the truck and draws every first upgrade price.
void setItemUnlockLevelT1();
void setItemUnlockLevelT2();
void setItemUnlockLevelT3();

// Seeds the unlock levels and first prices of one truck, in the catalogue's orders. Does nothing
// for a truck the registry does not hold.
void seedTruckCatalogue(int truck);
// Benefit codes of a truck's item at an item level; empty for a dish or an unknown truck or item.
std::vector<int> getTruckItemBenefits(int truck, int index, int level);
// Cooking time of a dish of a truck (its cooked-at item's time); 10 for an unknown truck or dish.
int getDishCookingTime(int truck, int dish);

// Look-ups for the running truck (RunningTruck): empty results when the registry does not hold
// it.
std::string getItemName(int index);
std::string getReceipeImageName(int index);
std::vector<int> getUpgradeBenefits(int index, int level);
// The given truck's ingredient list; empty for a truck the registry does not hold.
std::vector<int> getIngrediance(int truck, int dish, bool withServing);
