// What a frame keeps of the last one's drawing: a subtree that did not change is copied from the
// last frame's list, so every kind of change must show on the very next frame exactly as a fresh
// draw of the same tree shows it.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "action/actions.h"
#include "action/ease.h"
#include "backend/renderer.h"
#include "engine_fixture.h"
#include "runtime/director.h"
#include "scene/clipping_node.h"
#include "scene/label.h"
#include "scene/progress_timer.h"
#include "scene/scene.h"
#include "scene/sprite.h"

using namespace stove;

namespace {

// A copy of a draw list that can be compared field by field (commands hold padding).
struct ListCopy {
    std::vector<Quad> quads;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;

    explicit ListCopy(const DrawList& l) : vertices(l.vertices), indices(l.indices), commands(l.commands) {
        for (size_t i = 0; i < l.quads.size(); ++i) quads.push_back(l.quads[i]);
    }
    // The first difference, or "" when there is none.
    std::string differenceFrom(const ListCopy& o) const {
        if (quads.size() != o.quads.size()) return "quad count";
        for (size_t i = 0; i < quads.size(); ++i)
            if (std::memcmp(&quads[i], &o.quads[i], sizeof(Quad)) != 0)
                return "quad " + std::to_string(i);
        if (vertices.size() != o.vertices.size()) return "vertex count";
        for (size_t i = 0; i < vertices.size(); ++i)
            if (std::memcmp(&vertices[i], &o.vertices[i], sizeof(Vertex)) != 0)
                return "vertex " + std::to_string(i);
        if (indices != o.indices) return "indices";
        if (commands.size() != o.commands.size()) return "command count";
        for (size_t i = 0; i < commands.size(); ++i) {
            const DrawCommand &a = commands[i], &b = o.commands[i];
            if (a.type != b.type || a.texture != b.texture || !(a.blend == b.blend) ||
                a.firstIndex != b.firstIndex || a.indexCount != b.indexCount ||
                a.firstQuad != b.firstQuad || a.quadCount != b.quadCount ||
                a.inverted != b.inverted || a.alphaThreshold != b.alphaThreshold ||
                !(a.rect == b.rect))
                return "command " + std::to_string(i);
        }
        return "";
    }
};

// A scene of the shapes a screen is made of: a layer of sprites (a row the director writes in
// one go), a nested group under a moved and scaled parent, a progress ring, a bar, a clipping
// node with its stencil, a label and a box, some of it behind its parent (negative z).
struct Stage {
    Node* layer = nullptr;
    Sprite* first = nullptr;
    Sprite* second = nullptr;
    Node* group = nullptr;
    Sprite* inGroup = nullptr;
    Sprite* behind = nullptr;
    ProgressTimer* ring = nullptr;
    ProgressTimer* bar = nullptr;
    ClippingNode* clip = nullptr;
    Sprite* stencil = nullptr;
    Label* label = nullptr;
    LayerColor* box = nullptr;

