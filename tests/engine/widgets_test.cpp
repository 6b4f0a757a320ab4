/*
 * Drives the widgets and drawing nodes through simulated touches and frames, then checks the
 * events, positions and draw commands that result. The touch tests put a widget in the fixture's
 * scene, send it input through the harness and collect what its listener receives. The drawing
 * tests change a node, step one frame and read the director's draw list, so a change shows there
 * after the next step. World positions matter throughout, because touches are given in world space
 * while children sit in their parent's space.
 */
#include <vector>

#include "engine_fixture.h"
#include "scene/clipping_node.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"
#include "ui/button.h"
#include "ui/scroll_view.h"
#include "ui/slider.h"

using namespace stove;

TEST_F(EngineTest, ButtonReportsTapsAndCancelsAndHonoursEnabled) {
    Button* b = Button::create("box100x50.png", "box40.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(100, 50));
    b->setPosition(300, 300);
    scene->addChild(b);
    std::vector<TouchEventType> events;
    b->addTouchEventListener([&](Button*, TouchEventType t) { events.push_back(t); });

    h.touchDown({300, 300});
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->getRenderer()->getTextureName(), "box40.png");
    // The release is 10 and 5 units off centre, within the half size of 50 by 25, so it still
    // counts as a tap.
    h.touchUp({310, 305});
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));

    events.clear();
    h.touchDown({300, 300});
    h.touchMove({600, 600});
    h.touchUp({600, 600});
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved,
                                                   TouchEventType::Cancelled}));

    events.clear();
    b->setEnabled(false);
    h.tap({300, 300});
    // Enabled again before hiding, so that the second tap tests visibility alone.
    b->setEnabled(true);
    b->setVisible(false);
    h.tap({300, 300});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Button::create("missing.png"), nullptr);
}

