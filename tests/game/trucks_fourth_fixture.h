// A small fourth truck made of data alone, over the third truck's pictures: kachori from a
// fryer and juice from a mixer. Its catalogue, its kitchen table and its row in the list of
// trucks are all here, each defined once for every test that includes it; AddedTruck puts it in
// the game for the length of a test.
#pragma once

#include "content/TruckCatalogue.h"
#include "content/TruckRegistry.h"
#include "kitchen/TruckFactory.h"
#include "kitchen/TruckKitchen.h"
#include "kitchen/TruckTable.h"

namespace standin {

// The numbers run without a gap, because the truck's row names its items only by the first and the
// last, 666 to 670. A new item needs a number next to these, a catalogue row, a place on the
// upgrade shelf and a new end of that range.
enum Item { kMixer = 666, kFryer = 667, kPlate = 668, kGlass = 669, kRawKachori = 670 };
// Given to the truck's row as a first and last number too; a range that stops at 701 is refused as
// not the catalogue's.
enum Dish { kJuiceDish = 701, kKachoriDish = 702 };

inline constexpr ItemKind kServing = ItemKind::ServingItem;
// Kept in number order: the upgrade shelf test expects place k to show row k, with that row's
// picture.
inline constexpr CatalogueItem kItems[] = {
    {kMixer, "Mixer", "T3_Item_JuiceMachine.png", 1, ItemKind::Machine, 50, 110},
    {kFryer, "Fryer", "T3_Item_KachoriFryer.png", 1, ItemKind::Cooker, 50, 110},
    {kPlate, "Plate", "T3_Item_KachoriPlate.png", 1, kServing, 50, 110},
    {kGlass, "Glass", "T3_Item_JuiceGlass.png", 1, kServing, 50, 110},
    {kRawKachori, "Kachori Raw", "T3_Item_KachoriRaw.png", 1, ItemKind::Ingredient, 35, 60},
};
// Ties the dishes to the items above. Juice names the glass and the mixer; kachori names the raw
// kachori, the plate and the fryer. Between them the two rows use all five items.
inline constexpr CatalogueDish kDishes[] = {
    {kJuiceDish, "Juice", "T3_Rec_Juice.png", 1, {kGlass}, 0, 0, kMixer},
    {kKachoriDish, "Kachori", "T3_Rec_Kachori.png", 1, {kRawKachori}, kPlate, 2, kFryer},
};
// Holds all seven numbers, the five items before the two dishes.
inline constexpr int kUnlockOrder[] = {kMixer,      kFryer,     kPlate,      kGlass,
                                       kRawKachori, kJuiceDish, kKachoriDish};
// Items alone: the two dishes of the unlock order have no entry here.
inline constexpr int kPriceOrder[] = {kMixer, kFryer, kPlate, kGlass, kRawKachori};
// The 4 must agree with the number in the truck's row, or the truck is refused as having another
// truck's catalogue.
inline const TruckCatalogue kCatalogue{4, kItems, kDishes, kUnlockOrder, kPriceOrder};

// Stations: the raw kachori, two plates, two fryer baskets, the mixer and its two glasses.
enum Station { kRawSource = 0, kPlates = 1, kBaskets = 3, kMixerStation = 5, kGlasses = 6 };
// Overlay tags of what lands on the holders.
inline constexpr int kKachori = 1010;
// Joins the mixer to its glasses: the mixer's cycle fills with this tag, picture 2 of a glass
// carries it, and the recipe book lists it as the component of the juice dish.
inline constexpr int kJuice = 1017;

using namespace KitchenTag;

// A tap on the raw kachori starts frying in a basket, a tap on a basket moves the food to an empty
// plate, and a tap on a plate serves it. The codes run from 3 to 4 because each of the two baskets
// has its own. In the book, bit 0 stands for the first component, so the mask 0b1 means a kachori
// alone makes the dish. The order of the stations matters to the registry test, which breaks the
// rule of the third one, the raw source, and expects station 0 in the reason.
inline constexpr FamilyDesc kKachoriFamily{
    .recipe = kKachoriDish,
    .name = "kachori",
    .firstCode = kBaskets,
    .lastCode = kBaskets + 1,
    .book = {.components = {kKachori}, .combos = {{0b1, kKachoriDish}}},
    .pictures = {{.image = "T3_Kachori_Fryer%d.png",
                  .position = {995, 186},
                  .first = 1,
                  .last = 10,
                  .zFromNumber = true}},
    .stations =
        {
            {.identity = kBaskets,
             .kind = StationKind::FryingUtensil,
             .image = "T3_Kachori_FryerPuri1.png",
             .slots = 2,
             .positions = {{1012, 158}, {970, 250}},
             .z = {9, 6},
             .item = kFryer,
             .overlays = {.pattern = "T3_Kachori_FryerPuri%d.png",
                          .first = 2,
                          .last = 4,
                          .roles = {{2, 2, Raw}, {3, 3, Cooking}, {4, 4, Burnt}},
                          .zFromNumber = true},
             .particles = {{.plist = "PartiSteam.plist", .tag = Steam, .fromCentre = true},
                           {.plist = "PartiBurn.plist", .tag = BurnSmoke, .fromCentre = true}},
             .progress = {{1093, 130}, {1048, 236}},
             .touch = 2,
             .tap = {.kind = TapKind::MoveFood,
                     .target = kPlates,
                     .component = kKachori,
                     .accepts = StepRule::Empty,
                     .place = PlaceStyle::Hop}},
            {.identity = kPlates,
             .kind = StationKind::Holder,
             .image = "T3_Kachori_Plate1.png",
             .slots = 2,
             .positions = {{689, 158}, {679, 254}},
             .item = kPlate,
             .overlays = {.pattern = "T3_Kachori_Plate%d.png",
                          .first = 4,
                          .last = 4,
                          .roles = {{4, 4, kKachori}}},
             .touch = 1,
             .tap = {.kind = TapKind::Serve}},
            {.identity = kRawSource,
             .image = "T3_Kachori_Raw1.png",
             .positions = {{857, 42}},
             .item = kRawKachori,
             .overlays = {.pattern = "T3_Kachori_Raw%d.png", .first = 2, .last = 9},
             .touch = 3,
             .tap = {.kind = TapKind::StartFrying, .target = kBaskets}},
        },
};

// The mixer has no tap rule: its cycle names the glasses as holders, and the player's tap is on a
// glass, to serve. With a single mixer slot, no last code is given. The glasses are hidden while
// empty, unlike the plates of the kachori family.
inline constexpr FamilyDesc kJuiceFamily{
    .recipe = kJuiceDish,
    .name = "juice",
    .firstCode = kMixerStation,
    .book = {.components = {kJuice}, .combos = {{0b1, kJuiceDish}}},
    .stations =
        {
            {.identity = kMixerStation,
             .kind = StationKind::Machine,
             .image = "T3_Juice_Machine1.png",
             .positions = {{206, 350}},
             .z = {4},
             .overlays = {.pattern = "T3_Juice_Machine%d.png",
                          .first = 2,
                          .last = 5,
                          .roles = {{3, 3, kJuice}}},
             .progress = {{126, 392}},
             .cycle = {.item = kMixer,
                       .sound = "RiceBoilSound.mp3",
                       .holders = kGlasses,
                       .dish = kJuice,
                       .family = kMixerStation,
                       .fillTag = kJuice}},
            {.identity = kGlasses,
             .kind = StationKind::Holder,
             .image = "T3_Juice_Glass1.png",
             .slots = 2,
             .positions = {{193, 294}, {150, 231}},
             .z = {9, 9},
             .item = kGlass,
             .hiddenWhenEmpty = true,
             .overlays = {.pattern = "T3_Juice_Glass%d.png",
                          .first = 2,
                          .last = 3,
                          .roles = {{2, 2, kJuice}}},
             .touch = 1,
             .tap = {.kind = TapKind::Serve}},
        },
};

// The slot count is the sum over the stations: 1 raw source, 2 plates, 2 baskets, 1 mixer and 2
// glasses make 8. Each identity is the first slot of its station, so another basket would shift
// the mixer and the glasses and raise the count. Being inline, the table is one object at one
// address, which lets a test compare the running kitchen's table with it by pointer.
inline const TruckTable kTable{
    .truck = 4,
    .background = "T1_BG.png",
    .slotCount = 8,
    .dustbinPoint = {960, 35},
    .counter = {{.image = "T3_Base%d.png", .position = {568, 320}, .z = 0, .first = 0, .last = 1},
                {"T3_Base2.png", {568, 320}, 1},
                {"", {962, 46}, 0},
                {"", {962, 46}, 0}},
    .families = {kKachoriFamily, kJuiceFamily},
};

// The row that addTruck checks as a whole. The number must be the next in the list, after the
// game's three. The shelf holds one x for each item, all at height 436, and its count must equal
// the number of items: 4 places for 5 items is refused. The hand key must be the truck's own, so
// that the first-time hand of another truck is not marked as shown. The page needs a picture, but
// may share one with another truck.
inline const TruckDesc kTruck{
    .number = 4,
    .catalogue = &kCatalogue,
    .items = {kMixer, kRawKachori},
    .dishes = {kJuiceDish, kKachoriDish},
    .upgrade = {.shelves = {{436, {201, 381, 561, 741, 921}, 5}}},
    .upgradeHandKey = "IsHandShow_UpgradePopup4",
    .page = {"TruckSelection_3.png", "4.STAND-IN"},
};

// The stand-in truck in the game for the length of a test, and out again after it.
class AddedTruck {
public:
    // Keeps the answer instead of failing, as a constructor cannot return one; the test checks it
    // through added().
    AddedTruck() { added_ = addTruck(kTruck, kTable); }
    // Removes the truck only if this object put it in, so a refused add leaves a truck 4 that was
    // already listed alone. Declare it before the harness: locals are destroyed in reverse order,
    // so the game then ends before its truck is taken away.
    ~AddedTruck() {
        if (added_) removeTruck(kTruck.number);
    }
    bool added() const { return added_; }

private:
    bool added_ = false;
};

}  // namespace standin
