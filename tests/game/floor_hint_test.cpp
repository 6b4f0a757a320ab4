// The spotlight overlay: what ShowHint shows with and without the ring, and HideHint.
#include <gtest/gtest.h>

#include "screenkit/HintPopup.h"
#include "backend/renderer.h"
#include "harness/harness.h"
#include "runtime/event_dispatcher.h"
#include "scene/progress_timer.h"
#include "scene/scene.h"
#include "scene/sprite.h"

namespace {

// Counts the clipping groups each frame hands the renderer.
class ClipCounter : public stove::Renderer {
public:
    // The pointer is borrowed: the counter writes through it on each render call, so the int must
    // outlive the counter's time as renderer.
    explicit ClipCounter(int* groups) : groups_(groups) {}
    void render(const stove::DrawList& list, const stove::Viewport&) override {
        *groups_ = 0;
        // The count restarts with each frame, so a test reads the groups of the latest frame and
        // not a running sum.
        for (const stove::DrawCommand& c : list.commands)
            *groups_ += c.type == stove::DrawCommandType::ClipBegin ? 1 : 0;
    }

private:
    int* groups_;
};

// Puts one overlay into a running scene, so that advancing the harness moves the ring's timing
// along.
class HintTest : public ::testing::Test {
protected:
    void SetUp() override {
        stove::Scene* scene = stove::Scene::create();
        hint = HintPopup::create();
        scene->addChild(hint);
        h.run(scene);
    }

    // The stencil is left out: it only shapes the hole, and the tests check its position and scale
    // separately.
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
    // This is 0.75 s after the first hint but 0.45 s after the second. The ring needs between 0.45
    // and 0.55 s to fill, so a fill still running from the first hint would have shown the hand by
    // now.
    h.advance(0.45f);
    EXPECT_FALSE(hint->getHand()->isVisible());
    EXPECT_TRUE(hint->getTouchListener()->isSwallowTouches());
    h.advance(0.1f);
    EXPECT_TRUE(hint->getHand()->isVisible());
    EXPECT_EQ(hint->getHand()->getPosition(), stove::Vec2(500, 250));
    EXPECT_EQ(hint->getRing()->getPosition(), stove::Vec2(500, 250));
    EXPECT_FALSE(hint->getTouchListener()->isSwallowTouches());

    hint->HideHint();
    EXPECT_FALSE(anythingShown());
}

TEST_F(HintTest, WithoutTheRingOnlyTheHoleAndBackdropShow) {
    hint->ShowHint(1.1f, 1.2f, {400, 300}, true, true, false, false);
    h.advance(1.0f);
    EXPECT_TRUE(hint->getBackdrop()->isVisible());
    EXPECT_FALSE(hint->getRing()->isVisible());
    EXPECT_FALSE(hint->getHand()->isVisible());
    EXPECT_FLOAT_EQ(hint->getStencil()->getScaleY(), 1.2f);
    // With the same flags but a ring, swallowing ends once the hand appears; without one it is
    // still on after a full second.
    EXPECT_TRUE(hint->getTouchListener()->isSwallowTouches());
}

TEST_F(HintTest, OnlyASpotlightWithItsBackdropIsDrawnAsAClippingGroup) {
    // Each group is drawn through two frame-sized offscreen layers; one that darkens nothing is
    // left out of the frame.
    int groups = -1;
    // The count starts at -1, so the first check for 0 also fails if no frame reached this
    // renderer.
    stove::director().setRenderer(std::make_unique<ClipCounter>(&groups));
    h.advance(0.1f);
    EXPECT_EQ(groups, 0) << "a new overlay";
    hint->ShowHint(0.8f, 0.8f, {300, 200}, true, true, true, false);
    h.advance(0.1f);
    EXPECT_EQ(groups, 1);
    hint->HideHint();
    h.advance(0.1f);
    EXPECT_EQ(groups, 0) << "hidden";
    hint->ShowHint(0.8f, 0.8f, {300, 200}, false, true, true, false);
    h.advance(0.1f);
    EXPECT_EQ(groups, 0) << "a ring without its backdrop";
    EXPECT_TRUE(hint->getRing()->isVisible());
    // The ring is off and the backdrop on, the reverse of the previous hint, which shows that the
    // group depends on the backdrop and not on the ring.
    hint->ShowHint(0.8f, 0.8f, {500, 250}, true, false, false, true);
    h.advance(0.1f);
    EXPECT_EQ(groups, 1) << "shown again";
    // The counter points at a local of this test, so it is taken out before that local goes away.
    stove::director().setRenderer(nullptr);
}
