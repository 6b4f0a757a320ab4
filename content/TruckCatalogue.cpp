/*
 * Holds the content of three trucks as constant tables and answers questions about names,
 * pictures, recipes, upgrade benefits and cooking times from them. A look-up goes from truck
 * number through the registry to a TruckCatalogue, then scans its items or dishes for the index;
 * the numbered and running-truck functions are thin fronts over the same helpers. The tables never
 * change, while levels and prices live in the store. seedTruckCatalogue copies unlock levels and
 * drawn first prices there, and it has to run before anything relies on those records.
 */
#include "content/TruckCatalogue.h"

#include "state/Globals.h"
#include "content/ItemLevels.h"
#include "content/TruckRegistry.h"
#include "core/random.h"

#include <algorithm>
#include <array>

namespace {

constexpr ItemKind kServing = ItemKind::ServingItem;
constexpr ItemKind kMachine = ItemKind::Machine;
constexpr ItemKind kCooker = ItemKind::Cooker;
constexpr ItemKind kIngredient = ItemKind::Ingredient;

// Truck 1: pav bhaji, hotdog, juice and pulav.
constexpr CatalogueItem kTruck1Items[] = {
    {666, "Juice Glass", "T1_Item_JuiceGlass.png", 1, kServing, 50, 110},
    {667, "Juice Machine", "T1_Item_JuiceMachine.png", 1, kMachine, 50, 110},
    {668, "Pavbhaji Pan", "T1_Item_PavbhajiPan.png", 1, kCooker, 50, 110},
    {669, "Pavbhaji Plate", "T1_Item_PavbhajiPlate.png", 1, kServing, 50, 110},
    {670, "Hotdog Pan", "T1_Item_HotDogPan.png", 5, kCooker, 50, 110},
    {671, "Hotdog Plate", "T1_Item_HotDogPlate.png", 5, kServing, 50, 110},
    {672, "Pulav Pan", "T1_Item_RiceMaker.png", 16, kMachine, 50, 110},
    {673, "Pavbhaji Pav raw", "T1_Item_PavbhajiPav.png", 1, kIngredient, 35, 60},
    {674, "Vegitable", "T1_Item_PavbhajiVegi.png", 1, kIngredient, 35, 60},
    {675, "Lemon", "T1_Item_PavbhajiLemon.png", 7, kIngredient, 35, 60},
    {676, "Onion", "T1_Item_PavbhajiOnion.png", 12, kIngredient, 35, 60},
    {677, "Hotdog Pav raw", "T1_Item_HotDogPav.png", 5, kIngredient, 35, 60},
    {678, "Hotdog Sausage", "T1_Item_HotDogBun.png", 5, kIngredient, 35, 60},
    {679, "Red Sauce", "T1_Item_HotDogRed.png", 14, kIngredient, 35, 60},
    {680, "Yellow Sauce", "T1_Item_HotDogYellow.png", 10, kIngredient, 35, 60},
    {681, "Pulav Rice Raw", "T1_Item_RiceRaw.png", 16, kIngredient, 35, 60},
    {682, "Pulav Plate", "T1_Item_RicePlate.png", 16, kServing, 50, 110},
};

// In 702, the ingredients 673 and 674 go on plate 669 at place 2, and the cooking time comes from
// 668. In these tables a dish's unlock level equals the highest one among its ingredients, its
// plate and its cooked-at item: 703 opens at 7 because lemon, 675, does. Keep that when changing a
// level, or a dish could open before something it needs. 701 and 710 have no separate plate, as
// their single ingredient is already the glass or plate.
constexpr CatalogueDish kTruck1Dishes[] = {
    {701, "Juice", "T1_Rec_Juice.png", 1, {666}, 0, 0, 667},
    {702, "Pavbhaji", "T1_Rec_Pavbhaji.png", 1, {673, 674}, 669, 2, 668},
    {703, "Pavbhaji with lemon", "T1_Rec_PavbhajiLemon.png", 7, {673, 674, 675}, 669, 2, 668},
    {704, "Pavbhaji with onion", "T1_Rec_PavbhajiOnion.png", 12, {673, 674, 676}, 669, 2, 668},
    {705,
     "Pavbhaji with lemon and onion",
     "T1_Rec_PavbhajiBoth.png",
     12,
     {673, 674, 675, 676},
     669,
     2,
     668},
    {706, "Hotdog", "T1_Rec_Hotdog.png", 5, {677, 678}, 671, 2, 670},
    {707, "Hotdog with Red Sauce", "T1_Rec_HotdogRed.png", 14, {677, 678, 679}, 671, 2, 670},
    {708, "Hotdog with Yellow Sauce", "T1_Rec_HotdogYelow.png", 10, {677, 678, 680}, 671, 2, 670},
    {709,
     "Hotdog with Red and Yellow Sauce",
     "T1_Rec_HotdogBoth.png",
     14,
     {677, 678, 679, 680},
     671,
     2,
     670},
    {710, "Pulav", "T1_Rec_Pulav.png", 16, {682}, 0, 0, 672},
};

// Holds each of the 17 items and 10 dishes once, items first. Seeding walks this list and not the
// tables above, so an index left out here would get no unlock level written. The order is not
// purely numeric: 708 comes before 707.
constexpr int kTruck1UnlockOrder[] = {666, 667, 673, 668, 674, 669, 675, 676, 677,
                                      670, 678, 671, 679, 680, 681, 672, 682, 701,
                                      702, 703, 704, 705, 706, 708, 707, 709, 710};
// Lists the 17 items without the dishes: cookers and machines first, then serving items, then
// ingredients. An entry's position decides which random number it receives, so moving or inserting
// one changes the prices drawn after it.
constexpr int kTruck1PriceOrder[] = {668, 670, 667, 672, 666, 669, 682, 671, 673,
                                     674, 675, 676, 677, 678, 679, 680, 681};

// Truck 2: coffee, burger, pizza and soup.
constexpr CatalogueItem kTruck2Items[] = {
    {666, "Coffee Machine", "T2_Item_CoffeeMachine.png", 1, kMachine, 70, 110},
    {667, "Oven", "T2_Item_PizzaOven.png", 1, kCooker, 70, 110},
    {668, "Pizza Plate", "T2_Item_PizzaPlate.png", 1, kServing, 60, 110},
    {669, "Griller", "T2_Item_BurgerGrill.png", 5, kCooker, 70, 110},
    {670, "Burger Plate", "T2_Item_BurgerPlate.png", 5, kServing, 60, 110},
    {671, "Soup Pot", "T2_Item_SoupPot.png", 18, kMachine, 70, 110},
    {672, "Coffee Cup", "T2_Item_CoffeeCup.png", 1, kServing, 60, 110},
    {673, "Burger Pav Raw", "T2_Item_BurgerPavRaw.png", 5, kIngredient, 40, 60},
    {674, "Tikki", "T2_Item_BurgerTikiRaw.png", 5, kIngredient, 40, 60},
    {675, "Burger Cheese", "T2_Item_BurgerCheese.png", 9, kIngredient, 40, 60},
    {676, "Tomato", "T2_Item_BurgerTomato.png", 12, kIngredient, 40, 60},
    {677, "Vegi", "T2_Item_BurgerVegi.png", 20, kIngredient, 40, 60},
    {678, "Pizza Bread", "T2_Item_PizzaRaw.png", 1, kIngredient, 40, 60},
    {679, "Pizza Cheese", "T2_Item_PizzaCheese.png", 3, kIngredient, 40, 60},
    {680, "Olive", "T2_Item_PizzaOlive.png", 15, kIngredient, 40, 60},
    {681, "Capcicum", "T2_Item_PizzaCapcicum.png", 7, kIngredient, 40, 60},
    {682, "Soup Plate", "T2_Item_SoupBowl.png", 18, kServing, 60, 110},
};

// Indices are unique only within a truck. 666 is the coffee machine here, a juice glass in truck 1
// and a mixer in truck 3, and 702 is a burger here but pav bhaji in truck 1, so an index means
// nothing without its truck number.
constexpr CatalogueDish kTruck2Dishes[] = {
    {701, "Coffee", "T2_Rec_Coffee.png", 1, {672}, 0, 0, 666},
    {702, "Burger", "T2_Rec_Burger.png", 5, {673, 674}, 670, 2, 669},
    {703, "Burger With Cheese", "T2_Rec_BurgerCheese.png", 9, {673, 674, 675}, 670, 2, 669},
    {704,
     "Burger With Cheese And Tomato",
     "T2_Rec_BurgerCheeseTomato.png",
     12,
     {673, 674, 675, 676},
     670,
     2,
     669},
    {705,
     "Burger With Cheese And Vegi",
     "T2_Rec_BurgerCheeseVegi.png",
     20,
     {673, 674, 675, 677},
     670,
     2,
     669},
    {706, "Pizza", "T2_Rec_Pizza.png", 1, {678}, 668, 2, 667},
    {707, "Cheese Pizza", "T2_Rec_PizzaCheese.png", 3, {678, 679}, 668, 2, 667},
    {708,
     "Cheese Pizza With Capcicum",
     "T2_Rec_PizzaCheeseCapcicum.png",
     7,
     {678, 679, 681},
     668,
     2,
     667},
    {709,
     "Cheese Pizza With Olive",
     "T2_Rec_PizzaCheeseOlive.png",
     15,
     {678, 679, 680},
     668,
     2,
     667},
    {710, "Soup", "T2_Rec_Soup.png", 18, {682}, 0, 0, 671},
};

constexpr int kTruck2UnlockOrder[] = {672, 666, 673, 669, 674, 670, 675, 676, 677,
                                      678, 667, 668, 679, 681, 680, 671, 682, 701,
                                      702, 703, 704, 705, 706, 707, 708, 709, 710};
// The four machines and cookers lead here too, but in an order of their own, so the order of truck
// 1 cannot be reused.
constexpr int kTruck2PriceOrder[] = {666, 669, 667, 671, 672, 670, 668, 682, 673,
                                     674, 675, 676, 677, 678, 679, 680, 681};

// Truck 3: juice, kachori, chhole and puri.
constexpr CatalogueItem kTruck3Items[] = {
    {666, "Mixure", "T3_Item_JuiceMachine.png", 1, kMachine, 50, 110},
    {667, "Puri Fryer", "T3_Item_CBPuriPan.png", 5, kCooker, 50, 110},
    {668, "Chhole Maker", "T3_Item_CBChholePan.png", 8, kCooker, 50, 110},
    {669, "Chhole Plate", "T3_Item_CBPlate.png", 5, kServing, 50, 110},
    {670, "Kachori Fryer", "T3_Item_KachoriFryer.png", 1, kCooker, 50, 110},
    {671, "Kachori Plate", "T3_Item_KachoriPlate.png", 1, kServing, 50, 110},
    {672, "Glass", "T3_Item_JuiceGlass.png", 1, kServing, 50, 110},
    {673, "Dahi", "T3_Item_KachoriDahi.png", 11, kIngredient, 35, 60},
    {674, "Chutney", "T3_Item_KachoriChutney.png", 3, kIngredient, 35, 60},
    {675, "Kachori Raw", "T3_Item_KachoriRaw.png", 1, kIngredient, 35, 60},
    {676, "Pomegranate", "T3_Item_KachoriPome.png", 14, kIngredient, 35, 60},
    {677, "Puri Raw", "T3_Item_CBPuriRaw.png", 5, kIngredient, 35, 60},
    {678, "Chhole Raw", "T3_Item_CBChholeRaw.png", 8, kIngredient, 35, 60},
    {679, "Salad", "T3_Item_CBSalad.png", 18, kIngredient, 35, 60},
};

// A dish names one cooked-at item even if its parts use two. Puri, 711, counts 667 and chhole,
// 710, counts 668; 712 combines their ingredients and takes its time from 668 alone, so upgrading
// 667 does not change the time of 712.
constexpr CatalogueDish kTruck3Dishes[] = {
    {701, "Juice", "T3_Rec_Juice.png", 1, {672}, 0, 0, 666},
    {702, "Kachori", "T3_Rec_Kachori.png", 1, {675}, 671, 2, 670},
    {703, "Kachori Dahi", "T3_Rec_KachoriDahi.png", 11, {675, 673}, 671, 2, 670},
    {704, "Kachori Chutney", "T3_Rec_KachoriChut.png", 3, {675, 674}, 671, 2, 670},
    {705, "Kachori Pomegranate", "T3_Rec_KachoriPome.png", 14, {675, 676}, 671, 2, 670},
    {706,
     "Kachori Dahi Chutney",
     "T3_Rec_KachoriDahiChutney.png",
     11,
     {675, 673, 674},
     671,
     2,
     670},
    {707,
     "Kachori Dahi Pomegranate",
     "T3_Rec_KachoriDahiPome.png",
     14,
     {675, 673, 676},
     671,
     2,
     670},
    {708,
     "Kachori Chutney Pomegranate",
     "T3_Rec_KachoriChutPome.png",
     14,
     {675, 674, 676},
     671,
     2,
     670},
    {709,
     "Kachori Dahi Chutney Pomegranate",
     "T3_Rec_KachoriAll.png",
     14,
     {675, 673, 674, 676},
     671,
     2,
     670},
    {710, "Chhole", "T3_Rec_CBChhole.png", 8, {678}, 669, 2, 668},
    {711, "Puri", "T3_Rec_CBPuri.png", 5, {677}, 669, 2, 667},
    {712, "Chhole Puri", "T3_Rec_CBChholePuri.png", 8, {677, 678}, 669, 2, 668},
    {713, "Puri Salad", "T3_Rec_CBPuriSalad.png", 18, {677, 679}, 669, 2, 667},
    {714, "Chhole Puri Salad", "T3_Rec_CBAll.png", 18, {677, 678, 679}, 669, 2, 668},
};

// Covers 14 items and 14 dishes, again with all items ahead of the dishes. A new dish needs a row
// in the table and an entry here.
constexpr int kTruck3UnlockOrder[] = {666, 672, 670, 671, 675, 674, 669, 677, 667, 668,
                                      678, 673, 676, 679, 701, 702, 704, 711, 710, 712,
                                      703, 706, 705, 707, 708, 709, 713, 714};
// This truck has 14 items, so seeding it takes 14 random numbers, against 17 for each of the other
// two.
constexpr int kTruck3PriceOrder[] = {666, 667, 668, 670, 669, 671, 672,
                                     673, 674, 675, 676, 677, 678, 679};

// Benefits gained at item levels 1 to 4, by kind.
struct KindBenefits {
    ItemKind kind;
    std::array<std::array<int, 2>, kMaxItemLevel> byLevel;  // 0 marks an unused place
};

// The position inside byLevel is the item level minus 1. A cooker reaching level 3 gains 1978 and
// 1979, while a machine reaching level 3 gains only 1976, because its second place is 0. Each kind
// has one row; a second row for the same kind would add its codes to the list and not replace
// them.
constexpr KindBenefits kBenefitTable[] = {
    {kServing, {{{1978, 0}, {1978, 1976}, {1978, 1976}, {1976, 0}}}},
    {kMachine, {{{1976, 1977}, {1977, 1976}, {1976, 0}, {1977, 1976}}}},
    {kCooker, {{{1978, 1977}, {1978, 1977}, {1978, 1979}, {1977, 1979}}}},
    {kIngredient, {{{1976, 0}, {1976, 0}, {1976, 0}, {1976, 0}}}},
};

struct BenefitWording {
    int code;
    const char* name;
    const char* picture;
};

constexpr BenefitWording kBenefitWording[] = {
    {kBenefitCoins, "Increase Coins", "UpgradeConform_Coin.png"},
    {kBenefitCookingSpeed, "Increase Cooking Speed", "UpgradeConform_TimerDown.png"},
    {kBenefitExtraSpace, "Extra Space", "UpgradeConform_Bowl.png"},
    {kBenefitBurnTime, "Decrease Burn Time", "UpgradeConform_TimerDown.png"},
};

// The result points into the constant table, so it stays valid for the whole run. Callers must
// handle null, which stands for a code without a row.
const BenefitWording* findBenefitWording(int code) {
    for (const BenefitWording& w : kBenefitWording) {
        if (w.code == code) return &w;
    }
    return nullptr;
}

// Tables are short; a scan keeps them free to be listed in any order.
template <typename Row>
const Row* findRow(std::span<const Row> rows, int index) {
    // Works for items and dishes alike, since both row types have an index field. The first match
    // wins, so a duplicate index would hide the later row. The returned pointer refers to the
    // table behind the span and not to a copy.
    auto it =
        std::find_if(rows.begin(), rows.end(), [index](const Row& r) { return r.index == index; });
    return it == rows.end() ? nullptr : &*it;
}

// Items are tried before dishes. The tables keep the two apart, with items from 666 to 682 and
// dishes from 701 up, so the order decides nothing now; an index used for both would give the
// item's name.
std::string itemName(int truck, int index) {
    if (const TruckCatalogue* t = findTruckCatalogue(truck)) {
        if (const CatalogueItem* item = findCatalogueItem(*t, index)) return item->name;
        if (const CatalogueDish* dish = findCatalogueDish(*t, index)) return dish->name;
    }
    return "Item";
}

std::string itemPicture(int truck, int index) {
    if (const TruckCatalogue* t = findTruckCatalogue(truck)) {
        if (const CatalogueItem* item = findCatalogueItem(*t, index)) return item->picture;
        if (const CatalogueDish* dish = findCatalogueDish(*t, index)) return dish->picture;
    }
    return "";
}

// Only dishes are searched, so an item index gives an empty list, just as an unknown truck does.
std::vector<int> truckIngredients(int truck, int dish, bool withServing) {
    if (const TruckCatalogue* t = findTruckCatalogue(truck)) {
        if (const CatalogueDish* d = findCatalogueDish(*t, dish))
            return dishIngredients(*d, withServing);
    }
    return {};
}

// Cooking time of a dish of catalogue `catalogueTruck`, valued with the item records of `truck`.
int dishPatience(int catalogueTruck, int truck, int dish) {
    if (const TruckCatalogue* t = findTruckCatalogue(catalogueTruck)) {
        if (const CatalogueDish* d = findCatalogueDish(*t, dish))
            return getItemPatience(truck, d->cookedAt);
    }
    return 10;
}

}  // namespace

