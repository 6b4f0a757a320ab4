// TruckTable: a truck described as data. Its background, counter pictures and dustbin point;
// its dish families, each with the stations it builds (what kind of station, where its slots
// stand, their pictures, overlay frames and particles, what a tap on it does), its touch list
// and its recipe book; and the stations that get the one-time unlock effect. The kitchen
// framework (TruckKitchen) builds a play area from a table and sends every tap through the
// table's rules; the autoplay bot reads the same table to know what stands where.
//
// Plain data only (ints, floats, Vec2, C strings), in description structs where zero means the
// default. Lists are fixed arrays that end at their first empty entry (no image, no tag ...).
// Leans on core/math.h for Vec2 and nothing else.
#pragma once

#include <string>

#include "core/math.h"

// Like stations (pans, plates, glasses) come in groups of at most this many slots.
inline constexpr int kGroupSlots = 3;

enum class StationKind {
    // An ingredient source: a tap hands its ingredient on, as its tap rule says.
    Source,
    // Pan, griller, oven, fryer: cooks one portion, is ready, then burns if left.
    FryingUtensil,
    // Plate, glass or cup: collects components into a dish and is served or thrown away.
    Holder,
    // Fills its group of hidden, empty holders in batches, the first at once and the next
    // whenever one of them is emptied; never tapped.
    Machine,
    // Boils once for every open holder of its group when started.
    Pot,
};

enum class TapKind {
    // Takes no tap.
    None,
    // Puts `component` on the first open holder of group `target` that accepts it.
    PutComponent,
    // Starts cooking in the first empty open utensil of group `target`.
    StartFrying,
    // Moves the utensil's ready food, as `component`, to the first holder of group `target`
    // that accepts it; throws burnt food away on a double tap.
    MoveFood,
    // Serves the holder to a waiting customer; a double tap throws a started dish away.
    Serve,
    // Starts the pot `target` (silently ignored while it boils); a pot may name itself, when
    // a tap on the pot is what starts it.
    StartPot,
};

// Which holders take a component, by the number of components already on them (their action
// step). A holder never takes a component it already shows, nor one while it is busy.
enum class StepRule {
    Any,
    Empty,       // nothing on it yet
    OnlyOne,     // exactly one component (a bun alone, waiting for its filling)
    AtLeastOne,  // something on it
    AtLeastTwo,  // both base components on it
};

// How a component shows up on a holder.
enum class PlaceStyle {
    AtOnce,
    // Grows from nothing over `placeSeconds`.
    Pop,
    // Lands: grows while rising a little, then drops into place; each further overlay of the
    // component starts `placeSeconds` after the one before.
    Hop,
};

struct TapRule {
    TapKind kind = TapKind::None;
    // First identity of the group (or the pot's identity) the tap acts on.
    int target = 0;
    // Overlay tag of the component put on the holder.
    int component = 0;
    StepRule accepts = StepRule::Any;
    PlaceStyle place = PlaceStyle::AtOnce;
    float placeSeconds = 0.0f;
    // Recipe family code the holder's dish is recomputed with. Food moved from a utensil always
    // uses the utensil's identity.
    int family = 0;
    // The tutorial step this tap completes waits for this very station; otherwise the tap
    // advances whatever step is showing.
    bool hintNamesStation = false;
};

// How a frying utensil's overlays move while its food cooks.
struct FryDesc {
    // Jiggle radius of the raw and the cooking overlays; 0 means 1.
    float rawJiggle = 0.0f;
    float cookJiggle = 0.0f;
    // The raw food grows from nothing as it goes in; so does the cooking food.
    bool rawPopsIn = false;
    bool cookPopsIn = false;
    // The extra-bubbles particle runs while the food cooks.
    bool extraBubbles = false;
    // Sizzle instead of jiggle: every 0.2 s the raw and the cooking overlays take a random size
    // a little around their own, growing or shrinking to it over these seconds (0 means 0.2).
    bool sizzle = false;
    float rawSizzleSeconds = 0.0f;
    float cookSizzleSeconds = 0.0f;
    // The raw food stays whole for the first half of the cooking and fades over the second.
    bool rawFadesLate = false;
    // Played once as the food goes in (an oven's door), besides the frying loop.
    const char* startSound = nullptr;
};

// What a machine's batch or a pot's boil does.
struct CycleDesc {
    // Item whose cooking time one batch or boil takes.
    int item = 0;
    // Loop played while it works.
    const char* sound = nullptr;
    // First identity of the holder group it fills, the dish overlay it puts in every holder and
    // the holders' recipe family code.
    int holders = 0;
    int dish = 0;
    int family = 0;
    // Machine: the pouring stream overlay (0 for none) and the filling that grows over a batch.
    int streamTag = 0;
    int fillTag = 0;
    // Pot: the lid that drops on while it boils (0 for none).
    int lidTag = 0;
};

