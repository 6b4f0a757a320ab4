// The third truck as data: chhole puri, kachori and juice.
#include "kitchen/TruckKitchen.h"
#include "kitchen/TruckTable.h"
#include "kitchen/Truck_3.h"

namespace {

// Items of the third truck.
enum Item {
    // Unlike the other items here, this one reaches its station through .cycle.item; the mixer
    // sets no .item of its own.
    kMixerItem = 666,
    // One item stands for the whole row of three pans, not for a single slot; the other utensils,
    // plates and glasses follow the same scheme.
    kPuriPanItem = 667,
    kChholeMakerItem = 668,
    kChholePlateItem = 669,
    // Named by the fryer station and by the three lid pictures in kKachoriDishes. Each lid pairs
    // it with a lockedSlot of 0, 1 or 2, so a change of the fryer's item has to reach the lids as
    // well.
    kKachoriFryerItem = 670,
    kKachoriPlateItem = 671,
    kGlassItem = 672,
    kDahiItem = 673,
    // Chutney, dahi, pomegranate and salad items each appear twice: on the source's station and
    // beside its identity in the truck's unlocks. Both places have to name the same item.
    kChutneyItem = 674,
    // The numbers skip 675, so these values cannot be left to count up by themselves. The raw
    // kachori source is a station that sets no item at all.
    kPomegranateItem = 676,
    kRawPuriItem = 677,
    kRawChholeItem = 678,
    kSaladItem = 679,
};

// Overlay tags of the components on the holders.
enum Component {
    // A component's tag links three tables that have to agree: the tap that puts it on a plate,
    // the overlay roles that mark its pictures on the holder, and the family's book. The kachori,
    // for example, is the fryer's tap component, picture 4 of the kachori plate and bit 0 of its
    // book.
    kKachori = 1010,
    kChutney = 1011,
    // Tag order is not book order: chutney's tag comes before dahi's, yet the kachori book lists
    // dahi first, so dahi is bit 1 and chutney bit 2. Reordering this enum leaves the recipe masks
    // alone; reordering a book's components changes them.
    kDahi = 1012,
    kPomegranate = 1013,
    // The puri covers two pictures of the plate, 3 and 4, under this one tag, one for each of the
    // two puris that land.
    kPuri = 1014,
    kChhole = 1015,
    kSalad = 1016,
    // Used on both sides of the pour: the mixer's dish and fillTag, the mixer's overlay 3 and the
    // glass's overlay 2, and the only component in the juice book.
    kJuice = 1017,
};

// Recipe family codes: the utensils of a cooked dish (the puri pans and the chhole makers both
// name the chhole puri book), the salad's own code, and the mixer's identity.
constexpr int kChholePuriFamily = Truck_3::PuriPan;
// Salad comes straight from its source and never passes through a utensil, so its tap has to name
// a family itself. It borrows the identity of the first chhole maker, which is also the base of
// the last code in kChholePuri's range.
constexpr int kSaladFamily = Truck_3::ChholeMaker;
// The fryer has three slots and the family's lastCode is this plus 2, which gives one code per
// fryer: this, plus 1, plus 2. A fourth fryer would need a wider range. The toppings pass the
// first code whichever fryer the kachori came from.
constexpr int kKachoriFamily = Truck_3::KachoriFryer;
// The mixer has a single slot, so the family gives a firstCode and no lastCode. The mixer's cycle
// names the same code, which ties its dish to the juice book.
constexpr int kJuiceFamily = Truck_3::JuiceMixer;

using KitchenTag::Bubbles;
using KitchenTag::BurnSmoke;
using KitchenTag::Burnt;
using KitchenTag::Cooking;
using KitchenTag::ExtraBubbles;
using KitchenTag::Raw;
using KitchenTag::Steam;

// In the book, a component's place in the list is its bit: chhole is 1, puri 2, salad 4. A plate
// with puri and salad is 0b110, recipe 713; adding chhole makes 0b111, recipe 714. Salad alone
// (0b100) and chhole with salad (0b101) have no entry. Chhole and puri may land in either order,
// since each has a recipe alone and both together make 712. The stations join up by identity: a
// raw source's tap targets its utensil, the utensil's tap targets the plate, and the plate's tap
// serves. Overlay numbers without a role, such as 2 and 7 of the pan, carry no state tag.
constexpr FamilyDesc kChholePuri{
    .recipe = 711,
    .name = "chhole puri",
    .firstCode = kChholePuriFamily,
    .lastCode = Truck_3::ChholeMaker + 2,
    // Chhole and puri are each a dish alone; salad needs the puri.
    .book = {.components = {kChhole, kPuri, kSalad},
             .combos = {{0b001, 710}, {0b010, 711}, {0b011, 712}, {0b110, 713}, {0b111, 714}}},
    .pictures =
        {{.image = "T3_CB_Stove%d.png", .position = {332, 237}, .z = 5, .first = 1, .last = 7}},
    .stations =
        {
            // The pan's layers stack by number, so its bubbles sit among them.
            {.identity = Truck_3::PuriPan,
             .kind = StationKind::FryingUtensil,
             .image = "T3_CB_PuriPan1.png",
             .slots = 3,
             .positions = {{235, 172}, {266, 261}, {296, 350}},
             .item = kPuriPanItem,
             .overlays = {.pattern = "T3_CB_PuriPan%d.png",
                          .first = 2,
                          .last = 7,
                          .roles = {{3, 3, Raw}, {4, 5, Cooking}, {6, 6, Burnt}},
                          .zFromNumber = true},
             .particles = {{"PartiSteam.plist", Steam, {88, 55}, 0.66f},
                           {"PartiBurn.plist", BurnSmoke, {88, 55}, 0.66f},
                           {.plist = "PartiBubble.plist",
                            .tag = Bubbles,
                            .position = {15, 5},
                            .scale = 0.58f,
                            .running = true,
                            .fromCentre = true},
                           {.plist = "PartiBubbleMore.plist",
                            .tag = ExtraBubbles,
                            .position = {15, 5},
                            .scale = 0.58f,
                            .fromCentre = true}},
             .progress = {{194, 155}, {223, 250}, {255, 332}},
             .touch = 2,
             .hitArea = {1, 0, 159, 88},
             // Two puris land one after the other on any plate that has none.
             .tap = {.kind = TapKind::MoveFood,
                     .target = Truck_3::ChholePuriPlate,
                     .component = kPuri,
                     .place = PlaceStyle::Hop,
                     .placeSeconds = 0.04f},
             .fry =
                 {.rawJiggle = 1.0f, .cookJiggle = 1.5f, .rawPopsIn = true, .extraBubbles = true}},
            {.identity = Truck_3::ChholeMaker,
             .kind = StationKind::FryingUtensil,
             .image = "T3_CB_ChholeFryer1.png",
             .slots = 3,
             .positions = {{386, 166}, {410, 258}, {431, 344}},
             .scales = {1.0f, 0.95f, 0.92f},
             .item = kChholeMakerItem,
             .overlays = {.pattern = "T3_CB_ChholeFryer%d.png",
                          .first = 3,
                          .last = 28,
                          .roles = {{3, 3, Raw}, {4, 26, Cooking}, {27, 27, Burnt}},
                          .zFromNumber = true},
             .particles = {{"PartiSteam.plist", Steam, {58, 51}, 0.7f},
                           {"PartiBurn.plist", BurnSmoke, {58, 51}, 0.7f}},
             .progress = {{336, 135}, {364, 235}, {389, 321}},
             .touch = 3,
             .hitArea = {6, 2, 108, 84},
             .tap = {.kind = TapKind::MoveFood,
                     .target = Truck_3::ChholePuriPlate,
                     .component = kChhole,
                     .place = PlaceStyle::Pop,
                     .placeSeconds = 0.1f},
             .fry = {.rawJiggle = 1.0f, .cookJiggle = 1.5f, .rawPopsIn = true}},
            {.identity = Truck_3::ChholePuriPlate,
             .kind = StationKind::Holder,
             .image = "T3_CB_Plate1.png",
             .slots = 3,
             .positions = {{538, 152}, {542, 245}, {546, 329}},
             .scales = {1.0f, 0.9f, 0.8f},
             .item = kChholePlateItem,
             .overlays = {.pattern = "T3_CB_Plate%d.png",
                          .first = 2,
                          .last = 8,
                          .roles = {{2, 2, kChhole}, {3, 4, kPuri}, {5, 8, kSalad}}},
             .touch = 1,
             .hitArea = {2, 7, 126, 68},
             .tap = {.kind = TapKind::Serve}},
            {.identity = Truck_3::RawPuriSource,
             .image = "T3_CB_PuriRaw6.png",
             .positions = {{192, 42}},
             .item = kRawPuriItem,
             .overlays = {.pattern = "T3_CB_PuriRaw%d.png", .first = 7, .last = 12},
             .touch = 4,
             .hitArea = {4, 4, 112, 52},
             .tap = {.kind = TapKind::StartFrying, .target = Truck_3::PuriPan}},
            {.identity = Truck_3::RawChholeSource,
             .image = "T3_CB_ChholeRaw1.png",
             .positions = {{378, 46}},
             .item = kRawChholeItem,
             .overlays = {.pattern = "T3_CB_ChholeRaw%d.png", .first = 2, .last = 4},
             .touch = 6,
             .hitArea = {6, 9, 108, 56},
             .tap = {.kind = TapKind::StartFrying, .target = Truck_3::ChholeMaker}},
            // Salad goes on a plate that holds something already.
            {.identity = Truck_3::SaladSource,
             .image = "T3_CB_Salad1.png",
             .positions = {{542, 45}},
             .item = kSaladItem,
             .overlays = {.pattern = "T3_CB_Salad%d.png", .first = 2, .last = 5},
             .touch = 5,
             .hitArea = {5, 9, 100, 56},
             .tap = {.kind = TapKind::PutComponent,
                     .target = Truck_3::ChholePuriPlate,
                     .component = kSalad,
                     .accepts = StepRule::AtLeastOne,
                     .place = PlaceStyle::Hop,
                     .placeSeconds = 0.04f,
                     .family = kSaladFamily}},
        },
    .touchOrder = 1,
};

// A topping of the kachori: on any plate that holds the kachori, in any order, each once; all of
// its pieces land together.
constexpr StationDesc kachoriTopping(int identity, const char* image, const char* pattern, int last,
                                     stove::Vec2 at, int z, int item, int component, int touch,
                                     stove::Rect drawn) {
    // Starts from the defaults, so whatever is not set below (kind, slots, scales, particles)
    // stays as for the other sources in this table, which leave those out too. The function has to
    // remain usable in a constant expression, because kKachoriDishes is constexpr and calls it.
    StationDesc topping{};
    topping.identity = identity;
    topping.image = image;
    // A topping has one place on the counter, so only element 0 of the position and z arrays is
    // filled.
    topping.positions[0] = at;
    // Sources nearer the bottom of the screen get the higher z and so cover those behind them:
    // pomegranate at y 47 has 11, chutney at y 174 has 9, dahi at y 298 has 8.
    topping.z[0] = z;
    topping.item = item;
    topping.overlays.pattern = pattern;
    // Picture 1 is the station's own image, so the overlays begin at 2. With last = 3 the chutney
    // pattern yields T3_Kachori_Chutney2.png and T3_Kachori_Chutney3.png; the pomegranate runs on
    // to 5.
    topping.overlays.first = 2;
    topping.overlays.last = last;
    // Touch numbers do not repeat within the family: plate 1, fryer 2, raw kachori 3, dahi 4,
    // chutney 5, pomegranate 6. A new topping needs a number that is still free.
    topping.touch = touch;
    topping.hitArea = drawn;
    // AtLeastOne is enough to mean "holds the kachori": the fryer's tap puts the kachori on empty
    // plates only, and no other tap but the toppings' targets this plate, so the first thing on it
    // is the kachori. If the fryer's Empty rule were loosened or another food could start a plate,
    // toppings could end up in a mix the book has no recipe for.
    topping.tap = {.kind = TapKind::PutComponent,
                   .target = Truck_3::KachoriPlate,
                   .component = component,
                   .accepts = StepRule::AtLeastOne,
                   .place = PlaceStyle::Hop,
                   .family = kKachoriFamily};
    return topping;
}

// Bits follow the component list: kachori 1, dahi 2, chutney 4, pomegranate 8. Kachori with dahi
// and pomegranate is 0b1011, recipe 707. All eight masks with the kachori bit are listed, so any
// choice of toppings is a dish. The fryer picture's layers take their z from their number, so
// fryers at 9, 6 and 3 sit just under layers 10, 7 and 4, and the lids use those same three
// values; renumbering the layers means moving fryers and lids too. On the plate, chutney (2, 5)
// and dahi (3, 6) need two role entries each, because their pictures are not consecutive.
constexpr FamilyDesc kKachoriDishes{
    .recipe = 702,
    .name = "kachori",
    .firstCode = kKachoriFamily,
    .lastCode = kKachoriFamily + 2,
    .book = {.components = {kKachori, kDahi, kChutney, kPomegranate},
             .combos = {{0b0001, 702},
                        {0b0011, 703},
                        {0b0101, 704},
                        {0b1001, 705},
                        {0b0111, 706},
                        {0b1011, 707},
                        {0b1101, 708},
                        {0b1111, 709}}},
    // The three fryers sit between the layers of the fryer picture (z-orders 9, 6 and 3).
    .pictures = {{.image = "T3_Kachori_Fryer%d.png",
                  .position = {995, 186},
                  .first = 1,
                  .last = 10,
                  .zFromNumber = true},
                 // A lid with a lock over each bath the player has not earned yet, just above
                 // that bath's front rim.
                 {.image = "T3_Kachori_Fryer11.png",
                  .position = {995, 186},
                  .z = 10,
                  .lockedItem = kKachoriFryerItem,
                  .lockedSlot = 0},
                 {.image = "T3_Kachori_Fryer12.png",
                  .position = {995, 186},
                  .z = 7,
                  .lockedItem = kKachoriFryerItem,
                  .lockedSlot = 1},
                 {.image = "T3_Kachori_Fryer13.png",
                  .position = {995, 186},
                  .z = 4,
                  .lockedItem = kKachoriFryerItem,
                  .lockedSlot = 2}},
    .stations =
        {
            {.identity = Truck_3::KachoriFryer,
             .kind = StationKind::FryingUtensil,
             .image = "T3_Kachori_FryerPuri1.png",
             .slots = 3,
             .positions = {{1012, 158}, {970, 250}, {939, 330}},
             .scales = {1.0f, 0.92f, 0.85f},
             .z = {9, 6, 3},
             .item = kKachoriFryerItem,
             .overlays = {.pattern = "T3_Kachori_FryerPuri%d.png",
                          .first = 2,
                          .last = 4,
                          .roles = {{2, 2, Raw}, {3, 3, Cooking}, {4, 4, Burnt}},
                          .zFromNumber = true},
             .particles =
                 {{.plist = "PartiSteam.plist",
                   .tag = Steam,
                   .position = {0, -14},
                   .fromCentre = true},
                  {.plist = "PartiBurn.plist",
                   .tag = BurnSmoke,
                   .position = {0, -14},
                   .fromCentre = true},
                  {.plist = "PartiBubble.plist",
                   .tag = Bubbles,
                   .running = true,
                   .fromCentre = true,
                   .zOfStation = true},
                  {.plist = "PartiBubbleMore.plist", .tag = ExtraBubbles, .fromCentre = true}},
             .progress = {{1093, 130}, {1048, 236}, {1000, 331}},
             .touch = 2,
             .hitArea = {11, 12, 108, 70},
             // The kachori goes only onto an empty plate.
             .tap = {.kind = TapKind::MoveFood,
                     .target = Truck_3::KachoriPlate,
                     .component = kKachori,
                     .accepts = StepRule::Empty,
                     .place = PlaceStyle::Hop},
             .fry = {.extraBubbles = true}},
            {.identity = Truck_3::KachoriPlate,
             .kind = StationKind::Holder,
             .image = "T3_Kachori_Plate1.png",
             .slots = 3,
             .positions = {{689, 158}, {679, 254}, {672, 333}},
             .scales = {1.0f, 0.9f, 0.8f},
             .item = kKachoriPlateItem,
             .overlays = {.pattern = "T3_Kachori_Plate%d.png",
                          .first = 2,
                          .last = 7,
                          .roles = {{2, 2, kChutney},
                                    {5, 5, kChutney},
                                    {3, 3, kDahi},
                                    {6, 6, kDahi},
                                    {4, 4, kKachori},
                                    {7, 7, kPomegranate}}},
             .touch = 1,
             .hitArea = {2, 7, 126, 68},
             .tap = {.kind = TapKind::Serve}},
            kachoriTopping(Truck_3::ChutneySource, "T3_Kachori_Chutney1.png",
                           "T3_Kachori_Chutney%d.png", 3, {830, 174}, 9, kChutneyItem, kChutney, 5,
                           {3, 8, 74, 57}),
            kachoriTopping(Truck_3::DahiSource, "T3_Kachori_Dahi1.png", "T3_Kachori_Dahi%d.png", 3,
                           {801, 298}, 8, kDahiItem, kDahi, 4, {3, 8, 74, 57}),
            kachoriTopping(Truck_3::PomegranateSource, "T3_Kachori_Pomegranate1.png",
                           "T3_Kachori_Pomegranate%d.png", 5, {705, 47}, 11, kPomegranateItem,
                           kPomegranate, 6, {4, 8, 82, 52}),
            {.identity = Truck_3::RawKachoriSource,
             .image = "T3_Kachori_Raw1.png",
             .positions = {{857, 42}},
             .z = {11},
             .overlays = {.pattern = "T3_Kachori_Raw%d.png", .first = 2, .last = 9},
             .touch = 3,
             .hitArea = {4, 4, 122, 52},
             .tap = {.kind = TapKind::StartFrying, .target = Truck_3::KachoriFryer}},
        },
    .touchOrder = 2,
};

// The mixer has a cycle in place of a tap: its batch goes to the stations named by holders, the
// three glasses, and the player serves by tapping a glass. The book has one component and so one
// mask, 0b1 for recipe 701. Together the three families cover recipes 701 to 714 without a gap or
// a repeat: juice 701, kachori 702 to 709, chhole puri 710 to 714.
constexpr FamilyDesc kJuiceDrinks{
    .recipe = 701,
    .name = "juice",
    .firstCode = kJuiceFamily,
    .book = {.components = {kJuice}, .combos = {{0b1, 701}}},
    .stations =
        {
            {.identity = Truck_3::JuiceMixer,
             .kind = StationKind::Machine,
             .image = "T3_Juice_Machine1.png",
             .positions = {{60, 352}},
             .z = {4},
             .overlays = {.pattern = "T3_Juice_Machine%d.png",
                          .first = 2,
                          .last = 5,
                          .roles = {{3, 3, kJuice}}},
             .progress = {{76, 392}},
             .hitArea = {4, 3, 92, 124},
             .cycle = {.item = kMixerItem,
                       .sound = "RiceBoilSound.mp3",
                       .holders = Truck_3::JuiceGlass,
                       .dish = kJuice,
                       .family = kJuiceFamily,
                       .fillTag = kJuice}},
            // A glass that is served or thrown away is hidden until the next batch fills it.
            {.identity = Truck_3::JuiceGlass,
             .kind = StationKind::Holder,
             .image = "T3_Juice_Glass1.png",
             .slots = 3,
             .positions = {{125, 245}, {85, 160}, {45, 75}},
             .z = {9, 9, 9},
             .item = kGlassItem,
             .hiddenWhenEmpty = true,
             .overlays = {.pattern = "T3_Juice_Glass%d.png",
                          .first = 2,
                          .last = 3,
                          .roles = {{2, 2, kJuice}}},
             .touch = 1,
             .hitArea = {5, 1, 47, 83},
             .tap = {.kind = TapKind::Serve}},
        },
    .touchOrder = 3,
};

}  // namespace

