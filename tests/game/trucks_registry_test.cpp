// The list of trucks: a truck joins the game as data alone. A small fourth truck (kachori from a
// fryer and juice from a mixer, over the third truck's pictures) is described in the tests only
// (trucks_fourth_fixture.h): its catalogue, its kitchen table and its row. Added, it has a page in
// the truck selection, a level map, an upgrade shelf and a kitchen, and a new player reaches it by
// taps from the title and wins its first level. The list refuses a truck whose description does
// not hold together, with a line that says why, and stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bot/level_run.h"
#include "content/ItemLevels.h"
#include "floor/LevelSuccess.h"
#include "harness/harness.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "menus/StartScreen.h"
#include "menus/TruckSelection.h"
#include "menus/UITopPanel.h"
#include "menus/UpgradePopup.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "shops/AlertMessage.h"
#include "state/Globals.h"
#include "state/SavedState.h"
#include "state/Wallet.h"
#include "trucks_fourth_fixture.h"

namespace {

using namespace standin;

template <class T>
T* waitFor(harness::Harness& h, float seconds = 3) {
    T* found = nullptr;
    h.advanceUntil([&] { return (found = h.find<T>()) != nullptr; }, seconds);
    return found;
}

// Title -> truck selection -> the last page -> its level map -> level `level`'s start screen,
// each by a tap once the screen takes taps.
StartScreen* walkToFourthTruck(harness::Harness& h, int level) {
    auto* title = h.find<MainScreen>();
    if (title == nullptr) return nullptr;
    h.advance(3.0f);
    h.tapNode(title->getPlayButton());
    auto* trucks = waitFor<TruckSelection>(h);
    if (trucks == nullptr) return nullptr;
    h.advance(1.0f);
    // Three page turns, each 0.7 s, to the last page; its next arrow is dimmed.
    for (int turn = 0; turn < 3; ++turn) {
        h.tapNode(trucks->getNextArrow());
        h.advance(0.8f);
    }
    EXPECT_EQ(counter, 4);
    EXPECT_FLOAT_EQ(trucks->getTruck(3)->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(trucks->getTruck(4)->getScale(), 1.0f);
    EXPECT_EQ(trucks->getNextArrow()->getOpacity(), kArrowDimmed);
    EXPECT_NE(h.findLabel("4.STAND-IN"), nullptr);

    h.tapNode(trucks->getTruck(4));
    auto* map = waitFor<LevelScreen>(h);
    if (map == nullptr) return nullptr;
    EXPECT_EQ(RunningTruck, 4);
    EXPECT_NE(h.findLabel("TRUCK 4"), nullptr);
    h.advance(0.6f);
    h.tapNode(map->getBox(level));
    auto* start = waitFor<StartScreen>(h);
    if (start != nullptr) h.advance(1.4f);
    return start;
}

}  // namespace

TEST(TruckRegistry, TheGamesOwnTrucksAreWholeAndEachHasItsKitchen) {
    ASSERT_EQ(truckCount(), 3);
    for (int n = 1; n <= truckCount(); ++n) {
        const TruckDesc* truck = findTruck(n);
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(truck->number, n);
        EXPECT_EQ(checkTruck(*truck), "") << "truck " << n;
        ASSERT_NE(truckTable(n), nullptr) << "truck " << n;
        EXPECT_EQ(truckTable(n)->truck, n);
        EXPECT_TRUE(hasTruckKitchen(n));
    }
    EXPECT_EQ(findTruck(0), nullptr);
    EXPECT_EQ(findTruck(truckCount() + 1), nullptr);
    EXPECT_EQ(truckTable(truckCount() + 1), nullptr);
}

TEST(TruckRegistry, AWrongTruckIsRefusedWithItsReasonAndTheListStaysAsItWas) {
    TruckDesc outOfTurn = kTruck;
    outOfTurn.number = 5;
    TruckDesc noCatalogue = kTruck;
    noCatalogue.catalogue = nullptr;
    TruckDesc othersCatalogue = kTruck;
    othersCatalogue.catalogue = &kTruck3Catalogue;
    TruckDesc longItems = kTruck;
    longItems.items.last = kRawKachori + 1;
    TruckDesc shortDishes = kTruck;
    shortDishes.dishes.last = kJuiceDish;
    TruckDesc fewPlaces = kTruck;
    fewPlaces.upgrade.shelves[0].count = 4;
    TruckDesc sharedHand = kTruck;
    sharedHand.upgradeHandKey = "IsHandShow_UpgradePopup1";
    TruckDesc noPage = kTruck;
    noPage.page.picture = nullptr;
    TruckTable fifthTable = kTable;
    fifthTable.truck = 5;
    TruckTable othersTable = kTable;
    othersTable.truck = 3;
    TruckTable brokenTable = kTable;
    brokenTable.families[0].stations[2].tap.target = kGlasses + 5;

    struct Case {
        const char* what;
        const TruckDesc& truck;
        const TruckTable& table;
        const char* reason;
    };
    const Case cases[] = {
        {"number out of turn", outOfTurn, fifthTable, "the next truck is number 4"},
        {"no catalogue", noCatalogue, kTable, "has no catalogue"},
        {"another truck's catalogue", othersCatalogue, kTable, "its catalogue is truck 3's"},
        {"items past the catalogue", longItems, kTable, "item range is not the catalogue's"},
        {"dishes short of it", shortDishes, kTable, "dish range is not the catalogue's"},
        {"an item without a place", fewPlaces, kTable, "has 5 items and 4 upgrade places"},
        {"the first truck's hand", sharedHand, kTable, "shares its upgrade hand key with truck 1"},
        {"no page", noPage, kTable, "has no page in the truck selection"},
        {"another truck's table", kTruck, othersTable, "its kitchen table is truck 3's"},
        {"a rule to nowhere", kTruck, brokenTable, "its kitchen table: station 0"},
    };
    for (const Case& c : cases) {
        harness::Harness h;
        EXPECT_FALSE(addTruck(c.truck, c.table)) << c.what;
        EXPECT_EQ(truckCount(), 3) << c.what;
        EXPECT_EQ(truckTable(4), nullptr) << c.what;
        EXPECT_TRUE(h.logged(c.reason)) << c.what;
    }
    // Nothing half-joined stands in the way of the whole truck.
    AddedTruck truck;
    EXPECT_TRUE(truck.added());
    EXPECT_EQ(truckCount(), 4);
    EXPECT_EQ(truckTable(4), &kTable);
}

TEST(TruckRegistry, OnlyAnAddedTruckCanBeTakenAwayAndOnlyTheLast) {
    EXPECT_FALSE(removeTruck(3));
    EXPECT_FALSE(unregisterTruck(3));
    {
        AddedTruck truck;
        ASSERT_TRUE(truck.added());
        EXPECT_FALSE(removeTruck(3));
        EXPECT_EQ(truckCount(), 4);
    }
    EXPECT_EQ(truckCount(), 3);
    EXPECT_FALSE(removeTruck(4));
    ASSERT_NE(findTruck(3), nullptr);
    EXPECT_EQ(findTruck(3)->catalogue, &kTruck3Catalogue);
}

TEST(TruckRegistry, ANewPlayerReachesTheFourthTruckByTapsAndWinsItsFirstLevel) {
    AddedTruck truck;
    ASSERT_TRUE(truck.added());
    harness::Harness h;
    startApplication().applicationDidFinishLaunching();
    h.step();
    ASSERT_NE(h.find<MainScreen>(), nullptr);
    const int coins = getCoin();
    StartScreen* start = walkToFourthTruck(h, 1);
    ASSERT_NE(start, nullptr);
    h.tapNode(start->getPlayButton());
    TruckKitchen* kitchen = nullptr;
    ASSERT_TRUE(h.advanceUntil([&] { return (kitchen = h.find<TruckKitchen>()) != nullptr; }, 3));
    EXPECT_EQ(&kitchen->getTable(), &kTable);
    EXPECT_EQ(ItemStart, kMixer);
    EXPECT_EQ(ItemEnd, kRawKachori);
    EXPECT_EQ(ReceipeEnd, kKachoriDish);

    bot::LevelRunResult r = bot::playRunningLevel(
        4, 1, 0, [&](float) { h.step(); }, 600);
    ASSERT_TRUE(r.won) << bot::toJsonLine(r);
    EXPECT_EQ(r.lost, 0);
    EXPECT_GT(r.served, 0);
    auto* won = h.find<LevelSuccess>();
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(getCoin(), coins + getTotalCoinEarn());
    EXPECT_EQ(getReachLevel(4), 2);
    EXPECT_EQ(getReachLevel(3), 1) << "the other trucks' records are their own";

    // Next, back to its map; level 2's start screen, and its upgrade shelf: the five items on
    // the one shelf, in number order, each with its own picture and price.
    h.advance(3.0f);
    h.tapNode(won->getNextButton());
    auto* map = waitFor<LevelScreen>(h);
    ASSERT_NE(map, nullptr);
    h.advance(0.6f);
    h.tapNode(map->getBox(2));
    start = waitFor<StartScreen>(h);
    ASSERT_NE(start, nullptr);
    h.advance(1.4f);
    h.tapNode(start->getUpgradeButton());
    auto* shelf = waitFor<UpgradePopup>(h);
    ASSERT_NE(shelf, nullptr);
    const auto& places = shelf->getPlaces();
    ASSERT_EQ(places.size(), std::size(kItems));
    for (size_t k = 0; k < places.size(); ++k) {
        const CatalogueItem& item = kItems[k];
        EXPECT_EQ(places[k].item, item.index);
        EXPECT_EQ(places[k].price->getPosition(),
                  stove::Vec2(kTruck.upgrade.shelves[0].x[k], kTruck.upgrade.shelves[0].y))
            << item.name;
        EXPECT_EQ(places[k].sprite->getTextureName(), item.picture);
        EXPECT_EQ(places[k].priceLabel->getString(),
                  std::to_string(getItemUpgradeCoin(4, item.index)));
    }
    EXPECT_TRUE(readBool("IsHandShow_UpgradePopup4")) << "its own first-time hand";
    EXPECT_FALSE(readBool("IsHandShow_UpgradePopup1"));
}

// A truck in the list whose kitchen is not in the game yet has its page and its map; its levels
// say it opens soon and take no energy.
TEST(TruckRegistry, ATruckWithoutItsKitchenOpensSoonAndSpendsNothing) {
    ASSERT_TRUE(registerTruck(kTruck));
    struct Unregister {
        ~Unregister() { unregisterTruck(kTruck.number); }
    } unregister;
    harness::Harness h;
    startApplication().applicationDidFinishLaunching();
    h.step();
    ASSERT_FALSE(hasTruckKitchen(4));
    StartScreen* start = walkToFourthTruck(h, 1);
    ASSERT_NE(start, nullptr);
    h.tapNode(start->getPlayButton());
    auto* alert = h.find<AlertMessage>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getMessage()->getString(), kComingSoonMessage);
    h.advance(1.0f);
    EXPECT_EQ(getEnergy(), 10);
    EXPECT_EQ(h.find<TruckKitchen>(), nullptr);
    EXPECT_EQ(h.find<StartScreen>(), start);
}
