/*
 * Checks the catalogues that define the items and dishes of the three trucks. The plain tests
 * cover look-ups by truck and index, such as names, ingredient lists and benefit codes, and the
 * consistency of the tables themselves. The fixture tests cover what depends on RunningTruck, the
 * store or the shared random generator, all of which the fixture resets around each test. Small
 * helpers choose the function for a truck, so one table of cases can serve all three.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/TruckCatalogue.h"
#include "content_fixture.h"

// Adds nothing to its base but needs a name of its own, since GoogleTest does not allow TEST and
// TEST_F to share a suite name.
class ContentCatalogueStore : public ContentTest {};

namespace {

using Ints = std::vector<int>;

// The truck must be 1 to 3: truck - 1 indexes the array without a check, so the fallback for other
// truck numbers has to be tested through the functions that take any truck.
std::string nameIn(int truck, int index) {
    const std::function<std::string(int)> byTruck[] = {getItemNameT1, getItemNameT2, getItemNameT3};
    return byTruck[truck - 1](index);
}

std::string pictureIn(int truck, int index) {
    const std::function<std::string(int)> byTruck[] = {getItemImgT1, getItemImgT2, getItemImgT3};
    return byTruck[truck - 1](index);
}

Ints ingredientsIn(int truck, int dish, bool withServing) {
    const std::function<Ints(int, bool)> byTruck[] = {getIngredianceT1, getIngredianceT2,
                                                      getIngredianceT3};
    return byTruck[truck - 1](dish, withServing);
}

}  // namespace

// The same index names different things in different trucks; unknown indices fall back.
TEST(ContentCatalogue, NamesAndPicturesByTruck) {
    struct Case {
        int truck, index;
        const char* name;
        const char* picture;
    };
    // The last four rows are unknown in their own truck and give the name Item with no picture.
    // Two of those indices exist elsewhere: 711 is a dish in truck 3 and 680 an item in truck 1,
    // so a look-up must not fall through to another truck.
    const Case cases[] = {
        {1, 670, "Hotdog Pan", "T1_Item_HotDogPan.png"},
        {2, 670, "Burger Plate", "T2_Item_BurgerPlate.png"},
        {3, 670, "Kachori Fryer", "T3_Item_KachoriFryer.png"},
        {1, 708, "Hotdog with Yellow Sauce", "T1_Rec_HotdogYelow.png"},
        {2, 682, "Soup Plate", "T2_Item_SoupBowl.png"},
        {3, 714, "Chhole Puri Salad", "T3_Rec_CBAll.png"},
        {1, 711, "Item", ""},
        {3, 680, "Item", ""},
        {2, 665, "Item", ""},
        {1, 700, "Item", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "truck " << c.truck << " index " << c.index);
        EXPECT_EQ(nameIn(c.truck, c.index), c.name);
        EXPECT_EQ(pictureIn(c.truck, c.index), c.picture);
    }
}

TEST(ContentCatalogue, IngredientListsWithAndWithoutServingItem) {
    struct Case {
        int truck, dish;
        Ints without, with;
    };
    // The serving item goes in second place, after the first ingredient: {673, 674} becomes {673,
    // 669, 674}. Order counts, because whole vectors are compared. A dish without a serving item
    // gives the same list both ways, and an index that is no dish, such as item 668, gives an
    // empty one.
    const Case cases[] = {
        {1, 702, {673, 674}, {673, 669, 674}},
        {1, 709, {677, 678, 679, 680}, {677, 671, 678, 679, 680}},
        // The plate follows a one-item list.
        {2, 706, {678}, {678, 668}},
        {3, 702, {675}, {675, 671}},
        {3, 714, {677, 678, 679}, {677, 669, 678, 679}},
        // The single item is itself the glass, cup or plate.
        {1, 701, {666}, {666}},
        {1, 710, {682}, {682}},
        {2, 701, {672}, {672}},
        {2, 710, {682}, {682}},
        {3, 701, {672}, {672}},
        {2, 711, {}, {}},
        {1, 668, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "truck " << c.truck << " dish " << c.dish);
        EXPECT_EQ(ingredientsIn(c.truck, c.dish, false), c.without);
        EXPECT_EQ(ingredientsIn(c.truck, c.dish, true), c.with);
        EXPECT_EQ(getIngrediance(c.truck, c.dish, true), c.with);
    }
    EXPECT_TRUE(getIngrediance(0, 702, false).empty());
    EXPECT_TRUE(getIngrediance(4, 702, true).empty());
}

// A dish can only open once everything it is made of, served on and cooked at is open, and it is
// made of things its own truck has.
TEST(ContentCatalogue, EveryDishIsMadeOfItemsOpenNoLaterThanItself) {
    for (int truck = 1; truck <= 3; ++truck) {
        const TruckCatalogue* t = findTruckCatalogue(truck);
        ASSERT_NE(t, nullptr);
        for (const CatalogueDish& dish : t->dishes) {
            SCOPED_TRACE(testing::Message() << "truck " << truck << " dish " << dish.index);
            Ints parts = dishIngredients(dish, true);
            // Has to come before the cooking item is added, after which the list could never be
            // empty.
            ASSERT_FALSE(parts.empty());
            parts.push_back(dish.cookedAt);
            for (int index : parts) {
                const CatalogueItem* item = findCatalogueItem(*t, index);
                // Stops the test on an unknown index. As dish.cookedAt is in the list too, its
                // result can be dereferenced without a check after the loop.
                ASSERT_NE(item, nullptr) << index;
                EXPECT_LE(item->unlockLevel, dish.unlockLevel) << index;
            }
            const ItemKind cookedAt = findCatalogueItem(*t, dish.cookedAt)->kind;
            EXPECT_TRUE(cookedAt == ItemKind::Machine || cookedAt == ItemKind::Cooker);
            // A value of 0 means that the dish has no serving item, so there is nothing to look
            // up.
            if (dish.servedWith != 0) {
                EXPECT_EQ(findCatalogueItem(*t, dish.servedWith)->kind, ItemKind::ServingItem);
            }
        }
        // Seeding names every item and dish exactly once, and prices every item exactly once.
        Ints all, unlockOrder(t->unlockOrder.begin(), t->unlockOrder.end());
        Ints items, priceOrder(t->priceOrder.begin(), t->priceOrder.end());
        for (const CatalogueItem& i : t->items) items.push_back(i.index);
        // The items are copied before the dishes are appended, which leaves items as the expected
        // list for prices, since dishes are not priced.
        all = items;
        for (const CatalogueDish& d : t->dishes) all.push_back(d.index);
        std::sort(unlockOrder.begin(), unlockOrder.end());
        std::sort(priceOrder.begin(), priceOrder.end());
        // Only the seeding orders are sorted, not the lists built from the catalogue. The
        // comparison therefore also requires items in ascending index order, followed by dishes
        // with higher indices. Comparing vectors instead of sets makes a repeated index fail as
        // well.
        EXPECT_EQ(unlockOrder, all);
        EXPECT_EQ(priceOrder, items);
    }
}

TEST(ContentCatalogue, BenefitsByKindAndLevel) {
    struct Case {
        int index;  // in truck 1
        int level;
        Ints codes;
    };
    // The order of the codes is part of the result: machine 667 gives 1976 before 1977 at level 1
    // and the reverse at level 2.
    const Case cases[] = {
        // Juice glass: serving item.
        {666, 1, {1978}},
        {666, 2, {1978, 1976}},
        {666, 3, {1978, 1976}},
        {666, 4, {1976}},
        // Juice machine: machine.
        {667, 1, {1976, 1977}},
        {667, 2, {1977, 1976}},
        {667, 3, {1976}},
        {667, 4, {1977, 1976}},
        // Pav bhaji pan: cooker.
        {668, 1, {1978, 1977}},
        {668, 2, {1978, 1977}},
        {668, 3, {1978, 1979}},
        {668, 4, {1977, 1979}},
        // Lemon: ingredient.
        {675, 1, {1976}},
        {675, 4, {1976}},
        // Nothing outside levels 1 to 4, nothing for a dish.
        {668, 0, {}},
        {668, 5, {}},
        {666, -1, {}},
        {702, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " level " << c.level);
        EXPECT_EQ(getUpgradeBenefitT1(c.index, c.level), c.codes);
    }
    // Index 670 is a cooker, a plate and a fryer in the three trucks.
    EXPECT_EQ(getUpgradeBenefitT1(670, 3), (Ints{1978, 1979}));
    EXPECT_EQ(getUpgradeBenefitT2(670, 3), (Ints{1978, 1976}));
    EXPECT_EQ(getUpgradeBenefitT3(670, 4), (Ints{1977, 1979}));
    EXPECT_EQ(getBenefitName(1977), "Increase Cooking Speed");
    EXPECT_EQ(getBenefitImage(1978), "UpgradeConform_Bowl.png");
    EXPECT_EQ(getBenefitName(1980), "");
}

TEST_F(ContentCatalogueStore, RunningTruckLookUps) {
    RunningTruck = 2;
    EXPECT_EQ(getItemName(670), "Burger Plate");
    // There are two fallbacks: an unknown index in a valid truck gives Item, while a truck outside
    // 1 to 3 gives an empty name, as the loop below checks.
    EXPECT_EQ(getItemName(999), "Item");
    EXPECT_EQ(getReceipeImageName(706), "T2_Rec_Pizza.png");
    EXPECT_EQ(getUpgradeBenefits(669, 3), (Ints{1978, 1979}));
    for (int truck : {0, 4, -1}) {
        RunningTruck = truck;
        EXPECT_EQ(getItemName(670), "");
        EXPECT_EQ(getReceipeImageName(706), "");
        EXPECT_TRUE(getUpgradeBenefits(669, 1).empty());
    }
}

// The first prices are drawn from each item's range in a fixed order, so the same generator state
// gives the same prices; a replay of the draws in that order must match what was stored.
TEST_F(ContentCatalogueStore, SeedingStoresUnlockLevelsAndDrawsPricesInOrder) {
    struct Expected {
        int truck;
        Ints priceOrder;
    };
    // The orders are written out here instead of being read from the catalogue, so a change to the
    // catalogue's order makes the test fail.
    const Expected trucks[] = {
        {1, {668, 670, 667, 672, 666, 669, 682, 671, 673, 674, 675, 676, 677, 678, 679, 680, 681}},
        {2, {666, 669, 667, 671, 672, 670, 668, 682, 673, 674, 675, 676, 677, 678, 679, 680, 681}},
        {3, {666, 667, 668, 670, 669, 671, 672, 673, 674, 675, 676, 677, 678, 679}},
    };
    for (const Expected& e : trucks) {
        SCOPED_TRACE(testing::Message() << "truck " << e.truck);
        const TruckCatalogue& t = *findTruckCatalogue(e.truck);
        stove::random().seed(777);
        seedTruckCatalogue(e.truck);
        // Returns the generator to the state it had before seeding. From here each loop step must
        // make exactly one draw, in the same order; one extra draw during seeding would shift the
        // prices that follow it.
        stove::random().seed(777);
        for (int index : e.priceOrder) {
            const CatalogueItem& item = *findCatalogueItem(t, index);
            EXPECT_EQ(getItemUpgradeCoin(e.truck, index),
                      stove::random().uniformInt(item.firstPriceLow, item.firstPriceHigh))
                << index;
        }
        for (const CatalogueItem& item : t.items)
            EXPECT_EQ(getItemUnlockLevel(e.truck, item.index), item.unlockLevel);
        for (const CatalogueDish& dish : t.dishes) {
            EXPECT_EQ(getItemUnlockLevel(e.truck, dish.index), dish.unlockLevel);
            // Dishes have no price of their own, so theirs reads 0.
            EXPECT_EQ(getItemUpgradeCoin(e.truck, dish.index), 0);
        }
    }
    // Each truck's keys are its own.
    EXPECT_EQ(getItemUnlockLevel(1, 670), 5);
    EXPECT_EQ(getItemUnlockLevel(2, 670), 5);
    EXPECT_EQ(getItemUnlockLevel(3, 670), 1);
    EXPECT_EQ(getItemUnlockLevel(1, 711), 0);
}

TEST_F(ContentCatalogueStore, DishCookingTimeIsItsCookedAtItemsTime) {
    // Opening the truck gives its items their base time of 5. Raising the puri fryer to level 4
    // brings it down to 3, which dishes 711 and 713 follow, while 712 depends on another item
    // still at level 1 and stays at 5.
    openTruck(3, 50);
    setItemLevel(3, 667, 4);  // puri fryer
    EXPECT_EQ(getActivityPatienceT3(3, 711), 3);
    EXPECT_EQ(getActivityPatienceT3(3, 713), 3);
    EXPECT_EQ(getActivityPatienceT3(3, 712), 5);  // chhole maker, level 1
    EXPECT_EQ(getDishCookingTime(3, 711), 3);
    // The time falls back to 10 when the dish is not in that truck, as with 711 in truck 1 and 715
    // in truck 3, or when the truck does not exist.
    EXPECT_EQ(getActivityPatienceT1(1, 711), 10);
    EXPECT_EQ(getActivityPatienceT3(3, 715), 10);
    EXPECT_EQ(getDishCookingTime(5, 701), 10);
}
