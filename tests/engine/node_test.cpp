#include <cmath>

#include "action/actions.h"
#include "engine_fixture.h"
#include "harness/broken_rule.h"
#include "runtime/director.h"
#include "scene/node.h"
#include "scene/sprite.h"

using stove::Node;
using stove::Rect;
using stove::Vec2;

namespace {
// Counts live instances, so tests can see when the engine frees a node.
struct Tracked : Node {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};

void expectRect(const Rect& r, float x, float y, float w, float hgt) {
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, hgt, 1e-3f);
}
}  // namespace

TEST_F(EngineTest, NodesAreFreedAtTheEndOfTheFrameNeverEarlier) {
    Tracked::alive = 0;
    auto* orphan = stove::create<Tracked>();
    auto* kept = stove::create<Tracked>();
    scene->addChild(kept);
    EXPECT_EQ(Tracked::alive, 2);
    h.step();
    EXPECT_EQ(Tracked::alive, 1) << "a node never added is freed at the end of the frame";
    (void)orphan;

    // Removed from inside its own action and its own timer: both callbacks go on safely (ASan
    // watches), the rest of its sequence and its other timers stop at once.
    bool afterRemove = false;
    int timerCalls = 0;
    kept->runAction(
        stove::Sequence::create(stove::CallFunc::create([kept] { kept->removeFromParent(); }),
                                stove::CallFunc::create([&] { afterRemove = true; })));
    kept->schedule([&](float) { ++timerCalls; }, 0.0f, "t");
    h.step();
    EXPECT_FALSE(afterRemove);
    EXPECT_EQ(Tracked::alive, 0);

    auto* selfRemoving = stove::create<Tracked>();
    scene->addChild(selfRemoving);
    selfRemoving->schedule(
        [selfRemoving, &timerCalls](float) {
            ++timerCalls;
            selfRemoving->removeFromParent();
            selfRemoving->setPosition(1, 1);  // still valid memory inside the callback
        },
        0.0f, "self");
    h.step(3);
    // Kept's timer ran once in the frame it was removed (timers come before actions); the
    // self-removing one ran once.
    EXPECT_EQ(timerCalls, 2);
    EXPECT_EQ(Tracked::alive, 0);

    // Removed and added elsewhere in the same frame survives; retained survives detached.
    auto* moved = stove::create<Tracked>();
    scene->addChild(moved);
    h.step();
    Node* other = Node::create();
    scene->addChild(other);
    moved->removeFromParent(false);
    other->addChild(moved);
    auto* held = stove::create<Tracked>();
    held->retain();
    h.step();
    EXPECT_EQ(Tracked::alive, 2);
    held->release();
    h.step();
    EXPECT_EQ(Tracked::alive, 1);
}

TEST_F(EngineTest, BoundingBoxesFollowScaleRotationAndAnchor) {
    struct Case {
        Vec2 anchor;
        float sx, sy, rotation;
        bool ignoreAnchor;
        Rect expected;
    };
    // A 100 x 50 node at (200, 100).
    const Case cases[] = {
        {{0.5f, 0.5f}, 1, 1, 0, false, Rect(150, 75, 100, 50)},
        {{0.0f, 0.0f}, 1, 1, 0, false, Rect(200, 100, 100, 50)},
        {{1.0f, 1.0f}, 2, 2, 0, false, Rect(0, 0, 200, 100)},
        {{0.5f, 0.5f}, 2, 0.5f, 0, false, Rect(100, 87.5f, 200, 25)},
        {{0.5f, 0.5f}, 1, 1, 90, false, Rect(175, 50, 50, 100)},
        {{0.0f, 0.0f}, 1, 1, 90, false, Rect(200, 0, 50, 100)},
        {{0.5f, 0.5f}, -1, 1, 0, false, Rect(150, 75, 100, 50)},
        {{0.5f, 0.5f}, 1, 1, 0, true, Rect(200, 100, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y << " scale "
                                        << c.sx << "," << c.sy << " rot " << c.rotation);
        Node* n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition(200, 100);
        // Worked out again after each change, so that every change must undo what was kept.
        n->getBoundingBox();
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        n->getBoundingBox();
        n->setAnchorPoint(c.anchor);
        n->getBoundingBox();
        n->setScale(c.sx, c.sy);
        n->getBoundingBox();
        n->setRotation(c.rotation);
        Rect r = n->getBoundingBox();
        expectRect(r, c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
                   c.expected.size.height);
        // A move afterwards only shifts the box.
        n->setPosition(260, 40);
        r = n->getBoundingBox();
        expectRect(r, c.expected.origin.x + 60, c.expected.origin.y - 60, c.expected.size.width,
                   c.expected.size.height);
    }
}

TEST_F(EngineTest, SpaceConversionsRoundTripThroughParents) {
    Node* parent = Node::create();
    parent->setContentSize({200, 200});
    parent->setPosition(300, 200);
    parent->setScale(2.0f);
    parent->setRotation(90);  // clockwise: local +x points down the screen
    scene->addChild(parent);
    Node* child = Node::create();
    child->setContentSize({10, 10});
    child->setPosition(150, 100);
    parent->addChild(child);

    // Parent anchor (100, 100) sits at (300, 200); local (150, 100) is 50 right of it, which after
    // a clockwise quarter turn and scale 2 is 100 below.
    Vec2 w = parent->convertToWorldSpace({150, 100});
    EXPECT_NEAR(w.x, 300, 1e-3f);
    EXPECT_NEAR(w.y, 100, 1e-3f);
    Vec2 back = parent->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 150, 1e-3f);
    EXPECT_NEAR(back.y, 100, 1e-3f);
    Vec2 ar = child->convertToWorldSpaceAR({0, 0});
    EXPECT_NEAR(ar.x, 300, 1e-3f);
    EXPECT_NEAR(ar.y, 100, 1e-3f);
    Vec2 arBack = child->convertToNodeSpaceAR(ar);
    EXPECT_NEAR(arBack.x, 0, 1e-3f);
    EXPECT_NEAR(arBack.y, 0, 1e-3f);
}

