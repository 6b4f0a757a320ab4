// TruckKitchen: what the three truck kitchens share. The kitchen layer is the root of a play
// area: it holds the truck's background, the play layer with every station and the cooking
// progress indicators, and it adds the level controller and the booster bar on top. This class
// owns the shared mechanisms: locking by opacity, the touch search over the truck's touch lists
// and double taps, cooking, burning and the progress indicators, holders and their recipes,
// serving through the level controller, the dustbin, resetting stations, the no-space sign and
// the one-time unlock effect. A truck (Truck_1, ...) supplies its stations, touch lists, recipe
// families and what a tap on each of its stations does.
//
// Leans on the engine's scene graph, actions, timers and input; on content/ for item levels and
// cooking times, state/ for boosters and store flags, menus/ for the shared tap feedback and
// sounds, and kitchen/PlayareaController.h for the level on top.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "playarea/PlayareaController.h"
#include "screenkit/ZimoSprite.h"
#include "screenkit/ScreenLayer.h"
#include "scene/scene.h"

namespace stove {
class ProgressTimer;
class ParticleSystem;
}  // namespace stove

// Node tags the kitchens use to find children.
namespace KitchenTag {
inline constexpr int AlwaysShown = 101;   // overlay that is part of the station's picture
inline constexpr int Cooking = 501;       // fades in while the food cooks
inline constexpr int Burnt = 502;         // fades in during the burn window
inline constexpr int Raw = 503;           // shown when cooking starts, fades out while it cooks
inline constexpr int NoSpace = kNoSpaceSignTag;  // the no-space sign
inline constexpr int Steam = 505;         // steam particles
inline constexpr int BurnSmoke = 506;     // smoke particles of burnt food
inline constexpr int ExtraBubbles = 507;  // bubbles while frying
inline constexpr int Bubbles = 508;       // bubbles that are never stopped
inline constexpr int Hint = 509;          // the tutorial's hint overlay
inline constexpr int Controller = 855;    // the level controller
}  // namespace KitchenTag

// Opacity of a station whose slot the player has not earned yet; open stations have 255.
inline constexpr uint8_t kLockedOpacity = 254;

class TruckKitchen : public ScreenLayer, public PlayareaKitchen {
public:
    ~TruckKitchen() override;

    // Construction: listeners, level controller and booster bar (made by `makeParts`), play area,
    // placement.
    bool init(const PlayareaControllerFactory& makeParts);

    // Builds the play layer and every station (the truck's families in the truck's order).
    void createplayarea();
    // Builds the progress indicator slots of the truck's timed stations.
    void CreateProgressForItem();
    // What a tap on a station does.
    virtual void StartAction(ZimoSprite* station) = 0;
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
    virtual void NewItemUnlockEffect() = 0;
    // First-time hints: whether one is due. No truck runs hints yet, so the level is told at once
    // that there are none.
    void CheckHint() override;
    // Advances the running hint by one step (nothing while no hint overlay is shown).
    virtual void NextHintCall(int identity, ZimoSprite* station);
    void ResetDoubleTap();

    // The station with this identity; nullptr for one the truck did not build.
    ZimoSprite* getStation(int identity) const;
    stove::Node* getPlayLayer() const { return playLayer_; }
    PlayareaController* getController() const { return controller_; }
    // The progress indicator slot of an identity (back sprite, and the radial fill inside it).
    ZimoSprite* getProgressBack(int identity) const;
    stove::ProgressTimer* getProgressFill(int identity) const;
    // The touch lists in search order.
    std::vector<std::vector<ZimoSprite*>> getTouchLists() const;

    stove::Node* getKitchenLayer() override { return this; }

    void update(float dt) override;
    // Leaving the play area silences the stations' loops (frying, pouring, boiling).
    void onExit() override;

protected:
    static constexpr int kMaxSlots = 50;

    // Per-truck constants of the framework.
    struct TruckLayout {
        const char* background = nullptr;
        // Progress slots are built for identities 0 .. slotCount - 1.
        int slotCount = 0;
        // Where thrown-away stations land, in the play layer.
        stove::Vec2 dustbinPoint;
        // Progress indicator places of the timed stations; every other slot sits off screen.
        std::vector<std::pair<int, stove::Vec2>> progressPositions;
    };