// A const object at namespace scope is private to its source file by default in C++. This
// declaration gives the table external linkage, so other files can refer to it by name.
extern const TruckTable kTruck3Table;
// slotCount equals the places of all stations together: chhole puri has 3 pans, 3 makers, 3 plates
// and 3 sources (12), kachori 3 fryers, 3 plates and 4 sources (10), juice 1 mixer and 3 glasses
// (4), which makes 26. Adding a station or a slot changes that sum. The unlocks list only the four
// sources that add to a plate already begun; the raw foods and the utensils are not in it.
const TruckTable kTruck3Table{
    .truck = 3,
    // The third truck parks where the first one does.
    .background = "T1_BG.png",
    .slotCount = 26,
    .dustbinPoint = {960, 35},
    // The dustbin is part of the counter picture: its two places hold no picture of their own.
    .counter = {{.image = "T3_Base%d.png", .position = {568, 320}, .z = 0, .first = 0, .last = 1},
                {"T3_Base2.png", {568, 320}, 1},
                {"", {962, 46}, 0},
                {"", {962, 46}, 0}},
    .families = {kChholePuri, kKachoriDishes, kJuiceDrinks},
    .unlocks = {{Truck_3::ChutneySource, kChutneyItem},
                {Truck_3::DahiSource, kDahiItem},
                {Truck_3::PomegranateSource, kPomegranateItem},
                {Truck_3::SaladSource, kSaladItem}},
};
