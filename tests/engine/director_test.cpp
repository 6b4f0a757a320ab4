#include <cmath>
#include <string>
#include <vector>

#include "backend/renderer.h"
#include "engine_fixture.h"
#include "runtime/director.h"
#include "runtime/event_dispatcher.h"
#include "scene/progress_timer.h"
#include "scene/scene.h"
#include "scene/sprite.h"

using namespace stove;

namespace {
// A scene that records its lifecycle into a shared trace.
struct Traced : Scene {
    Traced(std::string n, std::string& t) : name(std::move(n)), trace(t) {}
    ~Traced() override { trace += name + ".deleted "; }
    void onEnter() override { trace += name + ".enter "; }
    void onExit() override { trace += name + ".exit "; }
    void onEnterTransitionDidFinish() override { trace += name + ".shown "; }
    std::string name;
    // A reference, not a copy: the destructor still appends to it, so the string has to outlive
    // the scene.
    std::string& trace;
};
}  // namespace

// The incoming scene enters inside replaceScene itself. The outgoing one exits when the fade ends,
// and is deleted after the new scene has been told that it is shown.
TEST_F(EngineTest, FadeEntersIncomingAtOnceTearsOutgoingDownAtTheEndAndBlocksTouches) {
    std::string trace;
    auto* first = stove::create<Traced>("A", trace);
    director().runWithScene(first);
    h.step();
    EXPECT_EQ(trace, "A.enter A.shown ");
    int touches = 0;
    TouchListener* l = first->addTouchListener();
    l->onTouchBegan = [&](const Touch&) { return ++touches, true; };

    trace.clear();
    auto* second = stove::create<Traced>("B", trace);
    int ticksOfB = 0;
    // An interval of 0 fires once a frame, so the counter shows whether B is being ticked.
    second->schedule([&](float) { ++ticksOfB; }, 0.0f, "tick");
    TouchListener* l2 = second->addTouchListener();
    l2->onTouchBegan = [&](const Touch&) { return ++touches, true; };
    director().replaceScene(second, 1.0f);
    EXPECT_EQ(trace, "B.enter ");
    EXPECT_TRUE(director().isInTransition());
    EXPECT_EQ(director().getRunningScene(), second);
    // Both scenes hold a listener that counts any touch, so the zero below rules out delivery to
    // either of them.
    h.tap({10, 10});
    h.advance(0.5f);
    EXPECT_GT(ticksOfB, 0) << "the incoming scene ticks during the fade";
    EXPECT_EQ(touches, 0) << "no touch during a fade";
    h.advance(0.5f);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(trace, "B.enter A.exit B.shown A.deleted ");
    h.tap({10, 10});
    EXPECT_EQ(touches, 1);

    // A replace during a fade finishes that fade first.
    trace.clear();
    // The second call cuts C's fade short: B exits and C is shown before D enters. B is deleted
    // after D.enter because freeing waits for the end of a frame. The 0.6 s then carries D past
    // its own 0.5 s fade.
    director().replaceScene(stove::create<Traced>("C", trace), 0.5f);
    director().replaceScene(stove::create<Traced>("D", trace), 0.5f);
    h.advance(0.6f);
    EXPECT_EQ(trace, "C.enter B.exit C.shown D.enter B.deleted C.exit D.shown C.deleted ");
    // Let D go while the trace still exists.
    director().runWithScene(Scene::create());
    // Nodes are freed at the end of a frame, so this step is what runs D's destructor before trace
    // goes out of scope.
    h.step();
}

