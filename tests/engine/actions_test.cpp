#include <cmath>
#include <string>
#include <vector>

#include "action/actions.h"
#include "action/ease.h"
#include "engine_fixture.h"
#include "scene/node.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"

using namespace stove;

TEST_F(EngineTest, ZeroLengthStepsOfASequenceRunInOneFrameInOrder) {
    Node* n = Node::create();
    scene->addChild(n);
    std::string trace;
    n->runAction(
        Sequence::create(CallFunc::create([&] { trace += "a"; }), Place::create({5, 5}),
                         CallFunc::create([&] { trace += n->getPositionX() == 5 ? "b" : "?"; }),
                         Hide::create(), DelayTime::create(0.0f), JumpTo::create(0, {7, 7}, 0, 0),
                         CallFunc::create([&] { trace += n->isVisible() ? "?" : "c"; }),
                         DelayTime::create(0.5f), CallFunc::create([&] { trace += "d"; })));
    h.step();
    EXPECT_EQ(trace, "abc");
    EXPECT_EQ(n->getPosition(), Vec2(7, 7));
    h.advance(0.5f);
    EXPECT_EQ(trace, "abcd");

    // Started inside a frame (here from a timer), an instant chain also completes in that frame.
    std::string late;
    n->scheduleOnce(
        [&](float) {
            n->runAction(Sequence::create(CallFunc::create([&] { late += "x"; }),
                                          CallFunc::create([&] { late += "y"; })));
        },
        0.0f, "go");
    h.step();
    EXPECT_EQ(late, "xy");
}

TEST_F(EngineTest, RunningActionCountIsExactThroughASequence) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<int> seen;
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                      seen.push_back(n->getNumberOfRunningActions());
                                  }),
                                  ScaleTo::create(0.1f, 2.0f)));
    Action* fade = n->runAction(FadeOut::create(1.0f));
    EXPECT_EQ(n->getNumberOfRunningActions(), 2);
    h.advance(0.15f);
    EXPECT_EQ(seen, std::vector<int>{2});
    h.advance(0.05f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1) << "the sequence ends on the frame it finishes";
    n->stopAction(fade);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    n->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)))->setTag(7);
    EXPECT_NE(n->getActionByTag(7), nullptr);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
}

TEST_F(EngineTest, IntervalActionsLandOnTheirTargets) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Action>()> make;
        Vec2 position;
        float scale, rotation;
        uint8_t opacity;
    };
    const Case cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.5f, {300, 200});
         },
         {300, 200},
         1,
         0,
         255},
        {"MoveBy",
         [] {
             return MoveBy::create(0.5f, {-50, 10});
         },
         {50, 110},
         1,
         0,
         255},
        {"JumpTo",
         [] {
             return JumpTo::create(0.5f, {200, 100}, 80, 3);
         },
         {200, 100},
         1,
         0,
         255},
        {"JumpBy",
         [] {
             return JumpBy::create(0.5f, {0, 0}, 50, 1);
         },
         {100, 100},
         1,
         0,
         255},
        {"BezierTo",
         [] {
             return BezierTo::create(0.5f, BezierConfig{{0, 0}, {400, 400}, {10, 20}});
         },
         {10, 20},
         1,
         0,
         255},
        {"BezierBy",
         [] {
             return BezierBy::create(0.5f, BezierConfig{{0, 50}, {50, 50}, {60, -20}});
         },
         {160, 80},
         1,
         0,
         255},
        {"ScaleTo", [] { return ScaleTo::create(0.5f, 0.25f); }, {100, 100}, 0.25f, 0, 255},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 3.0f); }, {100, 100}, 3, 0, 255},
        {"RotateTo shortest way",
         [] { return RotateTo::create(0.5f, 350); },
         {100, 100},
         1,
         -10,
         255},
        {"RotateBy", [] { return RotateBy::create(0.5f, 400); }, {100, 100}, 1, 400, 255},
        {"FadeTo", [] { return FadeTo::create(0.5f, 253); }, {100, 100}, 1, 0, 253},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, {100, 100}, 1, 0, 0},
        {"EaseBackOut",
         [] { return EaseBackOut::create(ScaleTo::create(0.5f, 2.0f)); },
         {100, 100},
         2,
         0,
         255},
        {"EaseBounceOut",
         [] {
             return EaseBounceOut::create(MoveTo::create(0.5f, {0, 0}));
         },
         {0, 0},
         1,
         0,
         255},
        {"EaseInOut",
         [] {
             return EaseInOut::create(MoveBy::create(0.5f, {10, 0}), 2.0f);
         },
         {110, 100},
         1,
         0,
         255},
        {"Spawn",
         [] {
             return Spawn::create(ScaleTo::create(0.2f, 0.5f), MoveTo::create(0.5f, {1, 2}));
         },
         {1, 2},
         0.5f,
         0,
         255},
        {"Repeat",
         [] {
             return Repeat::create(MoveBy::create(0.1f, {10, 0}), 5);
         },
         {150, 100},
         1,
         0,
         255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setPosition(100, 100);
        scene->addChild(n);
        n->runAction(c.make());
        h.advance(0.5f, 1.0f / 7.0f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
        EXPECT_NEAR(n->getPositionX(), c.position.x, 1e-3f);
        EXPECT_NEAR(n->getPositionY(), c.position.y, 1e-3f);
        EXPECT_NEAR(n->getScaleX(), c.scale, 1e-4f);
        EXPECT_NEAR(n->getRotation(), c.rotation, 1e-3f);
        EXPECT_EQ(n->getOpacity(), c.opacity);
    }
}