// These objects get external linkage from the extern declarations in the header, which the
// registry needs in order to refer to them. Their spans only view the arrays above and own
// nothing; the arrays have static storage, so the views never dangle.
const TruckCatalogue kTruck1Catalogue = {1, kTruck1Items, kTruck1Dishes, kTruck1UnlockOrder,
                                         kTruck1PriceOrder};
const TruckCatalogue kTruck2Catalogue = {2, kTruck2Items, kTruck2Dishes, kTruck2UnlockOrder,
                                         kTruck2PriceOrder};
const TruckCatalogue kTruck3Catalogue = {3, kTruck3Items, kTruck3Dishes, kTruck3UnlockOrder,
                                         kTruck3PriceOrder};

// The registry row decides which catalogue a truck number gets; the truck field inside the
// catalogue is not consulted. Callers have to test for null before using the result.
const TruckCatalogue* findTruckCatalogue(int truck) {
    const TruckDesc* t = findTruck(truck);
    return t != nullptr ? t->catalogue : nullptr;
}

const CatalogueItem* findCatalogueItem(const TruckCatalogue& truck, int index) {
    return findRow(truck.items, index);
}

const CatalogueDish* findCatalogueDish(const TruckCatalogue& truck, int index) {
    return findRow(truck.dishes, index);
}

