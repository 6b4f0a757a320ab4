/*
 * Builds the spotlight's nodes once in the constructor, then only moves, shows and hides them.
 * ShowHint puts the hole and ring at one point; an animated ring ends in a callback that places
 * the hand there and sets touch swallowing. HideHint stops the ring's actions, so a callback still
 * pending never runs and the hand cannot appear after the hint is gone.
 */
#include "screenkit/HintPopup.h"

#include "action/actions.h"
#include "runtime/event_dispatcher.h"
#include "scene/clipping_node.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"

using namespace stove;

namespace {

constexpr Vec2 kStart{881, 224};
// Far outside the screen; HideHint parks the stencil, clip node and hand here besides making
// things invisible.
constexpr Vec2 kAway{10000, 10000};
constexpr float kRingFill = 0.5f;

}  // namespace

HintPopup* HintPopup::create() { return stove::create<HintPopup>(); }

HintPopup::HintPopup() {
    registerListeners({.swallow = true});

    stencil_ = Sprite::create("CommonHintRoundFill.png");
    if (stencil_) {
        stencil_->setOpacity(0);
        stencil_->setPosition(kStart);
    }
    clip_ = ClippingNode::create(stencil_);
    // Inverted, the backdrop is drawn except where the stencil's picture lies, which makes the
    // hole.
    clip_->setInverted(true);
    clip_->setAlphaThreshold(0.2f);
    addChild(clip_);
    backdrop_ = Sprite::create("TransparentIMG.png");
    if (backdrop_) {
        backdrop_->setPosition(568, 320);
        clip_->addChild(backdrop_);
    }

    ring_ = ProgressTimer::create(Sprite::create("CommonHintRound.png"));
    ring_->setType(ProgressTimer::Type::Radial);
    ring_->setColor(Color3B(0, 255, 0));
    ring_->setPosition(kStart);
    addChild(ring_);

    hand_ = Sprite::create("CommonHintHand1.png");
    if (hand_) {
        hand_->setAnchorPoint(Vec2(0.25f, 0.8f));
        hand_->setPosition(kStart);
        hand_->setVisible(false);
        addChild(hand_);
        hand_->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(0.3f), SetTexture::create("CommonHintHand2.png"),
                             DelayTime::create(0.3f), SetTexture::create("CommonHintHand1.png"))));
        if (Sprite* circle = Sprite::create("CommonHintHandCircle3.png")) {
            Size s = hand_->getContentSize();
            circle->setPosition(s.width / 2 - 25, s.height / 2 + 40);
            circle->setColor(Color3B(255, 255, 0));
            // As a child at z-order -1 the circle is drawn behind the hand, and moves and hides
            // with it.
            hand_->addChild(circle, -1);
            circle->runAction(RepeatForever::create(Sequence::create(
                DelayTime::create(0.2f), SetTexture::create("CommonHintHandCircle2.png"),
                DelayTime::create(0.2f), SetTexture::create("CommonHintHandCircle1.png"),
                DelayTime::create(0.2f), SetTexture::create("CommonHintHandCircle3.png"))));
        }
    }
    // Must come last: it uses clip_ and ring_ without null checks.
    HideHint();
}

void HintPopup::ShowHint(float scaleX, float scaleY, Vec2 point, bool showBackdrop, bool showHand,
                         bool animateRing, bool swallowTouches) {
    if (backdrop_) backdrop_->setVisible(showBackdrop);
    if (stencil_) {
        stencil_->setPosition(point);
        stencil_->setScale(scaleX, scaleY);
    }
    // HideHint moved the clip node away; with it back at the origin, the stencil's position inside
    // it matches the same point in the layer.
    clip_->setPosition(0, 0);
    // Without its backdrop the spotlight darkens nothing: it is not drawn at all, so it costs no
    // frame-sized offscreen drawing.
    clip_->setVisible(backdrop_ && showBackdrop);
    if (stencil_ && clip_->getStencil() != stencil_) clip_->setStencil(stencil_);
    ring_->setPosition(point);
    ring_->setScale(scaleX, scaleY);
    if (animateRing) {
        ring_->stopAllActions();
        ring_->setVisible(true);
        ring_->setPercentage(0);
        // The lambda copies point and the flags because it runs 0.5 s later, after ShowHint has
        // returned.
        ring_->runAction(Sequence::create(
            ProgressTo::create(kRingFill, 100), CallFunc::create([=, this] {
                if (hand_) {
                    hand_->setPosition(point);
                    hand_->setVisible(showHand);
                }
                if (touchListener_) touchListener_->setSwallowTouches(swallowTouches);
            })));
    } else {
        ring_->setVisible(false);
    }
    // Hides a hand left from an earlier hint; the callback above shows it once the ring is full.
    if (hand_) hand_->setVisible(false);
}

void HintPopup::HideHint() {
    ring_->stopAllActions();
    ring_->setVisible(false);
    if (backdrop_) backdrop_->setVisible(false);
    if (stencil_) stencil_->setPosition(kAway);
    clip_->setPosition(kAway);
    clip_->setVisible(false);
    if (hand_) {
        hand_->setVisible(false);
        hand_->setPosition(kAway);
    }
}