    explicit Stage(Scene* scene) {
        layer = Node::create();
        scene->addChild(layer);
        first = at(layer, "box40.png", 100, 100);
        second = at(layer, "box60.png", 200, 100);
        group = Node::create();
        group->setPosition(400, 300);
        group->setScale(1.5f);
        layer->addChild(group);
        inGroup = at(group, "box40.png", 10, 10);
        behind = at(group, "box100x50.png", -30, 0);
        behind->setLocalZOrder(-1);
        at(group, "thumb.png", 40, 0);
        ring = ProgressTimer::create(Sprite::create("box60.png"));
        ring->setPercentage(30);
        ring->setPosition(600, 400);
        scene->addChild(ring);
        bar = ProgressTimer::create(Sprite::create("bar200x20.png"));
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(40);
        bar->setPosition(600, 200);
        layer->addChild(bar);
        stencil = Sprite::create("box60.png");
        stencil->setPosition(30, 30);
        clip = ClippingNode::create(stencil);
        clip->setPosition(800, 100);
        at(clip, "box100x50.png", 30, 30);
        scene->addChild(clip);
        label = Label::createWithTTF("12", "Game.ttf", 20, Size(80, 30), TextHAlignment::Center,
                                     TextVAlignment::Center);
        label->setPosition(300, 500);
        layer->addChild(label);
        box = LayerColor::create({0, 0, 200, 120}, 50, 50);
        box->setPosition(900, 500);
        group->addChild(box);
    }
    static Sprite* at(Node* parent, const char* file, float x, float y) {
        Sprite* s = Sprite::create(file);
        EXPECT_NE(s, nullptr) << file;
        s->setPosition(x, y);
        parent->addChild(s);
        return s;
    }
};

// A case's name as a test name: its words joined by underscores.
auto caseName = [](const auto& info) {
    std::string n;
    for (char c : std::string(info.param.name))
        n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
};

struct Change {
    const char* name;
    std::function<void(Stage&)> apply;
};

const Change kChanges[] = {
    {"position", [](Stage& s) { s.first->setPosition(110, 90); }},
    {"position in a nested group", [](Stage& s) { s.inGroup->setPositionX(12); }},
    {"scale", [](Stage& s) { s.second->setScale(0.5f, 2.0f); }},
    {"rotation", [](Stage& s) { s.inGroup->setRotation(30); }},
    {"anchor", [](Stage& s) { s.second->setAnchorPoint({0, 1}); }},
    {"anchor ignored", [](Stage& s) { s.first->setIgnoreAnchorPointForPosition(true); }},
    {"content size", [](Stage& s) { s.box->setContentSize(Size(70, 20)); }},
    {"opacity", [](Stage& s) { s.inGroup->setOpacity(100); }},
    {"tint", [](Stage& s) { s.first->setColor({255, 0, 0}); }},
    {"opacity passed down", [](Stage& s) {
         s.group->setOpacity(128);
         s.group->setCascadeOpacityEnabled(true);
     }},
    {"tint passed down", [](Stage& s) {
         s.group->setColor({0, 255, 0});
         s.group->setCascadeColorEnabled(true);
     }},
    {"hidden", [](Stage& s) { s.second->setVisible(false); }},
    {"hidden group", [](Stage& s) { s.group->setVisible(false); }},
    {"local z order", [](Stage& s) { s.first->setLocalZOrder(5); }},
    {"brought in front of its parent", [](Stage& s) { s.behind->setLocalZOrder(1); }},
    {"child added", [](Stage& s) { Stage::at(s.group, "box60.png", 50, 50); }},
    {"child removed", [](Stage& s) { s.inGroup->removeFromParent(); }},
    {"child moved to another parent", [](Stage& s) {
         s.inGroup->retain();
         s.inGroup->removeFromParent(false);
         s.layer->addChild(s.inGroup);
         s.inGroup->release();
     }},
    {"picture", [](Stage& s) { s.inGroup->setTexture("thumb.png"); }},
    {"picture flipped", [](Stage& s) { s.second->setFlippedX(true); }},
    {"blend", [](Stage& s) { s.first->setBlendFunc(BlendFunc::additive()); }},
    {"parent moved", [](Stage& s) { s.group->setPosition(420, 310); }},
    {"parent scaled", [](Stage& s) { s.layer->setScale(0.9f); }},
    {"parent turned", [](Stage& s) { s.group->setRotation(-10); }},
    {"ring value", [](Stage& s) { s.ring->setPercentage(31); }},
    {"ring reversed", [](Stage& s) { s.ring->setReverseDirection(true); }},
    {"ring's picture tinted", [](Stage& s) { s.ring->getSprite()->setColor({10, 20, 30}); }},
    {"ring's picture flipped", [](Stage& s) { s.ring->getSprite()->setFlippedX(true); }},
    {"ring's picture replaced", [](Stage& s) { s.ring->setSprite(Sprite::create("box40.png")); }},
    {"bar value", [](Stage& s) { s.bar->setPercentage(90); }},
    {"bar direction", [](Stage& s) { s.bar->setBarChangeRate({0, 1}); }},
    {"bar midpoint", [](Stage& s) { s.bar->setMidpoint({1, 0.5f}); }},
    {"label text", [](Stage& s) { s.label->setString("345"); }},
    {"clip inverted", [](Stage& s) { s.clip->setInverted(true); }},
    {"clip threshold", [](Stage& s) { s.clip->setAlphaThreshold(0.5f); }},
    {"stencil moved", [](Stage& s) { s.stencil->setPosition(40, 20); }},
    {"stencil replaced", [](Stage& s) { s.clip->setStencil(Sprite::create("box40.png")); }},
    {"clipped child moved", [](Stage& s) { s.clip->getChildren()[0]->setPositionY(35); }},
    {"lifted by a global z order", [](Stage& s) { s.first->setGlobalZOrder(3); }},
};

class DrawKeep : public EngineTest, public ::testing::WithParamInterface<Change> {};

TEST_P(DrawKeep, AChangeShowsOnTheNextFrameAsAFreshDrawShowsIt) {
    Stage stage(scene);
    h.step(3);
    // The steady frames before the change are copies of the one before (so the case looks at a
    // frame drawn from what was kept).
    ASSERT_TRUE(director().getDrawList().sameAsLastFrame);
    const ListCopy before(director().getDrawList());

    GetParam().apply(stage);
    h.step();
    const ListCopy next(director().getDrawList());
    EXPECT_FALSE(director().getDrawList().sameAsLastFrame);
    EXPECT_NE(next.differenceFrom(before), "") << "the change draws something else";

    // The same tree drawn with nothing kept.
    director().setDrawing(false);
    director().setDrawing(true);
    h.step(1, 0.0f);
    const ListCopy fresh(director().getDrawList());
    EXPECT_EQ(next.differenceFrom(fresh), "");

    // And the frame after, drawn from what the changed frame kept, is the same again.
    h.step();
    EXPECT_EQ(ListCopy(director().getDrawList()).differenceFrom(fresh), "");
}

INSTANTIATE_TEST_SUITE_P(Changes, DrawKeep, ::testing::ValuesIn(kChanges), caseName);

// Part of a scene changed: the unchanged parts are copied, and the list is the one a fresh draw
// makes, also where a copied stretch's first sprites join the run drawn before it.
TEST_F(EngineTest, UnchangedSiblingsAreCopiedAroundAChangedOne) {
    Node* left = Node::create();
    Node* middle = Node::create();
    Node* right = Node::create();
    for (Node* n : {left, middle, right}) {
        scene->addChild(n);
        // One picture throughout: every stretch joins the run before it.
        for (int i = 0; i < 3; ++i) Stage::at(n, "box40.png", 50.0f * i, 20.0f);
    }
    h.step(3);
    Sprite* moving = static_cast<Sprite*>(middle->getChildren()[1]);
    for (int frame = 0; frame < 5; ++frame) {
        moving->setPositionY(30.0f + frame);
        h.step();
        const ListCopy kept(director().getDrawList());
        ASSERT_EQ(kept.commands.size(), 1u) << "the three groups' sprites make one run";
        director().setDrawing(false);
        director().setDrawing(true);
        h.step(1, 0.0f);
        EXPECT_EQ(kept.differenceFrom(ListCopy(director().getDrawList())), "") << frame;
    }
}

// A screen that stands still hands the renderer the same list again without walking it.
TEST_F(EngineTest, AStillSceneIsTheLastFramesListAgainUntilSomethingChanges) {
    Stage stage(scene);
    h.step();
    EXPECT_FALSE(director().getDrawList().sameAsLastFrame) << "the first frame is drawn";
    h.step();
    EXPECT_TRUE(director().getDrawList().sameAsLastFrame);
    stage.label->setString("99");
    h.step();
    EXPECT_FALSE(director().getDrawList().sameAsLastFrame);
    h.step();
    EXPECT_TRUE(director().getDrawList().sameAsLastFrame);
    // A fade draws over the scene: never the same list.
    director().replaceScene(Scene::create(), 1.0f);
    h.step(3);
    EXPECT_FALSE(director().getDrawList().sameAsLastFrame);
}

// A layer of sprites moved by running actions (the moves the action manager makes itself, a row
// at a time), and what the game does to such sprites while they move.
struct MovingRows {
    std::vector<Node*> layers;
    std::vector<Sprite*> sprites;

