// TruckKitchen: what the three truck kitchens share. The kitchen layer is the root of a play
// area: it holds the truck's background, the play layer with every station and the cooking
// progress indicators, and it adds the level controller and the booster bar on top. This class
// owns the shared mechanisms: locking by opacity, the touch search over the truck's touch lists
// and double taps, cooking, burning and the progress indicators, holders and their recipes,
// serving through the level controller, the dustbin, resetting stations, the no-space sign and
// the one-time unlock effect. It builds a truck from the truck's table (kitchen/TruckTable.h):
// stations, touch lists, recipe families, and the rule that says what a tap on each station does.
//
// Leans on the engine's scene graph, actions, timers and input; on content/ for item levels and
// cooking times, state/ for boosters and store flags, menus/ for the shared tap feedback and
// sounds, and kitchen/PlayareaController.h for the level on top.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "kitchen/TruckTable.h"
#include "playarea/PlayareaController.h"
#include "scene/scene.h"
#include "screenkit/ScreenLayer.h"
#include "screenkit/ZimoSprite.h"

namespace stove {
class ProgressTimer;
class ParticleSystem;
}  // namespace stove

class HintPopup;

// Node tags the kitchens use to find children.
namespace KitchenTag {
inline constexpr int AlwaysShown = 101;  // overlay that is part of the station's picture
inline constexpr int Cooking = 501;      // fades in while the food cooks
inline constexpr int Burnt = 502;        // fades in during the burn window
inline constexpr int Raw = 503;          // shown when cooking starts, fades out while it cooks
inline constexpr int NoSpace = kNoSpaceSignTag;  // the no-space sign
inline constexpr int Steam = 505;                // steam particles
inline constexpr int BurnSmoke = 506;            // smoke particles of burnt food
inline constexpr int ExtraBubbles = 507;         // bubbles while frying
inline constexpr int Bubbles = 508;              // bubbles that are never stopped
inline constexpr int Hint = 509;                 // the tutorial's hint overlay
inline constexpr int Controller = 855;           // the level controller
}  // namespace KitchenTag

// Opacity of a station whose slot the player has not earned yet; open stations have 255.
inline constexpr uint8_t kLockedOpacity = 254;

class TruckKitchen : public ScreenLayer, public PlayareaKitchen {
public:
    // A kitchen built from `table`, which must outlive it.
    explicit TruckKitchen(const TruckTable& table);
    ~TruckKitchen() override;

    // Construction: listeners, level controller and booster bar (made by `makeParts`), play area,
    // placement. False, with a log line saying why, for a table the kitchen cannot be built from.
    bool init(const PlayareaControllerFactory& makeParts);

    // Builds the play layer and every station (the truck's open families in the truck's order).
    void createplayarea();
    // Builds the progress indicator slots of the truck's timed stations.
    void CreateProgressForItem();
    // What a tap on a station does: the station's tap rule.
    void StartAction(ZimoSprite* station);
    // Runs the station's progress indicator: fill over cookTime, then (burning enabled) the burn
    // fill over burnTime and the burnt moment.
    void StartProgress(ZimoSprite* station, float cookTime, float burnTime, bool burnEnabled);
    // Closes the station's progress indicator at once, cancelling what was still to come.
    void StopProgress(ZimoSprite* station);
    // Throws the station's content into the dustbin and brings it back empty.
    void DustBinAction(ZimoSprite* station);
    // Returns one slot of the station's group to empty; index -1 means the station's own slot.
    // A station that belongs to no group is left unchanged.
    void ResetItem(ZimoSprite* station, int index);
    // Recomputes the dish on a plate, glass or cup from the components placed on it.
    void ReceipeUpdate(ZimoSprite* holder, int family);
    // The one-time unlock effect on the truck's newly opened stations.
    void NewItemUnlockEffect();
    // First-time hints (the truck table's hints): starts the first one due at this level, whose
    // dish opens here and whose stored "IsHintDone" flag is still false, marking it done at once;
    // with none due it removes the spotlight and tells the level controller that the hints are
    // over. A truck without hints tells it at once.
    void CheckHint() override;
    // Advances the running hint by one step: with identity 0 always, otherwise only when `station`
    // has that identity. Past the hint's last step it looks for the next one (CheckHint). Nothing
    // while no hint overlay is shown.
    virtual void NextHintCall(int identity, ZimoSprite* station);
    void ResetDoubleTap();

    const TruckTable& getTable() const { return table_; }
    // The station with this identity; nullptr for one the truck did not build.
    ZimoSprite* getStation(int identity) const;
    stove::Node* getPlayLayer() const { return playLayer_; }
    // The spotlight of the running hint; nullptr when none runs.
    HintPopup* getHintPopup() const { return hintPopup_; }
    // The step of the running hint, 1 for its first; 0 before it.
    int getHintStep() const { return hintStep_; }
    PlayareaController* getController() const { return controller_; }
    // The progress indicator slot of an identity (back sprite, and the radial fill inside it).
    ZimoSprite* getProgressBack(int identity) const;
    stove::ProgressTimer* getProgressFill(int identity) const;
    // The touch lists in search order.
    std::vector<std::vector<ZimoSprite*>> getTouchLists() const;

