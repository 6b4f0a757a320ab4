// The spotlight overlay: what ShowHint shows with and without the ring, and HideHint.
#include <gtest/gtest.h>

#include "screenkit/HintPopup.h"
#include "harness/harness.h"
#include "runtime/event_dispatcher.h"
#include "scene/progress_timer.h"
#include "scene/scene.h"
#include "scene/sprite.h"

namespace {

// Each test gets a new fixture object from gtest, so every case starts with its own harness and a
// scene holding one overlay that has not been shown yet.
class HintTest : public ::testing::Test {
protected:
    void SetUp() override {
        stove::Scene* scene = stove::Scene::create();
        hint = HintPopup::create();
        scene->addChild(hint);
        h.run(scene);
    }

    // True if even one of the three parts is visible, so a false result proves that ring, hand and
    // backdrop are all hidden. The stencil is not looked at.
    bool anythingShown() const {
        return hint->getRing()->isVisible() || hint->getHand()->isVisible() ||
               hint->getBackdrop()->isVisible();
    }

    harness::Harness h;
    HintPopup* hint = nullptr;
};

}  // namespace

TEST_F(HintTest, NewOverlayShowsNothing) { EXPECT_FALSE(anythingShown()); }

TEST_F(HintTest, RingFillsThenTheHandPointsAndSwallowingIsSet) {
    hint->ShowHint(0.8f, 0.8f, {300, 200}, true, true, true, false);
    EXPECT_TRUE(hint->getBackdrop()->isVisible());
    EXPECT_EQ(hint->getStencil()->getPosition(), stove::Vec2(300, 200));
    EXPECT_FALSE(hint->getHand()->isVisible());
    h.advance(0.3f);
    // A second hint while the ring fills starts the ring again at the new point.
    hint->ShowHint(0.8f, 0.8f, {500, 250}, true, true, true, false);
    EXPECT_FLOAT_EQ(hint->getRing()->getPercentage(), 0);
    // 0.45 s after the second call is 0.75 s after the first. A fill left over from the first hint
    // would have ended by now and brought up the hand.
    h.advance(0.45f);
    EXPECT_FALSE(hint->getHand()->isVisible());
    EXPECT_TRUE(hint->getTouchListener()->isSwallowTouches());
    // Now 0.55 s into the second fill, so the fill must end between 0.45 s and 0.55 s after its
    // call.
    h.advance(0.1f);
    EXPECT_TRUE(hint->getHand()->isVisible());
    EXPECT_EQ(hint->getHand()->getPosition(), stove::Vec2(500, 250));
    EXPECT_EQ(hint->getRing()->getPosition(), stove::Vec2(500, 250));
    EXPECT_FALSE(hint->getTouchListener()->isSwallowTouches());

    // The hand was just seen visible, so this call has something to hide.
    hint->HideHint();
    EXPECT_FALSE(anythingShown());
}

TEST_F(HintTest, WithoutTheRingOnlyTheHoleAndBackdropShow) {
    // The two scales differ so that the stencil check below can tell the second from the first.
    hint->ShowHint(1.1f, 1.2f, {400, 300}, true, true, false, false);
    h.advance(1.0f);
    EXPECT_TRUE(hint->getBackdrop()->isVisible());
    EXPECT_FALSE(hint->getRing()->isVisible());
    EXPECT_FALSE(hint->getHand()->isVisible());
    EXPECT_FLOAT_EQ(hint->getStencil()->getScaleY(), 1.2f);
    EXPECT_TRUE(hint->getTouchListener()->isSwallowTouches());
}
