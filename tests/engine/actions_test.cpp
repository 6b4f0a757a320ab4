/*
 * Drives node actions through simulated frames and compares what the nodes show with values worked
 * out beforehand. A test builds an action, hands it to a node of the fixture's scene with
 * runAction, which takes ownership and gives back a plain pointer used later as a handle, then
 * moves time on with h.step or h.advance. Callbacks append letters to local strings, so their
 * order can be compared as text. The later tests turn to chains the action manager holds as packed
 * steps, mostly by running an equal action by hand on a second node.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "action/actions.h"
#include "action/ease.h"
#include "action/flat_chain.h"
#include "engine_fixture.h"
#include "scene/node.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"

using namespace stove;

TEST_F(EngineTest, ZeroLengthStepsOfASequenceRunInOneFrameInOrder) {
    Node* n = Node::create();
    scene->addChild(n);
    std::string trace;
    // The callbacks look at the node as the chain reaches them: Place has put x at 5, so the
    // second adds b, and Hide has run before the third, so it adds c. The zero-length jump lands
    // in that frame too, which is why the position is already (7, 7) when the half-second delay
    // first holds the chain up.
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
    // With a delay of zero the timer fires in the next h.step. Both letters must be there after
    // that one step, so a chain added while a frame is under way may not wait for the following
    // frame.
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
    // The count is read from inside the chain, at 0.1 s, between two of its own steps. A whole
    // sequence counts as one action and the fade as another, so the callback sees 2.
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
        // Expected end state for a node that starts at (100, 100) with scale 1, rotation 0 and
        // opacity 255. Properties the action leaves alone are expected at those starting values,
        // so a stray write shows up too.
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
             // The spawn lasts as long as its longest part: the scale is finished at 0.2 s and has
             // to hold 0.5 while the move goes on to 0.5 s.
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
        // Half a second is three and a half frames of a seventh, so ends that fall inside a frame
        // are covered. A frame (0.143 s) is also longer than a 0.1 s round of the Repeat case, so
        // a single frame has to finish one round and begin the next.
        h.advance(0.5f, 1.0f / 7.0f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
        EXPECT_NEAR(n->getPositionX(), c.position.x, 1e-3f);
        EXPECT_NEAR(n->getPositionY(), c.position.y, 1e-3f);
        EXPECT_NEAR(n->getScaleX(), c.scale, 1e-4f);
        // Rotation is compared as stored, without wrapping at 360: turning to 350 from 0 by the
        // shorter way goes 10 degrees back and reads -10, while turning by 400 reads 400.
        EXPECT_NEAR(n->getRotation(), c.rotation, 1e-3f);
        EXPECT_EQ(n->getOpacity(), c.opacity);
    }
}

TEST_F(EngineTest, MidwayValuesJumpsEasesAndTint) {
    Node* n = Node::create();
    scene->addChild(n);
    // Two hops share the second, so each lasts 0.5 s and peaks 0.25 s in, while x moves evenly
    // under them: a quarter of 100 is 25.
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
    // Halfway between 255 and 0 is 127.5, expected as 128, so a channel is rounded and not cut off
    // to 127. Green runs from 255 to 255 and must not drift.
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
    // Twenty-one frames of a seventh make three seconds, time for ten rounds of 0.3 s. The first
    // round ends inside its third frame (0.429 s), so the time left over has to be carried into
    // the next one; dropping it would stretch a round to three frames and give only 7.
    h.advance(3.0f, 1.0f / 7.0f);
    EXPECT_EQ(rounds, 10);

    auto move = MoveBy::create(0.2f, {10, 0});
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    // The clone has to be taken first, since handing over the original leaves the pointer empty.
    // Each of the two moves starts from the node it runs on, so both nodes end at 10.
    a->runAction(move->clone());
    b->runAction(std::move(move));
    h.advance(0.2f);
    EXPECT_NEAR(a->getPositionX(), 10, 1e-3f);
    EXPECT_NEAR(b->getPositionX(), 10, 1e-3f);
}

TEST_F(EngineTest, FadesOfNodesWithTheirOwnOpacityGoThroughIt) {
    // A node class of the game's that passes its opacity on (as a button does to its label)
    // hears every frame of a held fade; a sprite beside it, faded the quick way, shows the same
    // opacity on every frame.
    struct Dimmer : Node {
        std::vector<uint8_t> heard;
        void setOpacity(uint8_t opacity) override {
            heard.push_back(opacity);
            Node::setOpacity(opacity);
        }
    };
    auto fades = [] {
        return RepeatForever::create(Sequence::create(
            FadeTo::create(0.5f, 0), EaseSineOut::create(FadeTo::create(0.25f, 255))));
    };
    auto* dimmer = stove::create<Dimmer>();
    Sprite* sprite = Sprite::createEmpty();
    scene->addChild(dimmer);
    scene->addChild(sprite);
    dimmer->runAction(fades());
    sprite->runAction(fades());
    std::vector<uint8_t> shown;
    for (int frame = 1; frame <= 100; ++frame) {
        const size_t before = dimmer->heard.size();
        h.step();
        // Once a frame, twice where one fade ends and the next starts.
        ASSERT_GT(dimmer->heard.size(), before) << "frame " << frame;
        EXPECT_EQ(dimmer->getOpacity(), sprite->getOpacity()) << "frame " << frame;
        shown.push_back(sprite->getOpacity());
    }
    // shown[0] holds the first frame, so index 29 is frame 30, half a second at sixty frames a
    // second. The fade in takes 15 more frames, to index 44, and the second fade out another 30,
    // to index 74.
    EXPECT_EQ(shown[29], 0) << "faded out at half a second";
    EXPECT_EQ(shown[44], 255) << "and back in a quarter second later";
    EXPECT_EQ(shown[74], 0) << "and again";
}

TEST_F(EngineTest, RemoveSelfShowAndProgressActions) {
    Node* n = Node::create();
    scene->addChild(n);
    bool after = false;
    n->runAction(Sequence::create(Hide::create(), Show::create(), RemoveSelf::create(),
                                  CallFunc::create([&] { after = true; })));
    // The steps are all instant, so one frame could run them to the end. Removing the node ends
    // its chain partway, and the last call must not fire. The scene is asked instead of n, which
    // is not retained here and may be freed by now.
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
    // The given start replaces the 100 the bar has reached: from 80 down to 20 the middle is 50,
    // whereas starting from 100 it would read 60.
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
            // A target of its own for each node in each wave, such as 2005 for node 5 in the third
            // wave, so state mixed up between two actions would show as a wrong x.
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
            // The three branches aim at y 1, 2 and 3 for i % 3 of 0, 1 and 2.
            EXPECT_NEAR(nodes[i]->getPositionY(), static_cast<float>(i % 3 + 1), 1e-3f);
        }
    }
}

namespace {
// The same action built twice: one run by its node, the other stepped by hand the way an action
// steps by itself, on a twin node. The chains the manager holds by value must keep their node on
// the very same values (to the bit) and make the same calls in the same order.
struct Twin {
    Node* node = nullptr;
    std::unique_ptr<Action> action;
    bool done = false;
    // Needs the action to have been started on the node with startWithTarget. isDone is asked
    // right after the step, so the action ends in the same frame that completes it.
    void step(float dt) {
        if (done) return;
        action->step(dt);
        if (action->isDone()) {
            action->stop();
            done = true;
        }
    }
};

// Plain equality on floats, with no tolerance: a held chain has to reach the same rounding as the
// actions themselves, or a difference in the last bit fails here.
void expectSameState(const Node* a, const Node* b, const std::string& where) {
    EXPECT_EQ(a->getPositionX(), b->getPositionX()) << where;
    EXPECT_EQ(a->getPositionY(), b->getPositionY()) << where;
    EXPECT_EQ(a->getScaleX(), b->getScaleX()) << where;
    EXPECT_EQ(a->getScaleY(), b->getScaleY()) << where;
    EXPECT_EQ(a->getRotation(), b->getRotation()) << where;
    EXPECT_EQ(a->getOpacity(), b->getOpacity()) << where;
    EXPECT_EQ(a->isVisible(), b->isVisible()) << where;
}
}  // namespace

TEST_F(EngineTest, ChainsRunByTheirNodesMatchTheSameActionsSteppedByHand) {
    using Make = std::function<std::unique_ptr<Action>(std::string & trace)>;
    // The action keeps a reference to the string, so the string has to outlive it. For that the
    // traces below are declared before the twin, and a chain still running is stopped before they
    // go out of scope.
    auto mark = [](std::string& trace, char c) {
        return CallFunc::create([&trace, c] { trace += c; });
    };
    struct Case {
        const char* name;
        Make make;
    };
    const Case cases[] = {
        {"forever delay, eased move",
         [](std::string&) {
             return RepeatForever::create(Sequence::create(
                 DelayTime::create(0.03f), EaseInOut::create(MoveBy::create(0.4f, {20, 5}), 2.0f)));
         }},
        {"forever eased scale (one step, driven directly)",
         [](std::string&) {
             return RepeatForever::create(EaseBackOut::create(ScaleBy::create(0.35f, 1.1f)));
         }},
        {"forever turns with calls between",
         [&](std::string& trace) {
             // Each round goes on from where the last one left the node. The first turn to 270
             // goes the short way from 0 to -90 and the turn by -45 leads to -135; the next round
             // then has only 45 degrees to go, back to -90.
             return RepeatForever::create(Sequence::create(
                 RotateTo::create(0.2f, 270.0f), mark(trace, 'a'), RotateBy::create(0.3f, -45.0f),
                 EaseSineInOut::create(FadeTo::create(0.25f, 40)), mark(trace, 'b')));
         }},
        {"once: every plain kind, eased and not",
         [&](std::string& trace) {
             // The steps add up to 1.45 s. Ninety frames of a sixtieth (1.5 s) finish the chain,
             // but ninety of 0.013 s (1.17 s) do not, so both a finished and an unfinished run are
             // compared.
             return Sequence::create(
                 FadeOut::create(0.1f), EaseBounceOut::create(MoveTo::create(0.3f, {90, -40})),
                 mark(trace, 'c'), DelayTime::create(0.2f), ScaleTo::create(0.2f, 0.5f, 2.0f),
                 EaseElasticOut::create(RotateBy::create(0.4f, 720.0f)), FadeIn::create(0.15f),
                 EaseIn::create(ScaleBy::create(0.1f, 3.0f), 3.0f), mark(trace, 'd'));
         }},
        {"once: a single eased move",
         [](std::string&) {
             return EaseOut::create(MoveBy::create(0.7f, {-30, 60}), 2.5f);
         }},
        {"steps of other kinds inside a held sequence",
         [&](std::string& trace) {
             return RepeatForever::create(Sequence::create(
                 JumpBy::create(0.3f, {10, 0}, 8.0f, 2), mark(trace, 'e'),
                 Spawn::create(MoveBy::create(0.2f, {0, 7}), ScaleTo::create(0.3f, 1.4f)),
                 Sequence::create(Hide::create(), DelayTime::create(0.05f), Show::create()),
                 EaseBackIn::create(BezierBy::create(0.2f, {{5, 5}, {10, -5}, {15, 0}}))));
         }},
        {"rounds that take no time run once a frame",
         [&](std::string& trace) {
             // A round here uses up no time, so running rounds until the frame's time is spent
             // would never end. With one round a frame, x grows by 1 and one letter is added.
             return RepeatForever::create(
                 Sequence::create(MoveBy::create(0.0f, {1, 0}), mark(trace, 'f')));
         }},
        {"forever moves a quarter second each, frames landing on and just past their ends",
         [](std::string&) {
             return RepeatForever::create(Sequence::create(
                 MoveBy::create(0.25f, {8, 0}), EaseIn::create(MoveTo::create(0.25f, {0, 0}), 2.0f),
                 ScaleTo::create(0.5f, 1.5f)));
         }},
        {"an instant move forever",
         [](std::string&) {
             return RepeatForever::create(MoveBy::create(0.0f, {0, 1}));
         }},
        {"zero-length steps in a timed round",
         [&](std::string& trace) {
             return RepeatForever::create(
                 Sequence::create(mark(trace, 'g'), DelayTime::create(0.0f), Place::create({3, 3}),
                                  MoveBy::create(0.1f, {4, 0}), mark(trace, 'h')));
         }},
        {"counted: an overshooting move and a call, five rounds",
         [&](std::string& trace) {
             // Five rounds of 0.3 s end at 1.5 s, right at the ninetieth frame of a sixtieth of a
             // second, so the two sides must agree on whether that frame ends the chain.
             return Repeat::create(
                 Sequence::create(EaseBackOut::create(MoveBy::create(0.3f, {0, 4})),
                                  mark(trace, 'r')),
                 5);
         }},
        {"counted: one eased scale driven directly, four rounds",
         [](std::string&) {
             return Repeat::create(EaseIn::create(ScaleBy::create(0.2f, 1.1f), 2.0f), 4);
         }},
        {"counted: a million rounds of a fade, a turn and a rest",
         [](std::string&) {
             return Repeat::create(
                 Sequence::create(FadeTo::create(0.1f, 30), RotateBy::create(0.15f, 20.0f),
                                  DelayTime::create(0.05f)),
                 1000000);
         }},
        {"counted: rounds that take no time",
         [&](std::string& trace) {
             return Repeat::create(Sequence::create(MoveBy::create(0.0f, {1, 0}), mark(trace, 'z')),
                                   3);
         }},
        {"counted: no rounds at all",
         [](std::string&) {
             return Repeat::create(MoveBy::create(0.2f, {5, 5}), 0);
         }},
    };
    // Frame steps that land on and off the steps' ends (a quarter second exactly, and the float
    // just above it: a frame that ends a hair past a step must end that step).
    const float steps[] = {1.0f / 60.0f, 1.0f / 7.0f, 0.013f,
                           0.1f,         0.125f,      std::nextafter(0.25f, 1.0f)};
    for (const Case& c : cases) {
        for (float dt : steps) {
            const std::string where = std::string(c.name) + " dt " + std::to_string(dt);
            std::string runTrace, handTrace;
            Node* run = Node::create();
            scene->addChild(run);
            run->setPosition(10, 20);
            Twin hand{Node::create(), c.make(handTrace)};
            scene->addChild(hand.node);
            hand.node->setPosition(10, 20);
            Action* handle = run->runAction(c.make(runTrace));
            hand.action->startWithTarget(hand.node);
            for (int frame = 0; frame < 90; ++frame) {
                h.step(1, dt);
                hand.step(dt);
                expectSameState(run, hand.node, where + " frame " + std::to_string(frame));
                EXPECT_EQ(run->getNumberOfRunningActions(), hand.done ? 0 : 1) << where;
                if (::testing::Test::HasFailure()) return;
            }
            EXPECT_EQ(runTrace, handTrace) << where;
            // A finished action may already be freed, so the handle is used only while the chain
            // still runs. The twin can answer that for both, because the count check in the loop
            // has shown that they finish in the same frame.
            if (!hand.done) run->stopAction(handle);
            EXPECT_EQ(run->getNumberOfRunningActions(), 0) << where;
            run->removeFromParent();
            hand.node->removeFromParent();
        }
    }
}

// A frame of a held repeat-forever sequence is stepped in the quick way while the round's time
// is below its step's bound; every such time must pass the exact tests of the full step (the
// round goes on, the progress stays short of 1, the step goes on), over rounds from a hundred
// thousandth of a second to over an hour and steps of very different lengths.
TEST(FlatChainTest, StepBoundsStayInsideTheExactTests) {
    const float lengths[][3] = {
        {0.00001f, 0.00002f, 0.0f}, {0.03f, 0.4f, 0.0f},    {1.0f / 60.0f, 1.0f / 7.0f, 0.013f},
        {0.25f, 0.25f, 0.5f},       {3.7f, 0.001f, 100.0f}, {5000.0f, 0.1f, 0.0f}};
    for (const auto& l : lengths) {
        std::vector<std::unique_ptr<FiniteTimeAction>> parts;
        for (float d : l)
            if (d > 0.0f) parts.push_back(MoveBy::create(d, {1, 0}));
        auto forever = RepeatForever::create(Sequence::create(std::move(parts)));
        FlatChain chain;
        std::vector<FlatStep> steps;
        ASSERT_TRUE(flattenChain(*forever, chain, steps));
        for (const FlatStep& step : steps) {
            SCOPED_TRACE(testing::Message()
                         << "round " << chain.duration << " step ends " << step.end);
            // The last few times below the bound.
            double time = step.plainUntil;
            for (int i = 0; i < 4; ++i) {
                time = std::nextafter(time, 0.0);
                // Turning the time into a float fraction of the round and back loses precision:
                // floats just below 1 are about 0.00000006 apart, which is 0.0003 s in a round of
                // 5000 s. A time just short of a step's end can thus come back past it, so the
                // bound has to leave room for that.
                const float t = static_cast<float>(time * chain.inverseDuration);
                const double now = static_cast<double>(t) * chain.duration;
                EXPECT_LT(time + kIntervalEndSlack, chain.duration);
                EXPECT_LT(t, 1.0f);
                EXPECT_LT(now + kStepEndSlack, step.end);
            }
            // Guards the other side: a bound of 0 would pass the checks above and yet leave no
            // frame to the quick way. For a step from 0.03 to 0.43 s the bound must lie above
            // 0.23.
            EXPECT_GT(step.plainUntil, (step.begin + step.end) / 2)
                << "the bound leaves most of the step to the quick way";
        }
    }
}

TEST_F(EngineTest, HeldChainsStopCleanlyMidwayAndTheOthersGoOn) {
    // Three nodes on eased forever moves; the middle one's chain is stopped midway, then the
    // first one's node is removed. The others keep their own rounds (the held steps are packed
    // together as chains end) and a stopped chain's later steps never run.
    std::vector<Node*> nodes;
    std::vector<Action*> handles;
    std::string trace;
    for (int i = 0; i < 3; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        nodes.push_back(n);
        const char c = static_cast<char>('a' + i);
        handles.push_back(n->runAction(RepeatForever::create(Sequence::create(
            EaseInOut::create(MoveBy::create(0.5f, {10, 0}), 2.0f),
            CallFunc::create([&trace, c] { trace += c; }), DelayTime::create(0.5f)))));
    }
    h.advance(0.25f);
    const float stoppedAt = nodes[1]->getPositionX();
    EXPECT_NEAR(stoppedAt, 5.0f, 1e-4f);
    nodes[1]->stopAction(handles[1]);
    EXPECT_EQ(nodes[1]->getNumberOfRunningActions(), 0);
    EXPECT_EQ(nodes[1]->getActionByTag(Action::kInvalidTag), nullptr);
    // Now at 1.25 s. The calls due at 0.5 s have fired for the first and third node; the second
    // was stopped at 0.25 s, before its own.
    h.advance(1.0f);
    EXPECT_EQ(trace, "ac");
    EXPECT_EQ(nodes[1]->getPositionX(), stoppedAt) << "a stopped chain leaves its node be";
    nodes[0]->removeFromParent();
    // At 2.25 s the third node has two full rounds behind it (20) and is halfway through its third
    // move (5), which makes 25. Its call at 1.5 s added the last c; the first node was removed at
    // 1.25 s, too early to add another a.
    h.advance(1.0f);
    EXPECT_EQ(trace, "acc");
    EXPECT_NEAR(nodes[2]->getPositionX(), 25.0f, 1e-4f);
    h.advance(0.25f);
    EXPECT_NEAR(nodes[2]->getPositionX(), 30.0f, 1e-4f);
}

TEST_F(EngineTest, CallsInsideHeldChainsMayStopStartAndRemove) {
    Node* n = Node::create();
    scene->addChild(n);
    // Looked at after it removes itself.
    n->retain();
    Node* other = Node::create();
    scene->addChild(other);
    std::string trace;
    // Stepped later in the frame than the chain below: stopped by it before its turn.
    Node* later = Node::create();
    scene->addChild(later);
    // This chain makes its first call at 0.1 s, moves until 0.3 s and then removes its own node.
    // The removal ends the chain while it is being stepped, so the call after it must not run.
    n->runAction(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] {
            trace += "stop ";
            later->stopAllActions();
            // Enough new chains that the manager's arrays grow while this one is midway.
            for (int i = 0; i < 200; ++i) {
                Node* m = Node::create();
                other->addChild(m);
                // Started at 0.1 s with no time in the first frame, these finish moving at 0.3 s
                // and resting at 0.4 s. The counts of 200 and then 0 further down rest on those
                // times.
                m->runAction(
                    Sequence::create(MoveBy::create(0.2f, {1, 0}), DelayTime::create(0.1f)));
            }
            // Started during the frame: its first step has no time, its call runs at once.
            n->runAction(Sequence::create(CallFunc::create([&] { trace += "new "; }),
                                          ScaleTo::create(0.1f, 3.0f)));
        }),
        EaseSineOut::create(MoveBy::create(0.2f, {50, 0})), CallFunc::create([&] {
            trace += "remove ";
            n->removeFromParent();
        }),
        CallFunc::create([&] { trace += "never "; })));
    later->runAction(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { trace += "late "; })));
    h.advance(0.1f);
    EXPECT_EQ(trace, "stop new ");
    EXPECT_EQ(later->getNumberOfRunningActions(), 0);
    auto running = [&] {
        int count = 0;
        for (Node* m : other->getChildren()) count += m->getNumberOfRunningActions();
        return count;
    };
    EXPECT_EQ(running(), 200);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2);
    h.advance(0.1f);
    EXPECT_NEAR(n->getScaleX(), 3.0f, 1e-4f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    h.advance(0.1f);
    EXPECT_EQ(trace, "stop new remove ");
    EXPECT_NEAR(n->getPositionX(), 50.0f, 1e-4f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    for (Node* m : other->getChildren()) EXPECT_NEAR(m->getPositionX(), 1.0f, 1e-4f);
    EXPECT_EQ(running(), 200);
    h.advance(0.1f);
    EXPECT_EQ(running(), 0);
    h.advance(0.5f);
    EXPECT_EQ(trace, "stop new remove ");
    n->release();
}

// A call that pauses, resumes or takes out of the scene a node whose chain comes after its own in
// the frame: the node is held or stepped from that very frame on, as it then stands.
TEST_F(EngineTest, NodesPausedResumedOrTakenOutByACallChangeFromThatFrame) {
    struct Case {
        const char* name;
        bool pausedFirst;
        void (*call)(Node*);
        // Whether x grows from the call's frame on. Before that frame the opposite holds in each
        // case, so this one flag gives the expectation for both parts.
        bool movesAfter;
    };
    // removeFromParent(false) takes a node out without ending its actions, which lets the end of
    // the loop put it back and see the move go on.
    const Case cases[] = {
        {"paused", false, [](Node* n) { n->pause(); }, false},
        {"resumed", true, [](Node* n) { n->resume(); }, true},
        {"taken out of the scene", false, [](Node* n) { n->removeFromParent(false); }, false},
        // Its parent taken out: the node itself keeps its parent.
        {"under a layer taken out of the scene", false,
         [](Node* n) { n->getParent()->removeFromParent(false); }, false},
    };
    for (const Case& c : cases) {
        Node* caller = Node::create();
        scene->addChild(caller);
        Node* layer = Node::create();
        layer->retain();
        scene->addChild(layer);
        Node* n = Node::create();
        n->retain();
        // -1 stands for a call that has not run. frame is declared outside the loop because the
        // callback reads it to note when it fired.
        int callFrame = -1, frame = 0;
        // First, so that its call runs before the node's step of that frame.
        caller->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                               callFrame = frame;
                                               c.call(n);
                                           })));
        layer->addChild(n);
        // One point a frame, eased so that the quick loop's own maths is what moves it.
        n->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(0.0f), EaseIn::create(MoveBy::create(1.0f, {60, 0}), 1.0f))));
        if (c.pausedFirst) n->pause();
        std::vector<float> xs;
        for (; frame < 20; ++frame) {
            h.step();
            xs.push_back(n->getPositionX());
        }
        // Catches a call that did not run and makes sure that at least one pair of frames lies
        // before it, so the change itself is seen.
        ASSERT_GT(callFrame, 1) << c.name;
        // The pair ending at callFrame already shows the new behaviour: with the call in frame 5,
        // a node paused by it has moved in frame 4 and stands still in frame 5.
        for (int f = 1; f < 20; ++f)
            EXPECT_EQ(xs[f] > xs[f - 1], f >= callFrame ? c.movesAfter : !c.movesAfter)
                << c.name << ", frame " << f;
        if (!n->isRunning()) {
            // Back in the scene, it goes on from where it stood.
            if (!n->getParent()) layer->addChild(n);
            if (!layer->getParent()) scene->addChild(layer);
            // Sixty points in a second are one point a frame; a larger jump would mean that the
            // frames spent outside the scene had been counted.
            h.step();
            EXPECT_NEAR(n->getPositionX(), xs.back() + 1.0f, 1e-3f) << c.name;
        }
        n->release();
        layer->removeFromParent();
        layer->release();
        caller->removeFromParent();
    }
}

TEST_F(EngineTest, CountedRepeatsStoppedFromInsideARound) {
    // Ten rounds of a move and a call: one node stops its own actions in its third round's call,
    // another leaves the scene in its second; neither moves again, and a third one beside them
    // runs all ten rounds.
    int stopperCalls = 0, leaverCalls = 0, keeperCalls = 0;
    Node* stopper = Node::create();
    Node* leaver = Node::create();
    Node* keeper = Node::create();
    leaver->retain();
    for (Node* n : {stopper, leaver, keeper}) scene->addChild(n);
    stopper->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.1f, {1, 0}), CallFunc::create([&] {
                                            if (++stopperCalls == 3) stopper->stopAllActions();
                                        })),
                       10));
    leaver->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.1f, {1, 0}), CallFunc::create([&] {
                                            if (++leaverCalls == 2) leaver->removeFromParent();
                                        })),
                       10));
    keeper->runAction(
        Repeat::create(Sequence::create(EaseInOut::create(MoveBy::create(0.1f, {1, 0}), 2.0f),
                                        CallFunc::create([&] { ++keeperCalls; })),
                       10));
    h.advance(0.5f);
    EXPECT_EQ(stopperCalls, 3);
    EXPECT_EQ(leaverCalls, 2);
    EXPECT_EQ(stopper->getNumberOfRunningActions(), 0);
    EXPECT_EQ(leaver->getNumberOfRunningActions(), 0);
    // The move comes before the call within a round, so the round that ends the chain has still
    // moved its node in full: 3 points for three calls, 2 for two.
    EXPECT_NEAR(stopper->getPositionX(), 3.0f, 1e-4f);
    EXPECT_NEAR(leaver->getPositionX(), 2.0f, 1e-4f);
    h.advance(1.0f);
    EXPECT_EQ(stopperCalls, 3);
    EXPECT_EQ(leaverCalls, 2);
    EXPECT_NEAR(stopper->getPositionX(), 3.0f, 1e-4f);
    EXPECT_EQ(keeperCalls, 10);
    EXPECT_NEAR(keeper->getPositionX(), 10.0f, 1e-4f);
    EXPECT_EQ(keeper->getNumberOfRunningActions(), 0);
    leaver->release();
}

TEST_F(EngineTest, HeldChainsAnswerToTagsAndPause) {
    Node* n = Node::create();
    scene->addChild(n);
    Action* a = n->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), DelayTime::create(0.5f))));
    a->setTag(3);
    Action* b = n->runAction(EaseInOut::create(ScaleTo::create(1.0f, 2.0f), 2.0f));
    b->setTag(4);
    EXPECT_EQ(n->getActionByTag(3), a);
    EXPECT_EQ(n->getActionByTag(4), b);
    EXPECT_EQ(a->getTarget(), n);

    // The twin is stepped by hand only while n runs: paused frames do not count.
    Node* twin = Node::create();
    scene->addChild(twin);
    auto handMove = RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), DelayTime::create(0.5f)));
    auto handScale = EaseInOut::create(ScaleTo::create(1.0f, 2.0f), 2.0f);
    handMove->startWithTarget(twin);
    handScale->startWithTarget(twin);
    // Steps the scene in any case and the twin only when asked. The twin gets the same frame
    // length as the scene, since the comparisons below are exact.
    auto both = [&](int frames, bool running) {
        for (int i = 0; i < frames; ++i) {
            h.step();
            if (!running) continue;
            handMove->step(harness::Harness::kFrame);
            handScale->step(harness::Harness::kFrame);
        }
    };
    both(20, true);
    n->pause();
    both(40, false);
    EXPECT_EQ(n->getPositionX(), twin->getPositionX()) << "nothing moves while paused";
    n->resume();
    // With the 20 frames before the pause this makes 45 counted ones, or 0.75 s: the move is done
    // and resting, the scale is three quarters of the way through its time.
    both(25, true);
    EXPECT_EQ(n->getPositionX(), twin->getPositionX());
    EXPECT_EQ(n->getScaleX(), twin->getScaleX());

    n->stopActionByTag(4);
    EXPECT_EQ(n->getActionByTag(4), nullptr);
    EXPECT_EQ(n->getActionByTag(3), a);
    const float scale = n->getScaleX();
    // Brings the counted frames to 75, or 1.25 s, so the move is in its second round and the
    // position check still means something. The twin's scale is stepped along but no longer
    // compared.
    both(30, true);
    EXPECT_EQ(n->getScaleX(), scale) << "the stopped scale stays where it was";
    EXPECT_EQ(n->getPositionX(), twin->getPositionX());
    n->stopActionByTag(3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}
