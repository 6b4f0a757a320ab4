#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <set>
#include <string>

#include "content/TruckCatalogue.h"
#include "content_fixture.h"

class ContentItemLevels : public ContentTest {};

namespace {

// Indices of a truck's items and dishes whose level is 1 or more.
std::set<int> openIndices(int truck) {
    std::set<int> open;
    const TruckCatalogue& t = *findTruckCatalogue(truck);
    for (const CatalogueItem& i : t.items) {
        if (getItemLevel(truck, i.index) >= 1) open.insert(i.index);
    }
    for (const CatalogueDish& d : t.dishes) {
        if (getItemLevel(truck, d.index) >= 1) open.insert(d.index);
    }
    return open;
}

}  // namespace

TEST_F(ContentItemLevels, FirstVisitOfTruckTwoOpensOnlyTheLevelOneThings) {
    openTruck(2, 1);
    EXPECT_TRUE(stove::store().getBool("SetConfigTruck2"));
    EXPECT_EQ(getTruckLevel(2), 50);
    EXPECT_EQ(openIndices(2), (std::set<int>{666, 667, 668, 672, 678, 701, 706}));
    EXPECT_EQ(getItemLevel(2, 669), -1);
    EXPECT_EQ(getItemLevel(2, 710), -1);
    for (int i = 666; i <= 682; ++i) {
        EXPECT_EQ(stove::store().getInt("setItemInitCoin_2_" + std::to_string(i)), 5);
        EXPECT_EQ(stove::store().getInt("setItemInitPatience_2_" + std::to_string(i)), 5);
    }
    EXPECT_FALSE(stove::store().has("setItemInitCoin_2_701"));
    // The other trucks are untouched.
    EXPECT_FALSE(stove::store().getBool("SetConfigTruck1"));
    EXPECT_EQ(getItemLevel(1, 666), 0);
    EXPECT_EQ(getItemLevel(3, 666), 0);
}

TEST_F(ContentItemLevels, WinningTheReachLevelOpensTheNextLevelsItems) {
    openTruck(1, 4);
    const std::set<int> before = openIndices(1);
    EXPECT_FALSE(advanceReachLevel(1, 3));  // replaying an older level unlocks nothing
    EXPECT_EQ(getReachLevel(1), 4);
    EXPECT_TRUE(advanceReachLevel(1, 4));
    EXPECT_EQ(getReachLevel(1), 5);

    openTruck(1, getReachLevel(1));
    std::set<int> opened;
    for (int i : openIndices(1)) {
        if (!before.count(i)) opened.insert(i);
    }
    EXPECT_EQ(opened, (std::set<int>{670, 671, 677, 678, 706}));

    // No upper bound: winning level 50 as the reach level stores 51.
    setReachLevel(1, 50);
    EXPECT_TRUE(advanceReachLevel(1, 50));
    EXPECT_EQ(getReachLevel(1), 51);
}

TEST_F(ContentItemLevels, ConfigurationHappensOncePerInstallationAndSurvivesARestart) {
    char path[] = "/tmp/curbside_content_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::remove(path);
    ASSERT_TRUE(stove::store().open(path));

    openTruck(1, 1);
    setItemLevel(1, 668, 3);
    const int price = getItemUpgradeCoin(1, 668);
    stove::store().close();

    ASSERT_TRUE(stove::store().open(path));
    stove::random().seed(999);
    openTruck(1, 1);  // a later visit: no second seeding
    EXPECT_EQ(getItemUpgradeCoin(1, 668), price);
    EXPECT_EQ(getItemLevel(1, 668), 3);  // progress never resets an open item
    EXPECT_EQ(getItemLevel(1, 670), -1);
    stove::store().close();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::remove((std::string(path) + suffix).c_str());
}

// Coin values and times of every kind at every level with the seeded base of 5.
TEST_F(ContentItemLevels, ValuesByKindAndLevel) {
    openTruck(1, 1);
    struct Case {
        const char* kind;
        int index;  // truck 1
        int coins[4], cooking[4], burn[4];
    };
    const Case cases[] = {
        {"ingredient", 673, {5, 7, 9, 11}, {5, 5, 5, 5}, {14, 14, 14, 14}},
        {"serving item", 669, {5, 5, 7, 9}, {5, 5, 5, 5}, {14, 14, 14, 14}},
        {"machine", 667, {5, 7, 9, 11}, {5, 4, 4, 3}, {14, 14, 14, 14}},
        {"cooker", 668, {5, 5, 5, 5}, {5, 4, 4, 3}, {14, 14, 14, 16}},
    };
    for (const Case& c : cases) {
        for (int level = 1; level <= 4; ++level) {
            SCOPED_TRACE(testing::Message() << c.kind << " level " << level);
            setItemLevel(1, c.index, level);
            EXPECT_EQ(getItemCoin(1, c.index), c.coins[level - 1]);
            EXPECT_EQ(getItemPatience(1, c.index), c.cooking[level - 1]);
            EXPECT_EQ(getItemBurnTime(1, c.index), c.burn[level - 1]);
        }
    }
    // Locked items keep their base values; the burn time of a locked cooker is base + 9.
    setItemLevel(1, 668, -1);
    EXPECT_EQ(getItemCoin(1, 668), 5);
    EXPECT_EQ(getItemPatience(1, 668), 5);
    EXPECT_EQ(getItemBurnTime(1, 668), 14);
    // A dish has no base values: its coin value floors at 1.
    EXPECT_EQ(getItemCoin(1, 702), 1);
    EXPECT_EQ(getItemPatience(1, 702), 1);
    // Damaged base values are read as the lowest base, 1, and the item's level adds to that.
    setItemInitPatience(1, 667, -20);
    setItemInitCoin(1, 667, -20);
    EXPECT_EQ(getItemPatience(1, 667), 1);
    EXPECT_EQ(getItemCoin(1, 667), 7);
    EXPECT_EQ(getItemBurnTime(1, 667), 10);
    EXPECT_EQ(getItemInitCoin(1, 667), 1) << "the repair is written back";
    // A damaged level far above the highest values the item as fully upgraded, and at once.
    setItemLevel(1, 673, 2147483647);
    setItemLevel(1, 668, 2147483647);
    EXPECT_EQ(getItemCoin(1, 673), 11);
    EXPECT_EQ(getItemPatience(1, 668), 3);
    EXPECT_EQ(getItemBurnTime(1, 668), 16);
}