    // A group of like stations (three pans, three plates ...) with consecutive identities.
    struct GroupLayout {
        int firstIdentity = 0;
        // The item whose level opens slots: slot i is open while i < level.
        int item = 0;
        const char* image = nullptr;
        std::array<stove::Vec2, 3> positions{};
        std::array<float, 3> scales{1.0f, 1.0f, 1.0f};
        // Local z-order in the play layer; -1 gives 9 - slot, so the front slot covers the rest.
        int z = -1;
        // Holders that are hidden while empty (glasses a machine fills).
        bool hiddenWhenEmpty = false;
        // Such holders may still be shown empty when the level starts (plates a pot fills).
        bool shownAtStart = false;
    };
    struct StationGroup {
        GroupLayout layout;
        std::array<ZimoSprite*, 3> slots{};
        // Runs after a slot of the group was reset (a machine starting its next batch).
        std::function<void()> afterReset;
    };

    // One overlay image range that carries a role tag (unlisted images keep 101).
    struct OverlayRole {
        int from;
        int to;
        int tag;
    };

    // A dish family: its component tags in order, and which set of placed components makes
    // which recipe (bit i stands for components[i]).
    struct RecipeFamily {
        std::vector<int> components;
        std::vector<std::pair<unsigned, int>> recipes;
    };

    // How a component appears on a holder.
    struct Placement {
        enum class Kind { AtOnce, Pop, Hop };
        Kind kind = Kind::AtOnce;
        // Pop: seconds to grow from nothing. Hop: extra delay for each further overlay.
        float seconds = 0.0f;
    };

    // Cooking times of a utensil for one cooking run.
    struct CookTimes {
        float cook = 0.0f;
        float burn = 0.0f;
        bool burnEnabled = false;
    };

    // How a frying utensil's overlays move while it cooks.
    struct FryStyle {
        int item = 0;
        // Jiggle radius of the raw and cooking overlays.
        float rawJiggle = 1.0f;
        float cookJiggle = 1.0f;
        // The raw overlay grows from nothing as it goes in.
        bool rawPopsIn = false;
        // The extra-bubbles particle runs while cooking.
        bool extraBubbles = false;
    };

    // A machine that fills a group of hidden holders in batches (juice, coffee).
    struct MachineCycle {
        ZimoSprite* machine = nullptr;
        int item = 0;
        stove::Vec2 home;
        // Overlay tags of the pouring stream (-1 for none) and of the filling.
        int streamTag = -1;
        int fillTag = 0;
        const char* sound = nullptr;
        StationGroup* holders = nullptr;
        // The holders' dish overlay tag and their recipe family.
        int holderTag = 0;
        int family = 0;
    };

    explicit TruckKitchen(TruckLayout layout);

    // ---- What a truck supplies ---------------------------------------------------------------
    // Counter base, dustbin pictures, decorations.
    virtual void createCounter() = 0;
    // Every dish family that is open, in the truck's order.
    virtual void createFamilies() = 0;
    virtual const RecipeFamily* recipeFamily(int family) const = 0;

    // ---- Building ----------------------------------------------------------------------------
    StationGroup& declareGroup(const GroupLayout& layout);
    // Builds slot `slot` of the group: placed, scaled, added, numbered and locked as its item's
    // level says. nullptr when the picture is missing.
    ZimoSprite* createGroupSlot(StationGroup& group, int slot);
    // A station of its own (ingredient source, machine) with index 0.
    ZimoSprite* createSingle(int identity, const char* image, stove::Vec2 position, int z,
                             bool locked);
    // Overlays pattern % n for n = first .. last, tagged by `roles`; returns them by image number
    // (entry n - first), nullptr where a picture is missing.
    std::vector<ZimoSprite*> addOverlays(ZimoSprite* station, const char* pattern, int first,
                                         int last, std::initializer_list<OverlayRole> roles);
    stove::ParticleSystem* addParticle(ZimoSprite* station, const char* plist, int tag,
                                       stove::Vec2 position, float scale, bool running = false);
    // A picture of the counter (no station), child of the play layer.
    ZimoSprite* addPicture(const char* image, stove::Vec2 position, int z);
    // The touch list searched at `order` (lower first), stations in search order.
    void setTouchList(int order, std::vector<ZimoSprite*> stations);