TEST_F(EngineTest, SliderClampsAndFollowsTheFinger) {
    Slider* s = Slider::create("bar200x20.png", "thumb.png", "bar200x20.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(568, 320);  // spans x 468..668
    scene->addChild(s);
    s->setPercent(150);
    EXPECT_EQ(s->getPercent(), 100);
    s->setPercent(-5);
    EXPECT_EQ(s->getPercent(), 0);
    std::vector<int> changes;
    s->addEventListener([&](Slider* sl, SliderEventType t) {
        if (t == SliderEventType::PercentChanged) changes.push_back(sl->getPercent());
    });
    // The press at 518 is 50 units into the 200-wide bar, which gives 25. The end at 900 lies far
    // past 668 and clamps to 100. The list holds a single 100, so moves that leave the value
    // unchanged must report nothing.
    h.drag({518, 320}, {900, 320}, 2);
    EXPECT_EQ(changes, (std::vector<int>{25, 100}));
    // The thumb's x is in the slider's own space, where 100 percent is the full width of 200.
    EXPECT_NEAR(s->getThumb()->getPositionX(), 200.0f, 1e-3f);
}

TEST_F(EngineTest, ScrollViewScrollsByPercentAndByDragAndClipsItsButtons) {
    ScrollView* v = ScrollView::create();
    v->setContentSize(Size(400, 300));
    v->setInnerContainerSize(Size(400, 1300));
    v->setPosition(100, 100);
    scene->addChild(v);
    EXPECT_NEAR(v->getScrolledPercentVertical(), 0.0f, 1e-3f) << "starts showing the top";
    // Showing the top puts the container at view height minus inner height: 300 - 1300 = -1000. At
    // 50 percent it is halfway to 0, at -500.
    EXPECT_NEAR(v->getInnerContainer()->getPositionY(), -1000.0f, 1e-3f);

    v->scrollToPercentVertical(50.0f, 0.5f, true);
    h.advance(0.5f);
    EXPECT_NEAR(v->getScrolledPercentVertical(), 50.0f, 1e-2f);

    // A button in the view: tapping presses it; dragging from it scrolls instead.
    Button* b = Button::create("box100x50.png");
    b->setPosition(200, 650);  // inner space; at 50 % the view shows inner y 500..800
    v->addChild(b);
    int ended = 0, cancelled = 0;
    b->addTouchEventListener([&](Button*, TouchEventType t) {
        ended += t == TouchEventType::Ended;
        cancelled += t == TouchEventType::Cancelled;
    });
    h.step();
    // The button's centre comes out at world (300, 250): x is 100 + 200, y is 100 + 650 - 500.
    Rect box = harness::Harness::worldBox(b);
    Vec2 centre(box.getMidX(), box.getMidY());
    h.tap(centre);
    EXPECT_EQ(ended, 1);
    float before = v->getInnerContainer()->getPositionY();
    h.drag(centre, centre + Vec2(0, 100), 5);
    // The drag starts on the button, yet the view takes it over: the button gets Cancelled and no
    // second Ended.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_GT(v->getInnerContainer()->getPositionY(), before + 50.0f);
    // The scroll bar shows while the view moves, then fades away.
    EXPECT_GT(v->getScrollBar()->getOpacity(), 0);
    h.advance(3.0f);
    EXPECT_EQ(v->getScrollBar()->getOpacity(), 0);

    // Outside the view the button takes no tap even where its picture lies.
    v->jumpToTop();
    h.step();
    Rect hidden = harness::Harness::worldBox(b);
    // Back at the top the container is at -1000, so the button spans world y -275 to -225, below
    // the view's lower edge at 100.
    ASSERT_LT(hidden.getMaxY(), 100.0f);
    h.tap({hidden.getMidX(), hidden.getMidY()});
    EXPECT_EQ(ended, 1);

    // The view clips its content with a scissor around its own box.
    bool scissor = false;
    // Each ScissorBegin overwrites the flag, so the last one in the list decides.
    for (const DrawCommand& c : director().getDrawList().commands)
        if (c.type == DrawCommandType::ScissorBegin) scissor = c.rect == Rect(100, 100, 400, 300);
    EXPECT_TRUE(scissor);
}

TEST_F(EngineTest, ProgressTimersAndClippingNodesDrawWhatTheyShow) {
    auto* radial = ProgressTimer::create(Sprite::create("box40.png"));
    scene->addChild(radial);
    // With the corners of a square at 12.5, 37.5, 62.5 and 87.5 percent, 60 passes two of them.
    // Centre, start, two corners and end make five points, a fan of three triangles.
    struct Case {
        float percent;
        uint32_t triangles;
    };
    // Centre, start point, corners passed, end point: a quarter passes one corner.
    for (Case c : {Case{0, 0}, Case{10, 1}, Case{25, 2}, Case{60, 3}, Case{100, 5}}) {
        radial->setPercentage(c.percent);
        h.step();
        uint32_t tris = 0;
        for (const DrawCommand& d : director().getDrawList().commands)
            if (d.texture && d.texture->getName() == "box40.png") tris += d.indexCount / 3;
        EXPECT_EQ(tris, c.triangles) << c.percent;
    }
    radial->setPercentage(250);
    EXPECT_EQ(radial->getPercentage(), 100.0f);

    // Taken out so that the draw list holds the four vertices of the bar and nothing else.
    radial->removeFromParent();
    auto* bar = ProgressTimer::create(Sprite::create("box100x50.png"));
    bar->setType(ProgressTimer::Type::Bar);
    // A midpoint x of 0 pins the left edge and the change rate (1, 0) shrinks the width alone, so
    // 30 percent of 100 x 50 draws 30 x 50.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(30);
    bar->setAnchorPoint({0, 0});
    scene->addChild(bar);
    h.step();
    const DrawList& dl = director().getDrawList();
    ASSERT_EQ(dl.vertices.size(), 4u);
    EXPECT_NEAR(dl.vertices[1].position.x - dl.vertices[0].position.x, 30.0f, 1e-3f);
    EXPECT_NEAR(dl.vertices[2].position.y - dl.vertices[1].position.y, 50.0f, 1e-3f);

    bar->removeFromParent();
    auto* clip = ClippingNode::create(Sprite::create("box40.png"));
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(Sprite::create("box60.png"));
    scene->addChild(clip);
    h.step();
    // The order matters: the triangles between ClipBegin and ClipContent are the stencil, those
    // between ClipContent and ClipEnd are the clipped child.
    std::vector<DrawCommandType> kinds;
    for (const DrawCommand& d : director().getDrawList().commands) kinds.push_back(d.type);
    EXPECT_EQ(kinds,
              (std::vector<DrawCommandType>{DrawCommandType::ClipBegin, DrawCommandType::Triangles,
                                            DrawCommandType::ClipContent,
                                            DrawCommandType::Triangles, DrawCommandType::ClipEnd}));
    EXPECT_TRUE(director().getDrawList().commands[0].inverted);
    EXPECT_FLOAT_EQ(director().getDrawList().commands[0].alphaThreshold, 0.5f);
}