TEST_F(EngineTest, ChildrenSortByZThenArrivalAndLookupsWork) {
    Node* p = Node::create();
    scene->addChild(p);
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    p->addChild(a, 1, 10);
    p->addChild(b, -1, "back");
    p->addChild(c, 1);
    p->addChild(d, 0);
    std::vector<Node*> expected{b, d, a, c};
    EXPECT_EQ(p->getChildren(), expected);
    // Moving to another z puts the node after those already there.
    a->setLocalZOrder(0);
    expected = {b, d, a, c};
    EXPECT_EQ(p->getChildren(), expected);
    p->reorderChild(d, 2);
    expected = {b, a, c, d};
    EXPECT_EQ(p->getChildren(), expected);
    EXPECT_EQ(p->getChildByTag(10), a);
    EXPECT_EQ(p->getChildByName("back"), b);
    EXPECT_EQ(p->getChildByTag(99), nullptr);

    // A node with a parent is not added twice; nor is a node added under itself.
    expectBrokenRule("already has a parent", [&] { scene->addChild(a); },
                     [&] { EXPECT_EQ(a->getParent(), p); });
    expectBrokenRule("already has a parent", [&] { a->addChild(p); }, [&] {
        EXPECT_EQ(p->getParent(), scene);
        EXPECT_TRUE(h.logged("already has a parent"));
    });
}

TEST_F(EngineTest, OpacityIsOwnUnlessCascadedAndPauseIsNotInherited) {
    Node* p = Node::create();
    Node* c = Node::create();
    scene->addChild(p);
    p->addChild(c);
    p->setOpacity(100);
    c->setOpacity(254);
    EXPECT_EQ(c->getOpacity(), 254);
    EXPECT_EQ(c->getDisplayedOpacity(), 254);
    p->setCascadeOpacityEnabled(true);
    EXPECT_EQ(c->getDisplayedOpacity(), 254 * 100 / 255);
    EXPECT_EQ(c->getOpacity(), 254);

    // Pausing the parent freezes only the parent; a child added later under it runs.
    p->pause();
    Node* late = Node::create();
    p->addChild(late);
    late->runAction(stove::MoveBy::create(1.0f, {100, 0}));
    p->runAction(stove::MoveBy::create(1.0f, {100, 0}));
    h.advance(1.0f);
    EXPECT_NEAR(late->getPositionX(), 100, 1e-3f);
    EXPECT_NEAR(p->getPositionX(), 0, 1e-3f);
    EXPECT_EQ(p->getNumberOfRunningActions(), 1);
    p->resume();
    h.advance(1.0f);
    EXPECT_NEAR(p->getPositionX(), 100, 1e-3f);
}

TEST_F(EngineTest, SpritesAreSizedByTheirPictureAndMissingOnesAreNull) {
    stove::Sprite* s = stove::Sprite::create("box100x50.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), stove::Size(100, 50));
    EXPECT_TRUE(s->setTexture("box40.png"));
    EXPECT_EQ(s->getContentSize(), stove::Size(40, 40));
    EXPECT_EQ(s->getTextureName(), "box40.png");
    EXPECT_FALSE(s->setTexture("nope.png"));
    EXPECT_EQ(s->getTextureName(), "box40.png");

    h.clearLog();
    EXPECT_EQ(stove::Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(stove::Sprite::create("missing.png"), nullptr);
    int lines = 0;
    for (const auto& l : h.logLines()) lines += l.find("missing.png") != std::string::npos;
    EXPECT_EQ(lines, 1) << "a missing picture is logged once";
}