TEST_F(EngineTest, MidwayValuesJumpsEasesAndTint) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(JumpBy::create(1.0f, {100, 0}, 40, 2));
    h.advance(0.25f);  // top of the first hop
    EXPECT_NEAR(n->getPositionX(), 25, 1e-2f);
    EXPECT_NEAR(n->getPositionY(), 40, 1e-2f);
    h.advance(0.25f);  // between hops, on the ground
    EXPECT_NEAR(n->getPositionY(), 0, 1e-2f);

    // Back-out overshoots on the way, back-in dips below the start; both end exactly.
    EXPECT_GT(easeValue(EaseCurve::BackOut, 0.7f), 1.0f);
    EXPECT_LT(easeValue(EaseCurve::BackIn, 0.3f), 0.0f);
    for (EaseCurve c : {EaseCurve::BackIn, EaseCurve::BackOut, EaseCurve::BounceOut,
                        EaseCurve::InOut, EaseCurve::SineInOut, EaseCurve::ElasticOut}) {
        EXPECT_NEAR(easeValue(c, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(easeValue(c, 1.0f), 1.0f, 1e-5f);
    }

    n->setColor({255, 255, 255});
    n->runAction(TintTo::create(1.0f, 0, 255, 0));
    h.advance(0.5f);
    EXPECT_EQ(n->getColor(), Color3B(128, 255, 128));
    h.advance(0.5f);
    EXPECT_EQ(n->getColor(), Color3B(0, 255, 0));
}

TEST_F(EngineTest, RepeatForeverKeepsExactRoundsAndCloneRunsAnywhere) {
    Node* n = Node::create();
    scene->addChild(n);
    int rounds = 0;
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++rounds; }))));
    h.advance(3.0f, 1.0f / 7.0f);
    EXPECT_EQ(rounds, 10);

    auto move = MoveBy::create(0.2f, {10, 0});
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->runAction(move->clone());
    b->runAction(std::move(move));
    h.advance(0.2f);
    EXPECT_NEAR(a->getPositionX(), 10, 1e-3f);
    EXPECT_NEAR(b->getPositionX(), 10, 1e-3f);
}

TEST_F(EngineTest, RemoveSelfShowAndProgressActions) {
    Node* n = Node::create();
    scene->addChild(n);
    bool after = false;
    n->runAction(Sequence::create(Hide::create(), Show::create(), RemoveSelf::create(),
                                  CallFunc::create([&] { after = true; })));
    h.step();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(after);

    auto* bar = ProgressTimer::create(Sprite::create("box40.png"));
    scene->addChild(bar);
    bar->runAction(ProgressTo::create(1.0f, 100.0f));
    h.advance(0.5f);
    EXPECT_NEAR(bar->getPercentage(), 50.0f, 1e-3f);
    h.advance(0.5f);
    EXPECT_NEAR(bar->getPercentage(), 100.0f, 1e-3f);
    bar->runAction(ProgressFromTo::create(0.2f, 80.0f, 20.0f));
    h.advance(0.1f);
    EXPECT_NEAR(bar->getPercentage(), 50.0f, 1e-3f);

    auto* s = Sprite::create("box40.png");
    scene->addChild(s);
    s->runAction(Sequence::create(DelayTime::create(0.2f), SetTexture::create("box100x50.png")));
    h.advance(0.2f);
    EXPECT_EQ(s->getContentSize(), Size(100, 50));
}

TEST_F(EngineTest, ActionsFreedAndMadeAgainInWavesKeepTheirOwnState) {
    // Actions of different sizes finish, are freed and are replaced while others still run, so
    // freed memory is handed out again next to live actions: each must still land on its target.
    std::vector<Node*> nodes;
    for (int i = 0; i < 300; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        nodes.push_back(n);
    }
    for (int wave = 0; wave < 3; ++wave) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const float x = static_cast<float>(wave * 1000 + static_cast<int>(i));
            Node* n = nodes[i];
            if (i % 3 == 0) {
                n->runAction(MoveTo::create(0.1f * static_cast<float>(i % 4 + 1), {x, 1}));
            } else if (i % 3 == 1) {
                n->runAction(Sequence::create(DelayTime::create(0.05f), Place::create({x, 2}),
                                              ScaleTo::create(0.1f, 2.0f)));
            } else {
                n->runAction(EaseBackOut::create(JumpTo::create(0.2f, {x, 3}, 10.0f, 1)));
            }
        }
        h.advance(0.5f);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const float x = static_cast<float>(wave * 1000 + static_cast<int>(i));
            EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), 0) << wave << " " << i;
            EXPECT_NEAR(nodes[i]->getPositionX(), x, 1e-3f) << wave << " " << i;
            EXPECT_NEAR(nodes[i]->getPositionY(), static_cast<float>(i % 3 + 1), 1e-3f);
        }
    }
}