    // Smallest side of a touch area in design units: a fingertip's 7 mm on a 5.5-inch phone.
    static constexpr float kMinTouchSide = 65.0f;
    // What a station's picture covers in the play layer while it stands at home: the drawn part
    // its table names (or the body it stands in), the whole picture otherwise. Empty for a
    // station the truck did not build or keeps locked.
    stove::Rect getDrawnArea(int identity) const;
    // Where a tap reaches the station while it stands at home, in the play layer: its drawn area,
    // grown to kMinTouchSide on a side that is shorter, as far as half the gap to each neighbour
    // allows. Empty like getDrawnArea.
    stove::Rect getTouchArea(int identity) const;
    // The station a tap at this point of the screen reaches: of the stations in the touch lists
    // that are shown, open and allowed by the running hint, and whose touch area (moving with
    // the station) holds the point, the one drawn on top; nullptr for none.
    ZimoSprite* stationAt(stove::Vec2 world) const;
    // The station the last tap reached; nullptr before the first and after one that reached none.
    ZimoSprite* getLastTapped() const { return lastTapped_; }

    stove::Node* getKitchenLayer() override { return this; }

    void update(float dt) override;
    // Leaving the play area silences the stations' loops (frying, pouring, boiling) and ends a
    // hint that was running, so the next level does not start with its taps held back.
    void onExit() override;

private:
    static constexpr int kMaxSlots = 50;

    // A group of like stations (three pans, three plates ...) with consecutive identities.
    struct StationGroup {
        const StationDesc* desc = nullptr;
        std::array<ZimoSprite*, kGroupSlots> slots{};
        // A machine that pours into this group's holders again whenever one is emptied.
        ZimoSprite* refiller = nullptr;
    };
    // Cooking times of a utensil for one cooking run.
    struct CookTimes {
        float cook = 0.0f;
        float burn = 0.0f;
        bool burnEnabled = false;
    };
    struct ProgressSlot {
        ZimoSprite* back = nullptr;
        stove::ProgressTimer* fill = nullptr;
        ZimoSprite* cap = nullptr;
    };

    // ---- Building ----------------------------------------------------------------------------
    void createFamily(const FamilyDesc& family, int order);
    // Builds slot `slot` of a station entry: placed, scaled, added, numbered and locked as its
    // item's level says, with its overlays and particles. nullptr when the picture is missing.
    ZimoSprite* createStation(const StationDesc& desc, int slot);
    void addOverlays(ZimoSprite* station, const OverlayDesc& overlays);
    void addParticle(ZimoSprite* station, const ParticleDesc& particle);
    // A picture of the counter (no station), child of the play layer: a range of them for a
    // range, none when its conditions on what is open say so.
    void addPicture(const PictureDesc& picture);
    // Fades the picture between two opacities for ever.
    static void pulse(stove::Node* picture, const PulseDesc& how);
    // The pictures that follow a frying utensil show that it works (or no longer does).
    void showUtensilBusy(const ZimoSprite* utensil, bool busy);
    // ... and a locked one's, that it is locked.
    void showLockedUtensils();

    // ---- Rules shared by the trucks ----------------------------------------------------------
    static bool isOpen(const ZimoSprite* station);
    static bool isItemOpen(int item);
    CookTimes fryingTimes(int item) const;
    static float machineTime(int item);

    // A tap on an ingredient source that puts its component on a holder.
    void putComponent(ZimoSprite* source, const TapRule& rule);
    // A tap on an ingredient source that starts cooking in an empty utensil.
    void startFryingFrom(ZimoSprite* source, const TapRule& rule);
    // Starts frying on an empty utensil: overlays, particles, sound, the cooked and burnt steps
    // and the progress indicator.
    void startFrying(ZimoSprite* utensil, const StationDesc& desc);
    // A tap on a frying utensil: throw burnt food away on a double tap, move ready food on.
    void tapFryingUtensil(ZimoSprite* utensil, const TapRule& rule);
    // A tap on a plate, glass or cup: throw away on a double tap, serve otherwise.
    void tapHolder(ZimoSprite* holder);

    // The first open holder of group `group` that takes the rule's component.
    ZimoSprite* firstTaker(int group, const TapRule& rule) const;
    // The first open, empty utensil of group `group`.
    ZimoSprite* firstEmptyUtensil(int group) const;
    // A component is placed when one of its overlays is shown as placed (action step 1).
    static bool isPlaced(const ZimoSprite* holder, int tag);
    // Shows the component's overlays that are not placed yet, marking them placed.
    static void placeComponent(ZimoSprite* holder, int tag, PlaceStyle how, float seconds);

