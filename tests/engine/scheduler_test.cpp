#include <cmath>
#include <vector>

#include "engine_fixture.h"
#include "runtime/director.h"
#include "scene/node.h"

using stove::Node;

namespace {
struct StepCase {
    const char* name;
    float dt;
};
}  // namespace

class SchedulerDrift : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

// The n-th call of a 5.5 s timer lands on the first frame at or after n x 5.5 s of the node's
// running time, whatever the frame step; with a 3 s delay the calls land at 3 + n x 5.5.
TEST_P(SchedulerDrift, IntervalAndDelayedTimersKeepTheirBeat) {
    const float dt = GetParam().dt;
    Node* n = Node::create();
    scene->addChild(n);
    double now = 0.0;
    std::vector<double> plain, delayed;
    n->schedule([&](float) { plain.push_back(now); }, 5.5f, "plain");
    n->schedule([&](float) { delayed.push_back(now); }, 5.5f, Node::kRepeatForever, 3.0f,
                "delayed");
    int frames = 0;
    while (now < 60.0) {
        ++frames;
        now = frames * static_cast<double>(dt);
        h.step(1, dt);
    }
    ASSERT_EQ(plain.size(), 10u);
    for (size_t i = 0; i < plain.size(); ++i) {
        double due = (i + 1) * 5.5;
        EXPECT_GE(plain[i] + 1e-6, due) << "call " << i;
        EXPECT_LT(plain[i] - dt, due - 1e-6) << "call " << i << " came a frame late";
    }
    ASSERT_EQ(delayed.size(), 11u);
    for (size_t i = 0; i < delayed.size(); ++i) {
        double due = 3.0 + i * 5.5;
        EXPECT_GE(delayed[i] + 1e-6, due);
        EXPECT_LT(delayed[i] - dt, due - 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, SchedulerDrift,
                         ::testing::Values(StepCase{"sixtieth", 1.0f / 60.0f},
                                           StepCase{"seventh", 1.0f / 7.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, RepeatCountOnceAndLongFrames) {
    Node* n = Node::create();
    scene->addChild(n);
    int repeated = 0, once = 0;
    n->schedule([&](float) { ++repeated; }, 0.5f, 2, 0.0f, "r");  // fires 3 times
    n->scheduleOnce([&](float) { ++once; }, 1.0f, "once");
    // One long frame makes every call that is due.
    h.step(1, 10.0f);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(n->isScheduled("r"));
    EXPECT_FALSE(n->isScheduled("once"));

    // A frame of days (a host passing the time in the background) does not freeze the game in
    // catch-up: a bounded number of calls, and the beat stays on its grid afterwards.
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.1f, "beat");
    h.step(1, 1e6f + 0.05f);
    EXPECT_GT(ticks, 0);
    EXPECT_LE(ticks, 101);
    int before = ticks;
    h.advance(1.0f);
    EXPECT_EQ(ticks, before + 10);
}

TEST_F(EngineTest, RescheduleReplacesAndUnscheduleInsideCallbackStops) {
    Node* n = Node::create();
    scene->addChild(n);
    int a = 0, b = 0;
    n->schedule([&](float) { ++a; }, 1.0f, "k");
    h.advance(0.9f);
    // Same key again: the old timer is gone and the new one counts from now.
    n->schedule([&](float) { ++b; }, 1.0f, "k");
    h.advance(0.5f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    h.advance(0.6f);
    EXPECT_EQ(b, 1);

    int c = 0;
    n->schedule(
        [&](float) {
            ++c;
            n->unschedule("self");
        },
        0.0f, "self");
    h.step(5);
    EXPECT_EQ(c, 1);
}

TEST_F(EngineTest, NodesOutsideTheSceneOrPausedDoNotTick) {
    Node* outside = Node::create();
    outside->retain();
    int outsideCalls = 0;
    outside->schedule([&](float) { ++outsideCalls; }, 0.1f, "t");
    h.advance(1.0f);
    EXPECT_EQ(outsideCalls, 0);
    // Scheduled before it entered: starts counting on entering.
    scene->addChild(outside);
    outside->release();
    h.advance(0.25f);
    EXPECT_EQ(outsideCalls, 2);

    outside->pause();
    h.advance(1.0f);
    EXPECT_EQ(outsideCalls, 2);
    outside->resume();
    h.advance(0.1f);
    EXPECT_EQ(outsideCalls, 3);

    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* c = stove::create<Counter>();
    c->scheduleUpdate();
    scene->addChild(c);
    h.step(3);
    stove::director().pause();
    h.step(3);
    stove::director().resume();
    h.step(1);
    EXPECT_EQ(c->updates, 4);
}

TEST_F(EngineTest, CallbacksThatScheduleManyMoreKeepTheirBeat) {
    // A beat that, on each call, hangs a hundred short timers on nodes of their own: the timers
    // grow many times over while the beat makes its calls, three of them in one long frame.
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<float> beats;
    int shortCalls = 0;
    n->schedule(
        [&](float dt) {
            beats.push_back(dt);
            for (int i = 0; i < 100; ++i) {
                Node* m = Node::create();
                n->addChild(m);
                m->schedule([&](float) { ++shortCalls; }, 0.05f, "short");
            }
        },
        0.1f, "beat");
    h.step(1, 0.35f);
    EXPECT_EQ(beats, (std::vector<float>{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(shortCalls, 0) << "timers made during a frame start counting in the next one";
    EXPECT_EQ(stove::director().getScheduler().timerCount(), 301u);
    h.step(1, 0.05f);
    EXPECT_EQ(beats.size(), 4u);
    EXPECT_EQ(shortCalls, 300);
    n->unschedule("beat");
    h.step(1, 0.05f);
    EXPECT_EQ(beats.size(), 4u);
    EXPECT_EQ(shortCalls, 700);
}