// Index 670 is valued with its own truck's kind, whichever truck is running.
TEST_F(ContentItemLevels, ItemValuesUseTheirOwnTrucksBenefits) {
    openTruck(2, 50);
    openTruck(1, 50);
    setItemLevel(2, 670, 4);  // burger plate: serving item
    setItemLevel(1, 670, 4);  // hotdog pan: cooker
    RunningTruck = 1;
    EXPECT_EQ(getItemCoin(2, 670), 9);
    EXPECT_EQ(getItemCoin(1, 670), 5);
    EXPECT_EQ(getItemBurnTime(1, 670), 16);
}

TEST_F(ContentItemLevels, DishCoinValueIsTheSumOfItsIngredients) {
    openTruck(1, 50);
    EXPECT_EQ(getActivityCoin(702), 10);
    EXPECT_EQ(getActivityCoin(709), 20);
    EXPECT_EQ(getActivityCoin(701), 5);
    setItemLevel(1, 673, 2);  // pav: 7 coins
    setItemLevel(1, 669, 4);  // the plate is not an ingredient
    EXPECT_EQ(getActivityCoin(702), 12);
    EXPECT_EQ(getActivityCoin(799), 0);
    RunningTruck = 2;
    EXPECT_EQ(getActivityCoin(702), 2);  // truck 2 not configured: every item floors at 1
}

TEST_F(ContentItemLevels, UpgradeRaisesPriceThenLevelUntilFullyUpgraded) {
    openTruck(1, 1);
    int price = getItemUpgradeCoin(1, 668);
    for (int level = 2; level <= 4; ++level) {
        ASSERT_TRUE(upgradeItem(1, 668));
        const int next = getItemUpgradeCoin(1, 668);
        EXPECT_GE(next, static_cast<int>(price * 1.4));
        EXPECT_LE(next, static_cast<int>(price * 1.8));
        EXPECT_EQ(getItemLevel(1, 668), level);
        price = next;
    }
    // Fully upgraded: the last drawn price stays, nothing more is offered.
    EXPECT_FALSE(upgradeItem(1, 668));
    EXPECT_EQ(getItemLevel(1, 668), 4);
    EXPECT_EQ(getItemUpgradeCoin(1, 668), price);
    // Locked and never-seeded items are not upgraded either.
    const int lockedPrice = getItemUpgradeCoin(1, 670);
    EXPECT_FALSE(upgradeItem(1, 670));
    EXPECT_EQ(getItemLevel(1, 670), -1);
    EXPECT_EQ(getItemUpgradeCoin(1, 670), lockedPrice);
    EXPECT_FALSE(upgradeItem(3, 666));
    EXPECT_FALSE(stove::store().has("setItemLevel_3_666"));
}

TEST_F(ContentItemLevels, UpgradeOfADamagedHugePriceDoesNotOverflow) {
    openTruck(1, 1);
    setItemUpgradeCoin(1, 667, 2000000000);
    ASSERT_TRUE(upgradeItem(1, 667));
    EXPECT_EQ(getItemUpgradeCoin(1, 667), 2147483647);
    // A price under 1 is no price: it reads as the catalogue's lowest first price of the item,
    // and the next price grows from that.
    setItemUpgradeCoin(1, 668, -2000000000);
    const int low = findCatalogueItem(*findTruckCatalogue(1), 668)->firstPriceLow;
    EXPECT_EQ(getItemUpgradeCoin(1, 668), low);
    ASSERT_TRUE(upgradeItem(1, 668));
    EXPECT_GE(getItemUpgradeCoin(1, 668), static_cast<int>(low * 1.4));
    EXPECT_LE(getItemUpgradeCoin(1, 668), static_cast<int>(low * 1.8));
}

TEST_F(ContentItemLevels, ConfigurationOfOtherTruckNumbersDoesNothing) {
    RunningTruck = 4;
    setReachLevel(4, 1);
    setupConfig(4);
    setupConfig(0);
    EveryInit();
    EXPECT_FALSE(stove::store().has("SetConfigTruck4"));
    EXPECT_FALSE(stove::store().has("SetConfigTruck0"));
    EXPECT_FALSE(stove::store().has("setItemLevel_4_666"));
}