TEST_F(EngineTest, DrawListIsInDrawingOrderWithClipMarkersAndOverlay) {
    auto* back = Sprite::create("box40.png");
    auto* front = Sprite::create("box60.png");
    auto* lifted = Sprite::create("box100x50.png");
    // Added out of drawing order on purpose. Local z puts back (-1) before front (2); lifted, at
    // local z 0, would fall between them if its global z of 1 did not move it after both.
    scene->addChild(front, 2);
    scene->addChild(back, -1);
    scene->addChild(lifted, 0);
    lifted->setGlobalZOrder(1);
    h.step();
    const DrawList& dl = director().getDrawList();
    std::vector<std::string> order;
    for (const DrawCommand& c : dl.commands)
        if (c.type == DrawCommandType::Triangles && c.texture)
            order.push_back(c.texture->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"box40.png", "box60.png", "box100x50.png"}));

    // Consecutive quads with one texture batch into one command.
    for (int i = 0; i < 3; ++i) scene->addChild(Sprite::create("box40.png"), 3);
    h.step();
    size_t batches = 0;
    for (const DrawCommand& c : director().getDrawList().commands)
        if (c.texture && c.texture->getName() == "box40.png") {
            ++batches;
            // The box60 sprite at z 2 is drawn between the old box40 one at z -1 and the three new
            // ones at z 3, so the texture needs two commands: one quad, then three.
            EXPECT_EQ(c.quadCount, batches == 1 ? 1u : 3u);
        }
    EXPECT_EQ(batches, 2u);
    // Written out as triangles, each quad is two of them over its own four corners.
    const TriangleList flat = director().getDrawList().toTriangles();
    EXPECT_EQ(flat.vertices.size(), 4u * director().getDrawList().quadCount());
    for (const DrawCommand& c : flat.commands) {
        if (c.texture && c.texture->getName() == "box40.png") {
            // Two triangles of three indices make 6 for the single quad and 18 for the batch of
            // three.
            EXPECT_TRUE(c.indexCount == 6u || c.indexCount == 18u) << c.indexCount;
        }
    }

    // A fade adds a full-screen quad of the fade colour on top.
    director().replaceScene(Scene::create(), 1.0f);
    h.advance(0.25f);
    const DrawCommand& last = director().getDrawList().commands.back();
    EXPECT_EQ(last.texture, nullptr);
    // firstIndex is a position in indices, not in vertices, so the corner is looked up in two
    // steps.
    const Vertex& v =
        director().getDrawList().vertices[director().getDrawList().indices[last.firstIndex]];
    // At 0.25 s of a 1 s fade the overlay is about half opaque, as when full cover comes at the
    // midpoint: 0.25 / 0.5 x 255 = 127.5.
    EXPECT_NEAR(v.color.a, 128, 2);
}

TEST_F(EngineTest, PausedClockFreezesTimeButDrawsAndDeliversInput) {
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.0f, "t");
    director().pause();
    TouchListener* l = n->addTouchListener();
    int touches = 0;
    l->onTouchBegan = [&](const Touch&) { return ++touches, true; };
    // The cast relies on the harness running with a NullRenderer, whose frame count shows that
    // drawing goes on.
    auto frames = static_cast<const NullRenderer&>(director().getRenderer()).frames();
    h.tap({1, 1});
    h.advance(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(touches, 1);
    EXPECT_GT(static_cast<const NullRenderer&>(director().getRenderer()).frames(), frames);
    director().resume();
    h.step();
    // One frame gives one call: the second spent paused is not made up for.
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineTest, TreeWalkDrawsWhatTheSortedDrawDoes) {
    // Nested, moved, scaled, cascading and hidden nodes: the frame drawn straight from the tree
    // must match the one drawn through the global-z sort (forced by a lifted empty node).
    auto* parent = Sprite::create("box100x50.png");
    parent->setPosition(300, 200);
    parent->setScale(2.0f);
    // With cascading on, a child's opacity is multiplied by this one: 255 x 128 / 255 = 128, the
    // alpha expected on the first vertex below.
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    scene->addChild(parent);
    auto* under = Sprite::create("box40.png");
    under->setPosition(10, 5);
    parent->addChild(under, -1);
    auto* over = Sprite::create("box60.png");
    over->setRotation(30);
    parent->addChild(over, 1);
    auto* hidden = Sprite::create("box40.png");
    hidden->setVisible(false);
    hidden->addChild(Sprite::create("box60.png"));
    parent->addChild(hidden, 2);
    h.step();
    // Copied out, because the next step draws a new list and both are compared at the end.
    const std::vector<Vertex> tree = director().getDrawList().toTriangles().vertices;
    // Three sprites of four corners each: under, parent and over. The child of the hidden node is
    // itself visible, but must drop out with its parent.
    ASSERT_EQ(tree.size(), 12u);
    // The negative-z child comes first, half transparent through the cascade, at its place in
    // the parent's scaled space.
    EXPECT_EQ(tree[0].color.a, 128);
    // Chaining the two transforms takes the child's own (0, 0) corner through the parent's space
    // into the scene's.
    Vec2 underCorner = parent->getNodeToParentTransform().apply(
        under->getNodeToParentTransform().apply(Vec2(0, 0)));
    EXPECT_NEAR(tree[0].position.x, underCorner.x, 1e-3f);
    EXPECT_NEAR(tree[0].position.y, underCorner.y, 1e-3f);

    Node* lifted = Node::create();
    lifted->setGlobalZOrder(5);
    scene->addChild(lifted);
    h.step();
    const std::vector<Vertex> sorted = director().getDrawList().toTriangles().vertices;
    // An assertion that stops the test, since the loop below uses one index for both lists.
    ASSERT_EQ(sorted.size(), tree.size());
    for (size_t i = 0; i < tree.size(); ++i) {
        EXPECT_NEAR(sorted[i].position.x, tree[i].position.x, 1e-4f) << i;
        EXPECT_NEAR(sorted[i].position.y, tree[i].position.y, 1e-4f) << i;
        EXPECT_EQ(sorted[i].color, tree[i].color) << i;
    }
}