    void StartMachineBatch(ZimoSprite* machine);
    void machineDone(ZimoSprite* machine);
    // Starts the pot's boil; `starter` (the tapped station) goes back home when it is done.
    void startPot(ZimoSprite* pot, ZimoSprite* starter);
    void potDone(ZimoSprite* pot, ZimoSprite* starter);
    // Fills every open holder of the group with the dish overlay (a pot's boil).
    void fillEveryOpenHolder(StationGroup& group, int tag, int family);

    // The first hint of the table that this level is due to show, nullptr for none.
    const HintDesc* dueHint() const;
    // Empties the pans and plates of a dish as its hint starts: whatever was started on them
    // before (a tap in the moment before the level's target screen) would leave the hint's first
    // station nothing to do, and the hint could never go on.
    void emptyDishStations(int recipe);
    // Step `step` (1 for the first) of the hint for `recipe`; nullptr past its last.
    const HintStepDesc* hintStepAt(int recipe, int step) const;

    // Works out every open station's drawn and touch areas, once the play area stands.
    void layOutTouchAreas();

    void fryingCooked(ZimoSprite* utensil, const FryDesc& style, CookTimes times);
    void fryingBurnt(ZimoSprite* utensil);
    void closeProgress(ProgressSlot& slot);

    // Sound handle kept per station identity (frying loops, machines, pots).
    int& soundHandle(int identity) { return soundHandles_[clampSlot(identity)]; }
    void stopStationSound(int identity);
    // The third goal of the level, 0 when it has none.
    static int specialTarget();
    static int clampSlot(int identity);
    const StationDesc* descOf(const ZimoSprite* station) const;
    StationGroup* groupAt(int firstIdentity) const;
    StationGroup* groupOf(const ZimoSprite* station) const;

    bool onTouchBegan(const stove::Touch& touch) override;
    void onTouchMoved(const stove::Touch& touch) override {}
    void onTouchEnded(const stove::Touch& touch) override;

    const TruckTable& table_;
    stove::Node* playLayer_ = nullptr;
    std::array<ProgressSlot, kMaxSlots> progress_{};
    std::array<ZimoSprite*, kMaxSlots> stations_{};
    // Groups live in a list whose elements never move, so stations can point at them.
    std::vector<std::unique_ptr<StationGroup>> groups_;
    // By (family touch order, build order).
    std::map<std::pair<int, int>, std::vector<ZimoSprite*>> touchLists_;
    std::array<int, kMaxSlots> soundHandles_{};
    // By identity, in the play layer, with the home position they were laid out at.
    std::array<stove::Rect, kMaxSlots> drawnAreas_{};
    std::array<stove::Rect, kMaxSlots> touchAreas_{};
    std::array<stove::Vec2, kMaxSlots> touchHomes_{};
    ZimoSprite* lastTapped_ = nullptr;
    // Counter pictures that follow a frying utensil's state (an oven's door and glow).
    struct Follower {
        const PictureDesc* desc = nullptr;
        ZimoSprite* picture = nullptr;
    };
    std::vector<Follower> followers_;

    // Double tap: 0 waiting for a first touch, 1 after a first touch less than 0.4 s ago.
    int tapCounter_ = 0;
    stove::Vec2 firstTouch_;
    stove::Vec2 secondTouch_;

    // Tutorial state: the hint overlay (null when none) and the step counter.
    HintPopup* hintPopup_ = nullptr;
    int hintStep_ = 0;

    PlayareaController* controller_ = nullptr;
};

// Creates a truck kitchen layer of class T from `args` (nullptr if it could not be built).
template <class T, class... Args>
T* createKitchen(const PlayareaControllerFactory& makeParts, Args&&... args) {
    T* kitchen = new T(std::forward<Args>(args)...);
    // One that is never added is freed at the end of the frame.
    if (!kitchen->init(makeParts)) return nullptr;
    return kitchen;
}

// A scene holding one new kitchen layer of class T.
template <class T, class... Args>
stove::Scene* createKitchenScene(const PlayareaControllerFactory& makeParts, Args&&... args) {
    stove::Scene* scene = stove::Scene::create();
    if (T* kitchen = createKitchen<T>(makeParts, std::forward<Args>(args)...))
        scene->addChild(kitchen);
    return scene;
}

// ---- Free functions of the kitchen, also used by the level and its popups ----------------------

// Pops the no-space sign over the station for a moment.
void NoSpace(ZimoSprite* station, stove::Vec2 offset);
// The current touch is the second of a double tap, and no hint is running.
bool CheckDoubleTap();
// A station of this identity may take a tap now (no hint, or the hint points at it).
bool CheckHintTap(int identity);
// Empties a station's overlays: stops them (stopActions), marks them unplaced, hides them (the
// always-shown ones come back), scale 1 and, with resetPositions, back to (0, 0). Particles stop,
// except the ones that never do; no-space signs are left alone.
void ResetNode(ZimoSprite* station, bool stopActions, bool resetPositions);
// The station's unlock effect, played once per identity over the game's life.
void ItemUnlockEffect(ZimoSprite* station, stove::Vec2 offset);