// With the serving item, truck 1's dish 705 gives 673, 669, 674, 675, 676; without it, the plate
// 669 is missing. A dish whose servedWith is 0 gives the same list both ways, so the juice glass
// 666 of dish 701 stays in even when serving items are left out.
std::vector<int> dishIngredients(const CatalogueDish& dish, bool withServing) {
    std::vector<int> list;
    for (int item : dish.ingredients) {
        if (item != 0) list.push_back(item);
    }
    if (withServing && dish.servedWith != 0) {
        // servedAt counts from 1, so place 2 becomes offset 1. The inner max stops a 0 from
        // turning into a huge unsigned number, and the min makes a place beyond the end append the
        // plate; without it the insert position could lie outside the list.
        const size_t at =
            std::min(list.size(), static_cast<size_t>(std::max(dish.servedAt - 1, 0)));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), dish.servedWith);
    }
    return list;
}

std::vector<int> kindBenefits(ItemKind kind, int level) {
    std::vector<int> codes;
    // The check has to come before the level is used as an index: level 0 would become position
    // -1, and level 5 would lie past the four entries.
    if (level < 1 || level > kMaxItemLevel) return codes;
    for (const KindBenefits& row : kBenefitTable) {
        if (row.kind != kind) continue;
        for (int code : row.byLevel[static_cast<size_t>(level - 1)]) {
            if (code != 0) codes.push_back(code);
        }
    }
    return codes;
}