    explicit MovingRows(Scene* scene) {
        for (int g = 0; g < 3; ++g) {
            Node* layer = Node::create();
            scene->addChild(layer);
            layers.push_back(layer);
            for (int i = 0; i < 40; ++i)
                sprites.push_back(
                    moving(layer, 10.0f * i, 50.0f * g, g == 2 ? 1.0f : 0.01f * (i % 7)));
        }
    }
    // A sprite that waits, then eases along (a long wait: whole layers stand still meanwhile).
    static Sprite* moving(Node* parent, float x, float y, float wait) {
        Sprite* s = Stage::at(parent, "box40.png", x, y);
        s->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(wait), EaseInOut::create(MoveBy::create(0.5f, {20, 0}), 2.0f))));
        return s;
    }
};

struct RowEvent {
    const char* name;
    std::function<void(MovingRows&, Scene*)> apply;
};

const RowEvent kRowEvents[] = {
    {"nothing", [](MovingRows&, Scene*) {}},
    // Into the layer that stands still until frame 60.
    {"moved to another layer",
     [](MovingRows& m, Scene*) {
         Sprite* s = m.sprites[5];
         s->retain();
         s->removeFromParent(false);
         m.layers[2]->addChild(s);
         s->release();
     }},
    {"left the scene and came back",
     [](MovingRows& m, Scene* scene) {
         Sprite* s = m.sprites[45];
         s->retain();
         s->removeFromParent(false);
         scene->addChild(s);
         s->release();
     }},
    {"given a child", [](MovingRows& m, Scene*) { Stage::at(m.sprites[3], "thumb.png", 5, 5); }},
    {"layer paused and resumed",
     [](MovingRows& m, Scene*) {
         for (Node* c : m.layers[0]->getChildren()) c->pause();
     }},
    {"started before it was added",
     [](MovingRows& m, Scene*) {
         Sprite* s = Sprite::create("box60.png");
         s->runAction(RepeatForever::create(MoveBy::create(0.3f, {0, 10})));
         m.layers[2]->addChild(s);
     }},
    {"layer turned", [](MovingRows& m, Scene*) { m.layers[1]->setRotation(5); }},
};

class MovingRowsKeep : public EngineTest, public ::testing::WithParamInterface<RowEvent> {};

// Every frame shows what a fresh draw of the same tree shows, before the event and after it (a
// paused layer is resumed half way).
TEST_P(MovingRowsKeep, EveryFrameIsWhatAFreshDrawMakes) {
    MovingRows rows(scene);
    for (int frame = 0; frame < 90; ++frame) {
        if (frame == 20) GetParam().apply(rows, scene);
        if (frame == 50)
            for (Node* c : rows.layers[0]->getChildren()) c->resume();
        h.step();
        const ListCopy kept(director().getDrawList());
        director().setDrawing(false);
        director().setDrawing(true);
        h.step(1, 0.0f);
        ASSERT_EQ(kept.differenceFrom(ListCopy(director().getDrawList())), "") << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Events, MovingRowsKeep, ::testing::ValuesIn(kRowEvents), caseName);

}  // namespace