TEST_F(EngineTest, SpriteRowsDrawWhatTheSortedDrawDoesFrameAfterFrame) {
    // A busy layer: sprites of two pictures in turn, a picture-less sprite, a hidden one, a bar
    // (not a quad record) in the middle of the row, a sprite with a child; a scaled layer, a
    // tinted cascading layer, and a node placed by its corner.
    Node* layer = Node::create();
    layer->setPosition(40, 30);
    scene->addChild(layer);
    std::vector<Sprite*> movers;
    for (int i = 0; i < 8; ++i) {
        auto* s = Sprite::create(i % 3 == 2 ? "box60.png" : "box40.png");
        s->setPosition(20.0f * i, 10.0f * (i % 4));
        layer->addChild(s, i);
        movers.push_back(s);
    }
    layer->addChild(Sprite::createEmpty(), 3);
    auto* hidden = Sprite::create("box40.png");
    hidden->setVisible(false);
    layer->addChild(hidden, 4);
    auto* bar = ProgressTimer::create(Sprite::create("bar200x20.png"));
    bar->setPercentage(60);
    layer->addChild(bar, 5);
    auto* holder = Sprite::create("box60.png");
    holder->addChild(Sprite::create("box40.png"));
    layer->addChild(holder, 6);

    Node* scaled = Node::create();
    scaled->setScale(1.5f, 0.75f);
    scaled->setPosition(500, 100);
    scene->addChild(scaled);
    auto* inScaled = Sprite::create("box100x50.png");
    inScaled->setPosition(7, 9);
    scaled->addChild(inScaled);
    movers.push_back(inScaled);

    auto* tinted = Sprite::create("box100x50.png");
    tinted->setColor({200, 100, 50});
    tinted->setOpacity(160);
    tinted->setCascadeColorEnabled(true);
    tinted->setCascadeOpacityEnabled(true);
    tinted->setPosition(300, 400);
    scene->addChild(tinted);
    auto* inTinted = Sprite::create("box40.png");
    inTinted->setOpacity(128);
    tinted->addChild(inTinted);
    auto* cornered = Sprite::create("box60.png");
    cornered->setIgnoreAnchorPointForPosition(true);
    tinted->addChild(cornered);
    movers.push_back(cornered);

    Node* lifter = Node::create();
    scene->addChild(lifter);
    std::vector<DrawCommand> commands;
    auto frameDrawn = [&](bool sorted) {
        // A lifted node sends the frame through the global-z sort (each sprite on its own).
        lifter->setGlobalZOrder(sorted ? 5.0f : 0.0f);
        h.step();
        commands = director().getDrawList().commands;
        return director().getDrawList().toTriangles();
    };
    // Where an unturned sprite's picture starts, worked out from what it and its parents were
    // given (not from the cached transforms both ways of drawing read).
    auto expectedOrigin = [](const Node* n) {
        Vec2 p(0, 0);
        for (; n; n = n->getParent()) {
            const Vec2 anchor(n->getAnchorPoint().x * n->getContentSize().width,
                              n->getAnchorPoint().y * n->getContentSize().height);
            const Vec2 at =
                n->isIgnoreAnchorPointForPosition() ? n->getPosition() + anchor : n->getPosition();
            p = Vec2(at.x + n->getScaleX() * (p.x - anchor.x),
                     at.y + n->getScaleY() * (p.y - anchor.y));
        }
        return p;
    };
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        // Moves (the transform shifts), then a change of shape on some frames.
        for (size_t i = 0; i < movers.size(); ++i) {
            movers[i]->setPosition(movers[i]->getPosition() + Vec2(1.5f * frame, -0.25f * i));
            if (frame == 2 && i % 2 == 0) movers[i]->setScale(1.25f);
            if (frame == 3 && i % 3 == 0) movers[i]->setAnchorPoint({0.2f, 0.9f});
        }
        // Sprites of the row that stop drawing, or stop being a plain sprite, and come back.
        movers[2]->setVisible(frame % 2 == 0);
        if (frame == 1) movers[4]->addChild(Sprite::create("box40.png"), 0, "kid");
        if (frame == 2) movers[4]->getChildByName("kid")->removeFromParent();
        if (frame == 1) movers[5]->setTexture(std::shared_ptr<Texture>());
        // Back with a picture of another size: the quad's edges follow.
        if (frame == 3) movers[5]->setTexture("box40.png");
        const TriangleList rows = frameDrawn(false);
        const std::vector<DrawCommand> rowCommands = commands;
        const TriangleList one = frameDrawn(true);
        // The same runs of records, before anything joins them.
        ASSERT_EQ(rowCommands.size(), commands.size());
        for (size_t c = 0; c < commands.size(); ++c) {
            EXPECT_EQ(rowCommands[c].type, commands[c].type) << c;
            EXPECT_EQ(rowCommands[c].texture, commands[c].texture) << c;
            EXPECT_EQ(rowCommands[c].firstQuad, commands[c].firstQuad) << c;
            EXPECT_EQ(rowCommands[c].quadCount, commands[c].quadCount) << c;
        }
        ASSERT_EQ(rows.vertices.size(), one.vertices.size());
        for (size_t v = 0; v < rows.vertices.size(); ++v) {
            EXPECT_EQ(rows.vertices[v].position.x, one.vertices[v].position.x) << v;
            EXPECT_EQ(rows.vertices[v].position.y, one.vertices[v].position.y) << v;
            EXPECT_EQ(rows.vertices[v].uv.x, one.vertices[v].uv.x) << v;
            EXPECT_EQ(rows.vertices[v].uv.y, one.vertices[v].uv.y) << v;
            EXPECT_EQ(rows.vertices[v].color, one.vertices[v].color) << v;
        }
        EXPECT_EQ(rows.indices, one.indices);
        ASSERT_EQ(rows.commands.size(), one.commands.size());
        for (size_t c = 0; c < rows.commands.size(); ++c) {
            EXPECT_EQ(rows.commands[c].texture, one.commands[c].texture) << c;
            EXPECT_EQ(rows.commands[c].indexCount, one.commands[c].indexCount) << c;
        }
        // Every moved sprite's picture starts where its own figures put it.
        for (size_t i = 0; i < movers.size(); ++i) {
            if (!movers[i]->isVisible() || !movers[i]->getTexture()) continue;
            const Vec2 corner = expectedOrigin(movers[i]);
            bool found = false;
            for (const Vertex& v : rows.vertices)
                found = found || (std::abs(v.position.x - corner.x) < 1e-3f &&
                                  std::abs(v.position.y - corner.y) < 1e-3f);
            EXPECT_TRUE(found) << "sprite " << i << " at " << corner.x << "," << corner.y;
        }
    }
}
