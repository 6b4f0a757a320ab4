// The seam between a truck's kitchen and the level controller that runs the level on top of it.
// The kitchen hands finished dishes to the controller, reports broken "do not" rules and says when
// its first-time hints are over; the controller asks the kitchen to run its hints. Neither side
// needs more of the other than this.
//
// Which controller a kitchen gets is handed to it when it is built: the factory below. A level
// gets the real level controller and booster bar; the kitchen's own tests pass a stand-in
// (kitchen/StandInPlayareaController.h) that they steer and inspect.
#pragma once

#include <functional>

#include "core/math.h"

namespace stove {
class Node;
}

class ZimoSprite;

// Tag of the no-space sign a station shows when it refuses a tap.
inline constexpr int kNoSpaceSignTag = 504;
// Hides every no-space sign in the subtree of node, node included: the level does it on the
// kitchen layer when it pauses or ends.
void HideAllNoSpace(stove::Node* node);

// What the kitchen calls on its level controller.
class PlayareaController {
public:
    virtual ~PlayareaController() = default;

    // Offers a finished dish (the holder carries its recipe id in getReceipe()). True when a
    // customer took it; the kitchen then resets the holder at once, so the controller must copy
    // whatever it needs (position, recipe) before returning.
    virtual bool ServeCustomer(ZimoSprite* dish, stove::Node* kitchenLayer) = 0;
    // A "do not" rule of the level was broken at this point (dustbin used, food burnt), given in
    // the space of the station's parent.
    virtual void SpecialTargetFail(stove::Vec2 where) = 0;
    // The kitchen's first-time hints are over, or there were none: the level proper may start.
    virtual void PlayareaHintOverCallBack() = 0;
};

// What the level controller may ask of the kitchen it sits in. Every truck's kitchen layer is one;
// the controller finds it as its parent node.
class PlayareaKitchen {
public:
    virtual ~PlayareaKitchen() = default;

    // Decides whether a first-time hint is due and starts it, or tells the controller at once
    // (PlayareaHintOverCallBack) that there is none.
    virtual void CheckHint() = 0;
    // The kitchen layer: the root of the play area, where the level's popups, flying pictures and
    // spotlights go, and the tree that a pause freezes.
    virtual stove::Node* getKitchenLayer() = 0;
};

// The nodes a kitchen layer adds for the level: the controller (added with local z-order 9 and
// tag 855) and the in-level booster bar (local z-order 100; may be null).
struct PlayareaParts {
    stove::Node* controllerNode = nullptr;
    PlayareaController* controller = nullptr;
    stove::Node* boosterBar = nullptr;
};

// Makes the controller and booster bar for a new kitchen layer, handed the kitchen they serve.
// The nodes are new and not yet added; the kitchen adds them. A level passes the real controller
// (level/PlayareaEntry.h); the kitchen's tests pass a stand-in.
using PlayareaControllerFactory = std::function<PlayareaParts(PlayareaKitchen& kitchen)>;