std::string getBenefitName(int code) {
    const BenefitWording* w = findBenefitWording(code);
    return w ? w->name : "";
}

std::string getBenefitImage(int code) {
    const BenefitWording* w = findBenefitWording(code);
    return w ? w->picture : "";
}

// Only the item table is searched, so the benefit follows from the item's kind and level alone.
// Two cookers of different trucks gain the same codes at the same level.
std::vector<int> getTruckItemBenefits(int truck, int index, int level) {
    if (const TruckCatalogue* t = findTruckCatalogue(truck)) {
        if (const CatalogueItem* item = findCatalogueItem(*t, index))
            return kindBenefits(item->kind, level);
    }
    return {};
}

// The numbered functions fix the truck whose catalogue is read and ignore RunningTruck, so they
// give the same answer whichever truck is being played.
std::string getItemNameT1(int index) {
    return itemName(1, index);
}
std::string getItemNameT2(int index) {
    return itemName(2, index);
}
std::string getItemNameT3(int index) {
    return itemName(3, index);
}
std::string getItemImgT1(int index) {
    return itemPicture(1, index);
}
std::string getItemImgT2(int index) {
    return itemPicture(2, index);
}
std::string getItemImgT3(int index) {
    return itemPicture(3, index);
}
std::vector<int> getIngredianceT1(int dish, bool withServing) {
    return truckIngredients(1, dish, withServing);
}
std::vector<int> getIngredianceT2(int dish, bool withServing) {
    return truckIngredients(2, dish, withServing);
}
std::vector<int> getIngredianceT3(int dish, bool withServing) {
    return truckIngredients(3, dish, withServing);
}
std::vector<int> getUpgradeBenefitT1(int index, int level) {
    return getTruckItemBenefits(1, index, level);
}
std::vector<int> getUpgradeBenefitT2(int index, int level) {
    return getTruckItemBenefits(2, index, level);
}
std::vector<int> getUpgradeBenefitT3(int index, int level) {
    return getTruckItemBenefits(3, index, level);
}
// The recipe comes from truck 1's catalogue, but the item record is that of the truck passed in.
// With truck 2 and dish 701, the cooked-at item is 667 from truck 1's table, and its time is then
// read from truck 2's record 667. Pass 1 to get the time of truck 1 itself.
int getActivityPatienceT1(int truck, int dish) {
    return dishPatience(1, truck, dish);
}
int getActivityPatienceT2(int truck, int dish) {
    return dishPatience(2, truck, dish);
}
int getActivityPatienceT3(int truck, int dish) {
    return dishPatience(3, truck, dish);
}
void setItemUnlockLevelT1() {
    seedTruckCatalogue(1);
}
void setItemUnlockLevelT2() {
    seedTruckCatalogue(2);
}
void setItemUnlockLevelT3() {
    seedTruckCatalogue(3);
}