// A range of overlay images that carries a role tag.
struct OverlayRole {
    int from = 0;
    // 0 means `from`.
    int to = 0;
    // 0 ends the list.
    int tag = 0;
};

// A station's overlays: images `pattern` % n for n = first .. last, laid exactly over it. Images
// no role names keep the always-shown tag; the others start hidden.
struct OverlayDesc {
    const char* pattern = nullptr;
    int first = 0;
    int last = 0;
    OverlayRole roles[8] = {};
    // Image number that stays still while the station's pictures hop (0 for none).
    int still = 0;
    // Each overlay's local z-order is its image number + 1 (otherwise 1 for all), so that the
    // station's particles can sit between its layers.
    bool zFromNumber = false;
    // Jiggle radius of overlays that move for the whole level, from the moment the station
    // stands (a pot's simmering soup); 0 for still overlays.
    float jiggleForever = 0.0f;
};

struct ParticleDesc {
    // nullptr ends the list.
    const char* plist = nullptr;
    int tag = 0;
    // In the station's own space; with `fromCentre`, an offset from the station's centre.
    stove::Vec2 position = {};
    // 0 means 1.
    float scale = 0.0f;
    // Runs from the start (the bubbles that never stop); otherwise stopped until needed.
    bool running = false;
    bool fromCentre = false;
    // Local z-order among the station's overlays; 0 means 20 (above them all). With
    // `zOfStation`, the station slot's own z-order in the play layer.
    int z = 0;
    bool zOfStation = false;
};

// One station, or a group of like stations with consecutive identities.
struct StationDesc {
    // The station's identity; a group's first (slot i has identity + i).
    int identity = 0;
    StationKind kind = StationKind::Source;
    // Base picture; nullptr ends the list.
    const char* image = nullptr;
    // Slots of a group; 0 for a station of its own.
    int slots = 0;
    // Home place and scale of each slot (0 scale means 1).
    stove::Vec2 positions[kGroupSlots] = {};
    float scales[kGroupSlots] = {};
    // Local z-order of each slot in the play layer; 0 means 9 - slot, so the front slot covers
    // the ones behind it.
    int z[kGroupSlots] = {};
    // Item whose level opens it: slot i is open while i < level, so a station of its own needs
    // level 1 and a locked item (-1) locks everything. 0: always open.
    int item = 0;
    // Holders hidden while empty (the glasses a machine fills) ...
    bool hiddenWhenEmpty = false;
    // ... may still be shown empty when the level starts (plates a pot fills).
    bool shownAtStart = false;
    OverlayDesc overlays = {};
    ParticleDesc particles[4] = {};
    // Where each slot's progress indicator shows; (0, 0) for a station that has none. The
    // indicator's slot is the station's identity.
    stove::Vec2 progress[kGroupSlots] = {};
    // Place in its family's touch list, lower searched first; 0 takes no tap. A group's slots
    // are searched in slot order. Where touch areas overlap, the station drawn on top takes the
    // tap whatever the order.
    int touch = 0;
    // Where a tap reaches the station: the drawn part of its picture, in the picture's own space
    // (before the slot's scale, origin at its lower left), when it is smaller than the picture;
    // zero size: the whole picture. A station drawn inside a larger body takes taps on the body
    // instead: its rectangle in the play layer for each slot (zero size: no body).
    stove::Rect hitArea = {};
    stove::Rect hitBody[kGroupSlots] = {};
    TapRule tap = {};
    // Frying utensils: how the food moves while it cooks (cooking times come from `item`).
    FryDesc fry = {};
    // Machines and pots.
    CycleDesc cycle = {};
};

// A picture that fades between two opacities for ever: down to `low` over `seconds`, back up
// to `high` (0 means 255) over as long. 0 seconds: no pulse.
struct PulseDesc {
    float seconds = 0.0f;
    int low = 0;
    int high = 0;
};

