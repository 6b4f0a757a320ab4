#include "content/TruckRegistry.h"

#include <deque>
#include <iterator>
#include <set>
#include <string>

#include "content/TruckCatalogue.h"
#include "core/log.h"

namespace {

// The first two trucks sell seventeen items: four, six and five on the shelves, and the last two
// at the free left end of the top shelf, so every item the truck sells can be upgraded.
constexpr UpgradeShelves kSeventeenPlaces = {
    .shelves = {{436, {481, 651, 821, 991}, 4},
                {258, {141, 311, 481, 651, 821, 991}, 6},
                {76, {201, 381, 561, 741, 921}, 5}},
    .extra = {{141, 436}, {311, 436}},
    .extraCount = 2,
};

// The first truck's juice glass, juice machine and hotdog pieces are tall.
constexpr UpgradeShelves kFirstTruckPlaces = [] {
    UpgradeShelves u = kSeventeenPlaces;
    u.lift[0] = 5;
    u.lift[1] = 10;
    u.lift[13] = 10;
    u.lift[14] = 10;
    return u;
}();

constexpr UpgradeShelves kFourteenPlaces = {
    .shelves = {{436, {201, 381, 561, 741, 921}, 5},
                {258, {201, 381, 561, 741, 921}, 5},
                {76, {221, 401, 581, 761}, 4}},
};

// The game's own trucks, in the order the truck selection shows them.
const TruckDesc kTrucks[] = {
    {.number = 1,
     .catalogue = &kTruck1Catalogue,
     .items = {666, 682},
     .dishes = {701, 710},
     .upgrade = kFirstTruckPlaces,
     .upgradeHandKey = "IsHandShow_UpgradePopup1",
     .page = {"TruckSelection_1.png", "1.HOTDOG"}},
    {.number = 2,
     .catalogue = &kTruck2Catalogue,
     .items = {666, 682},
     .dishes = {701, 710},
     .upgrade = kSeventeenPlaces,
     .upgradeHandKey = "IsHandShow_UpgradePopup2",
     .page = {"TruckSelection_2.png", "2.BURGER"}},
    {.number = 3,
     .catalogue = &kTruck3Catalogue,
     .items = {666, 679},
     .dishes = {701, 714},
     .upgrade = kFourteenPlaces,
     .upgradeHandKey = "IsHandShow_UpgradePopup3",
     .page = {"TruckSelection_3.png", "3.KACHORI"}},
};

// A deque keeps every description where it is while trucks join at the end, so a pointer from
// findTruck stays good.
std::deque<TruckDesc>& registry() {
    static std::deque<TruckDesc> list(std::begin(kTrucks), std::end(kTrucks));
    return list;
}

int placeCount(const UpgradeShelves& u) {
    int n = 0;
    for (const UpgradeShelf& s : u.shelves) {
        if (s.count == 0) break;
        n += s.count;
    }
    return n + u.extraCount;
}

std::string problem(const TruckDesc& truck, const std::string& what) {
    return "truck " + std::to_string(truck.number) + ": " + what;
}

// Whether every number of `range` is in `numbers` and every number of `numbers` in `range`.
bool coversExactly(const IndexRange& range, const std::set<int>& numbers) {
    if (range.first > range.last || numbers.empty()) return false;
    if (*numbers.begin() != range.first || *numbers.rbegin() != range.last) return false;
    return static_cast<int>(numbers.size()) == range.last - range.first + 1;
}

}  // namespace

int truckCount() {
    return static_cast<int>(registry().size());
}

const TruckDesc* findTruck(int number) {
    if (number < 1 || number > truckCount()) return nullptr;
    return &registry()[static_cast<size_t>(number - 1)];
}

bool upgradePlace(const TruckDesc& truck, int k, stove::Vec2& out) {
    if (k < 0) return false;
    for (const UpgradeShelf& s : truck.upgrade.shelves) {
        if (s.count == 0) break;
        if (k < s.count) {
            out = stove::Vec2(s.x[k], s.y);
            return true;
        }
        k -= s.count;
    }
    if (k < truck.upgrade.extraCount) {
        out = truck.upgrade.extra[k];
        return true;
    }
    return false;
}

stove::Vec2 upgradeItemPoint(const TruckDesc& truck, int k, stove::Vec2 price) {
    float lift = 30;
    if (k >= 0 && k < kMaxUpgradePlaces) lift += truck.upgrade.lift[k];
    return price + stove::Vec2(0, lift);
}

std::string checkTruck(const TruckDesc& truck) {
    if (truck.catalogue == nullptr) return problem(truck, "has no catalogue");
    if (truck.catalogue->truck != truck.number)
        return problem(truck,
                       "its catalogue is truck " + std::to_string(truck.catalogue->truck) + "'s");
    std::set<int> items, dishes;
    for (const CatalogueItem& item : truck.catalogue->items) items.insert(item.index);
    for (const CatalogueDish& dish : truck.catalogue->dishes) dishes.insert(dish.index);
    if (!coversExactly(truck.items, items))
        return problem(truck, "its item range is not the catalogue's items");
    if (!coversExactly(truck.dishes, dishes))
        return problem(truck, "its dish range is not the catalogue's dishes");
    for (const UpgradeShelf& s : truck.upgrade.shelves)
        if (s.count < 0 || s.count > static_cast<int>(std::size(s.x)))
            return problem(truck, "an upgrade shelf has " + std::to_string(s.count) + " places");
    if (truck.upgrade.extraCount < 0 ||
        truck.upgrade.extraCount > static_cast<int>(std::size(truck.upgrade.extra)))
        return problem(truck, "has " + std::to_string(truck.upgrade.extraCount) + " extra places");
    const int places = placeCount(truck.upgrade);
    if (places > kMaxUpgradePlaces)
        return problem(truck, "has more upgrade places than the popup holds");
    // Every item the truck sells can be upgraded, so each needs a place.
    const int itemCount = truck.items.last - truck.items.first + 1;
    if (itemCount > places)
        return problem(truck, "has " + std::to_string(itemCount) + " items and " +
                                  std::to_string(places) + " upgrade places");
    if (truck.upgradeHandKey == nullptr || *truck.upgradeHandKey == '\0')
        return problem(truck, "has no key for the upgrade popup's hand");
    if (truck.page.picture == nullptr || truck.page.caption == nullptr)
        return problem(truck, "has no page in the truck selection");
    return {};
}

// What keeps a truck that passes checkTruck out of the list as it stands.
std::string checkJoining(const TruckDesc& truck) {
    if (truck.number != truckCount() + 1)
        return problem(truck, "the next truck is number " + std::to_string(truckCount() + 1));
    for (const TruckDesc& other : registry())
        if (std::string(other.upgradeHandKey) == truck.upgradeHandKey)
            return problem(
                truck, "shares its upgrade hand key with truck " + std::to_string(other.number));
    return checkTruck(truck);
}

bool registerTruck(const TruckDesc& truck) {
    if (std::string why = checkJoining(truck); !why.empty()) {
        stove::log("trucks: %s; it does not join", why.c_str());
        return false;
    }
    registry().push_back(truck);
    return true;
}

bool unregisterTruck(int number) {
    if (number != truckCount() || number <= static_cast<int>(std::size(kTrucks))) return false;
    registry().pop_back();
    return true;
}
