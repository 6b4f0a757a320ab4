// HintPopup: the spotlight overlay. It darkens the screen except for a round hole around one
// point, fills a ring around the hole and can show a tapping hand there. The kitchen's tutorial
// moves it from station to station; the level controller uses it to show where a level's rule
// was broken. A new overlay shows nothing until ShowHint. It sits in the screen kit because both
// sides of the play area use it.
// Leans on the engine's clipping node, progress timer and actions, and the layer plumbing of
// screenkit/.
#pragma once

#include "screenkit/ScreenLayer.h"

namespace stove {
class ClippingNode;
class ProgressTimer;
class Sprite;
}  // namespace stove

class HintPopup : public ScreenLayer {
public:
    static HintPopup* create();
    HintPopup();

    // Spotlights `point` with a hole scaled (scaleX, scaleY). With animateRing the ring fills over
    // 0.5 s and then the hand appears (if showHand) and the overlay's swallowing is set to
    // swallowTouches; without it the ring stays hidden and the swallowing is left as it was.
    void ShowHint(float scaleX, float scaleY, stove::Vec2 point, bool showBackdrop, bool showHand,
                  bool animateRing, bool swallowTouches);
    // Hides everything; the overlay stays for the next hint.
    void HideHint();

    stove::Sprite* getBackdrop() const { return backdrop_; }
    stove::Sprite* getStencil() const { return stencil_; }
    stove::ProgressTimer* getRing() const { return ring_; }
    stove::Sprite* getHand() const { return hand_; }

private:
    stove::Sprite* stencil_ = nullptr;
    stove::ClippingNode* clip_ = nullptr;
    stove::Sprite* backdrop_ = nullptr;
    stove::ProgressTimer* ring_ = nullptr;
    stove::Sprite* hand_ = nullptr;
};