    // ---- Rules shared by the trucks ----------------------------------------------------------
    static bool isOpen(const ZimoSprite* station);
    static bool isRecipeOpen(int receipe);
    static bool isItemOpen(int item);
    CookTimes fryingTimes(int item) const;
    static float machineTime(int item);

    // Starts frying on an empty utensil: overlays, particles, sound, the cooked and burnt steps
    // and the progress indicator.
    void startFrying(ZimoSprite* utensil, const FryStyle& style);
    // A tap on a frying utensil. `moveFood` finds the holder that takes the ready food, places
    // it there and returns the holder (nullptr when none takes it).
    void tapFryingUtensil(ZimoSprite* utensil,
                          const std::function<ZimoSprite*(ZimoSprite* utensil)>& moveFood);
    // A tap on a plate, glass or cup: throw away on a double tap, serve otherwise.
    void tapHolder(ZimoSprite* holder);

    // The first open slot of the group that `accepts` (slot order 0, 1, 2).
    static ZimoSprite* firstOpen(const StationGroup& group,
                                 const std::function<bool(ZimoSprite*)>& accepts);
    // A component is placed when one of its overlays is shown as placed (action step 1).
    static bool isPlaced(const ZimoSprite* holder, int tag);
    // Shows the component's overlays that are not placed yet, marking them placed.
    static void placeComponent(ZimoSprite* holder, int tag, Placement how);

    void StartMachineBatch(MachineCycle& cycle);
    // Fills every open holder of the group with the dish overlay (a pot's boil).
    void fillEveryOpenHolder(StationGroup& group, int tag, int family);

    // Sound handle kept per station identity (frying loops, machines, pots).
    int& soundHandle(int identity) { return soundHandles_[clampSlot(identity)]; }
    void stopStationSound(int identity);

    // The third goal of the level, 0 when it has none.
    static int specialTarget();

private:
    struct ProgressSlot {
        ZimoSprite* back = nullptr;
        stove::ProgressTimer* fill = nullptr;
        ZimoSprite* cap = nullptr;
    };
    static int clampSlot(int identity);
    StationGroup* groupOf(const ZimoSprite* station);
    void machineDone(MachineCycle& cycle);
    void fryingCooked(ZimoSprite* utensil, const FryStyle& style, CookTimes times);
    void fryingBurnt(ZimoSprite* utensil);
    void closeProgress(ProgressSlot& slot);
    bool onTouchBegan(const stove::Touch& touch) override;
    void onTouchMoved(const stove::Touch& touch) override {}
    void onTouchEnded(const stove::Touch& touch) override;

    TruckLayout layout_;
    stove::Node* playLayer_ = nullptr;
    std::array<ProgressSlot, kMaxSlots> progress_{};
    std::array<ZimoSprite*, kMaxSlots> stations_{};
    // Groups live in a list whose elements never move, so stations can point at them.
    std::vector<std::unique_ptr<StationGroup>> groups_;
    std::map<int, std::vector<ZimoSprite*>> touchLists_;
    std::array<int, kMaxSlots> soundHandles_{};

    // Double tap: 0 waiting for a first touch, 1 after a first touch less than 0.4 s ago.
    int tapCounter_ = 0;
    stove::Vec2 firstTouch_;
    stove::Vec2 secondTouch_;

    // Tutorial state: the hint overlay (null when none) and the step counter.
    stove::Node* hintPopup_ = nullptr;
    int hintStep_ = 0;

    PlayareaController* controller_ = nullptr;
};

// Creates a truck kitchen layer of class T (nullptr if it could not be built).
template <class T>
T* createKitchen(const PlayareaControllerFactory& makeParts) {
    T* kitchen = new T();
    if (!kitchen->init(makeParts)) return nullptr;
    return kitchen;
}

// A scene holding one new kitchen layer of class T.
template <class T>
stove::Scene* createKitchenScene(const PlayareaControllerFactory& makeParts) {
    stove::Scene* scene = stove::Scene::create();
    if (T* kitchen = createKitchen<T>(makeParts)) scene->addChild(kitchen);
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