// A picture of the counter that is no station.
struct PictureDesc {
    // nullptr ends the list; "" stands an empty sprite with no picture in its place.
    const char* image = nullptr;
    stove::Vec2 position = {};
    int z = 0;
    // A range of pictures: `image` is a pattern, drawn for n = first .. last, all at
    // `position`; 0 for a single picture. With `zFromNumber`, each takes n as its z-order.
    int first = 0;
    int last = 0;
    bool zFromNumber = false;
    // Placed by its lower-left corner instead of its centre; drawn mirrored left to right.
    bool corner = false;
    bool mirrored = false;
    PulseDesc pulse = {};
    // Shown only when one of these items is open (0: no such condition) ...
    int shownWith[2] = {};
    // ... and only while slot `lockedSlot` of item `lockedItem` is locked (0: no condition), so
    // a cover can stand over a station the player has not earned yet.
    int lockedItem = 0;
    int lockedSlot = 0;
    // Follows the state of frying utensil `follows` (0 for none): shows `busyImage` while it
    // cooks, and for good when it is locked; with `whileBusy`, the picture is clear when the
    // utensil is not cooking and pulses while it is (an oven's door and its glow).
    int follows = 0;
    const char* busyImage = nullptr;
    PulseDesc whileBusy = {};
};

// A set of placed components that makes a recipe; bit i stands for the book's components[i].
struct RecipeCombo {
    unsigned placed = 0;
    // 0 ends the list.
    int recipe = 0;
};

// Which placed components make which recipe. Any other set of components is no dish.
struct RecipeBook {
    // Overlay tags of the components, in bit order; 0 ends the list.
    int components[6] = {};
    RecipeCombo combos[8] = {};
};

struct FamilyDesc {
    // The recipe whose level opens the family; 0 ends the list.
    int recipe = 0;
    const char* name = nullptr;
    // Recipe family codes that name this book when a holder's dish is recomputed: firstCode ..
    // lastCode (0 means firstCode).
    int firstCode = 0;
    int lastCode = 0;
    RecipeBook book = {};
    // Built before the stations.
    PictureDesc pictures[12] = {};
    // In build order. Consecutive groups are built slot by slot together (slot 0 of each, then
    // slot 1 ...), so a pan and the plate it serves share their depth.
    StationDesc stations[8] = {};
    // Place of the family's touch list among the truck's, lower searched first; 0 means in
    // build order after the ones that give a place.
    int touchOrder = 0;
};

// A station that gets the one-time unlock effect when the item is open.
struct UnlockDesc {
    int identity = 0;
    // Item (or recipe) that must be at level 1 or above; 0 ends the list.
    int item = 0;
};

// What the player does in one step of a first-time hint.
enum class HintStepKind {
    // Ends the hint's list of steps.
    None,
    // The spotlight and the tapping hand point at the station, and only it takes a tap; the step
    // ends with what that tap does (the component placed, the food moved, the pan started).
    Tap,
    // The spotlight rests on the station and nothing takes a tap; the step ends when the food in
    // it is cooked.
    Watch,
};

struct HintStepDesc {
    HintStepKind kind = HintStepKind::None;
    // The station pointed at (a group's slot 0 is its first identity).
    int station = 0;
};

// The first-time hint of one dish family: shown once per truck and dish, at the level that opens
// the dish, while the hint's steps walk the player through cooking it once.
struct HintDesc {
    // The dish whose opening level shows the hint; 0 ends the list.
    int recipe = 0;
    HintStepDesc steps[8] = {};
};

struct TruckTable {
    int truck = 0;
    const char* background = nullptr;
    // Progress slots are built for identities 0 .. slotCount - 1.
    int slotCount = 0;
    // Where thrown-away stations land, in the play layer.
    stove::Vec2 dustbinPoint = {};
    // Counter base, dustbin and decoration pictures.
    PictureDesc counter[8] = {};
    // In build order.
    FamilyDesc families[4] = {};
    // In the order the effect is played.
    UnlockDesc unlocks[8] = {};
    // The first-time hints, in the order they are offered, ended by an entry with recipe 0;
    // nullptr for a truck that has none.
    const HintDesc* hints = nullptr;
};

// The description of truck `truck`; nullptr for a truck that has none yet. The kitchen pairs a
// table with each truck of the registry (kitchen/TruckFactory.cpp).
const TruckTable* truckTable(int truck);

// The station entry (a station of its own or a whole group) that holds `identity`, and the
// family it belongs to; nullptr when the truck has none.
const StationDesc* findStation(const TruckTable& table, int identity,
                               const FamilyDesc** family = nullptr);
// Stations an entry stands for: its slots, 1 for a station of its own.
int slotCount(const StationDesc& station);
// The family whose recipe book a recipe family code names; nullptr for none.
const FamilyDesc* familyOfCode(const TruckTable& table, int code);
// Where the progress indicator of `identity` shows; (0, 0) when it has none.
stove::Vec2 progressPlace(const TruckTable& table, int identity);

// What is wrong with a table (a rule that points at a station the truck does not have, a
// component its holders have no picture for ...), empty when the kitchen can be built from it.
std::string checkTruckTable(const TruckTable& table);