// Runs in two passes over the catalogue's order lists: unlock levels first, then prices. Unlock
// levels come out the same on every call, but prices are drawn afresh and written over the stored
// ones, so a second call would lose prices already set. The caller has to make sure that a truck
// is seeded once.
void seedTruckCatalogue(int truck) {
    const TruckCatalogue* t = findTruckCatalogue(truck);
    if (!t) return;
    for (int index : t->unlockOrder) {
        if (const CatalogueItem* item = findCatalogueItem(*t, index)) {
            setItemUnlockLevel(truck, index, item->unlockLevel);
        } else if (const CatalogueDish* dish = findCatalogueDish(*t, index)) {
            setItemUnlockLevel(truck, index, dish->unlockLevel);
        }
    }
    // The draws run in this fixed order, so a seeded generator gives the same prices every time.
    for (int index : t->priceOrder) {
        // An index that is not an item is skipped before the draw and so uses up no random number.
        // For truck 1 the first draw is for item 668, from 50 to 110 with both bounds included.
        if (const CatalogueItem* item = findCatalogueItem(*t, index)) {
            setItemUpgradeCoin(
                truck, index,
                stove::random().uniformInt(item->firstPriceLow, item->firstPriceHigh));
        }
    }
}

// Recipe and item record come from the same truck here. setupLevelWith adds these times up over
// all ordered dishes to get the target of a time goal, so an upgrade that shortens cooking also
// tightens that target.
int getDishCookingTime(int truck, int dish) {
    return dishPatience(truck, truck, dish);
}

// An unknown running truck gives an empty string, while an unknown index in a known truck gives
// "Item". Without the check both cases would read "Item", since itemName cannot tell them apart.
std::string getItemName(int index) {
    return findTruckCatalogue(RunningTruck) ? itemName(RunningTruck, index) : "";
}

// Accepts item indices as well as dishes, because itemPicture searches both tables.
std::string getReceipeImageName(int index) {
    return itemPicture(RunningTruck, index);
}

std::vector<int> getUpgradeBenefits(int index, int level) {
    return getTruckItemBenefits(RunningTruck, index, level);
}

std::vector<int> getIngrediance(int truck, int dish, bool withServing) {
    return truckIngredients(truck, dish, withServing);
}
