// TruckRegistry: the list of the game's trucks, one description a truck, numbered 1, 2, 3 ... in
// the order the truck selection shows them. Everything that differs from truck to truck outside
// its kitchen is here: its catalogue, its item and dish number ranges, where its items stand on
// the upgrade shelves and the key of the upgrade popup's first-time hand, and its page in the
// truck selection. The kitchen pairs each truck with its table (kitchen/TruckFactory.h). Screens,
// hosts and the bot ask here how many trucks there are and loop over them.
//
// Plain data only, in description structs where zero means the default. Leans on core/math.h for
// Vec2 and nothing else, so hosts and tools may read it beside the game's entry.
#pragma once

#include <string>

#include "core/math.h"

struct TruckCatalogue;

// A closed range of item or dish numbers, both ends included.
struct IndexRange {
    int first = 0;
    int last = 0;
};

// One shelf of the upgrade popup: its height and the x of each place on it, left to right.
struct UpgradeShelf {
    float y = 0.0f;
    float x[6] = {};
    // 0 ends the list of shelves.
    int count = 0;
};

// Places of the upgrade popup hold the truck's items in number order: the shelves top to bottom,
// then the extra places.
inline constexpr int kMaxUpgradePlaces = 24;
struct UpgradeShelves {
    UpgradeShelf shelves[3] = {};
    // Places past the shelves (the free ends of a shelf); their count.
    stove::Vec2 extra[4] = {};
    int extraCount = 0;
    // How much higher than the others an item's picture stands over its price button, by place
    // (tall pieces).
    float lift[kMaxUpgradePlaces] = {};
};

// The truck's page in the truck selection.
struct TruckPage {
    const char* picture = nullptr;
    // The name written above the truck.
    const char* caption = nullptr;
};

struct TruckDesc {
    // 1 for the first truck; a truck's number is its place in the list.
    int number = 0;
    const TruckCatalogue* catalogue = nullptr;
    // Item and dish numbers the truck's records cover (content/ItemLevels.h).
    IndexRange items;
    IndexRange dishes;
    UpgradeShelves upgrade;
    // Stored flag: the upgrade popup's hand has been shown for this truck.
    const char* upgradeHandKey = nullptr;
    TruckPage page;
};

// How many trucks the game has: they are numbered 1 to truckCount().
int truckCount();
// Truck `number`'s description; nullptr for a number outside 1 to truckCount().
const TruckDesc* findTruck(int number);
// The price button's point of upgrade place k (the truck's k-th item from its first), and
// whether the truck has such a place.
bool upgradePlace(const TruckDesc& truck, int k, stove::Vec2& out);
// Where the item of place k stands over its price button at `price`.
stove::Vec2 upgradeItemPoint(const TruckDesc& truck, int k, stove::Vec2 price);

// What is wrong with a truck's description (no catalogue, a range that disagrees with the
// catalogue, more items than upgrade places hold ...); empty when it is whole.
std::string checkTruck(const TruckDesc& truck);
// Adds a truck after the last one: it must be numbered truckCount() + 1, pass checkTruck and
// keep its upgrade hand under a key of its own; otherwise it is refused with a log line and the
// list stays as it was. The trucks already in the list keep their descriptions where they are.
bool registerTruck(const TruckDesc& truck);
// Takes the last truck off the list, when it is `number` and was added by registerTruck.
bool unregisterTruck(int number);
