/*
 * Checks which listeners hear touches and keys, and in what order. Most tests build square pads
 * that write to one trace: + for a began touch, ~ for a move, - for an end and x for a cancel.
 * Returning true from onTouchBegan claims the touch, which brings the later moves and the end;
 * swallowing decides whether listeners below hear it too.
 */
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "runtime/director.h"
#include "runtime/event_dispatcher.h"
#include "scene/node.h"

using namespace stove;

namespace {
// A 100 x 100 square whose listener records what it hears into a shared trace.
Node* pad(Node* parent, const std::string& name, Vec2 at, int z, bool swallow, bool claim,
          std::string& trace) {
    Node* n = Node::create();
    n->setContentSize({100, 100});
    n->setPosition(at);
    n->setName(name);
    parent->addChild(n, z);
    TouchListener* l = n->addTouchListener();
    l->setSwallowTouches(swallow);
    // The node pointer and claim are copied into the handler, but trace is a reference, so the
    // string must live as long as the listener can fire.
    l->onTouchBegan = [n, claim, &trace](const Touch& t) {
        Vec2 p = n->convertToNodeSpace(t.getLocation());
        // The handler does its own hit test in the pad's space, and a miss returns before anything
        // reaches the trace.
        if (!Rect(Vec2(), n->getContentSize()).containsPoint(p)) return false;
        trace += n->getName() + "+";
        return claim;
    };
    // Moves and ends have no hit test, so a touch claimed inside the pad is still recorded after
    // it leaves.
    l->onTouchMoved = [n, &trace](const Touch&) { trace += n->getName() + "~"; };
    l->onTouchEnded = [n, &trace](const Touch&) { trace += n->getName() + "-"; };
    l->onTouchCancelled = [n, &trace](const Touch&) { trace += n->getName() + "x"; };
    return n;
}
}  // namespace

TEST_F(EngineTest, TopmostListenerFirstAndSwallowingHidesTheTouch) {
    std::string trace;
    pad(scene, "low", {500, 300}, 0, true, true, trace);
    Node* high = pad(scene, "high", {500, 300}, 1, true, true, trace);
    h.tap({500, 300});
    EXPECT_EQ(trace, "high+high-");

    // A claiming listener that does not swallow lets the one below hear it too.
    trace.clear();
    high->removeFromParent();
    pad(scene, "passing", {500, 300}, 2, false, true, trace);
    h.tap({500, 300});
    // Both claimants hear the beginning, the top one first, before either hears the end.
    EXPECT_EQ(trace, "passing+low+passing-low-");

    // A global z-order lifts a node above later siblings, for touches as for drawing.
    trace.clear();
    // By local z this pad would come last, behind passing (2) and low (0). The global z of 10 puts
    // it first, and swallowing keeps the others silent.
    Node* lifted = pad(scene, "lifted", {500, 300}, -5, true, true, trace);
    lifted->setGlobalZOrder(10);
    h.tap({500, 300});
    EXPECT_EQ(trace, "lifted+lifted-");
}

TEST_F(EngineTest, PausedDisabledAndHiddenListeners) {
    std::string trace;
    Node* top = pad(scene, "top", {200, 200}, 1, true, true, trace);
    pad(scene, "under", {200, 200}, 0, true, true, trace);
    top->pause();
    h.tap({200, 200});
    EXPECT_EQ(trace, "under+under-");
    top->resume();
    trace.clear();
    top->setVisible(false);
    top->setOpacity(0);
    h.tap({200, 200});
    EXPECT_EQ(trace, "top+top-") << "visibility and opacity do not gate listeners";
    trace.clear();
    Node* ghost = Node::create();
    scene->addChild(ghost, 5);
    ghost->setContentSize({1000, 1000});
    TouchListener* l = ghost->addTouchListener();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](const Touch&) { return true; };
    // The ghost lies on top and would claim and swallow any touch, so top is reached just because
    // this listener is disabled.
    l->setEnabled(false);
    h.tap({200, 200});
    EXPECT_EQ(trace, "top+top-");
}

TEST_F(EngineTest, MovesAndEndsGoToClaimantsAndRemovalInsideAHandlerIsSafe) {
    std::string trace;
    Node* a = pad(scene, "a", {300, 300}, 0, true, true, trace);
    h.touchDown({300, 300});
    h.touchMove({900, 600});  // far outside: still the claimant's touch
    h.touchUp({900, 600});
    EXPECT_EQ(trace, "a+a~a-");

    // A listener whose handler removes its own node: the touch ends with no one to tell, and the
    // next touch goes to the node below.
    trace.clear();
    Node* once = Node::create();
    scene->addChild(once, 1);
    TouchListener* l = once->addTouchListener();
    l->setSwallowTouches(true);
    l->onTouchBegan = [once, &trace](const Touch&) {
        trace += "once+";
        // The handler still returns true after this, so the first tap stays swallowed: the node
        // below hears nothing of it, and the end is dropped.
        once->removeFromParent();
        return true;
    };
    l->onTouchEnded = [&trace](const Touch&) { trace += "once-"; };
    h.tap({300, 300});
    h.tap({300, 300});
    EXPECT_EQ(trace, "once+a+a-");
    (void)a;
}

TEST_F(EngineTest, WindowPixelsMapToLogicalPointsWithLetterbox) {
    // A 2272 x 1440 window shows 1136 x 640 at scale 2 with 80-pixel bars above and below.
    director().setFrameSize(2272, 1440);
    EXPECT_FLOAT_EQ(director().getViewport().scale, 2.0f);
    // Pixel y runs down and logical y up. The row at the lower edge of the 80-pixel top bar is
    // logical 640, and logical 0 lies at 80 + 640 x 2 = 1360.
    Vec2 p = director().pixelsToLogical({2272 / 2.0f, 80.0f});
    EXPECT_NEAR(p.x, 568, 1e-3f);
    EXPECT_NEAR(p.y, 640, 1e-3f);
    Vec2 px = director().logicalToPixels({0, 0});
    EXPECT_NEAR(px.x, 0, 1e-3f);
    EXPECT_NEAR(px.y, 1360, 1e-3f);

    std::string trace;
    pad(scene, "corner", {0, 0}, 0, true, true, trace);
    // Pixel (20, 1340) is logical (10, 10): 20 / 2 across and (1360 - 1340) / 2 up, which is
    // inside the pad.
    director().queueTouch(1, TouchPhase::Began, 20, 1340);
    director().queueTouch(1, TouchPhase::Ended, 20, 1340);
    h.step();
    EXPECT_EQ(trace, "corner+corner-");
}

TEST_F(EngineTest, KeyReleasesReachEnabledListenersOfTheRunningScene) {
    std::vector<KeyCode> got;
    Node* n = Node::create();
    scene->addChild(n);
    KeyListener* k = n->addKeyListener();
    k->onKeyReleased = [&](KeyCode c) { got.push_back(c); };
    k->setEnabled(false);
    h.pressBack();
    EXPECT_TRUE(got.empty());
    k->setEnabled(true);
    h.pressBack();
    // Just one entry: the press made while the listener was disabled is dropped, not kept for
    // later.
    EXPECT_EQ(got, std::vector<KeyCode>{KeyCode::Back});
}
