// One director tick over a busy scene (500 to 32,000 sprites, one running action each, a tenth
// as many timers, null renderer) against the same easing maths in a hand-written flat loop; the
// actions are the common eased repeat, or a mix of sequences, spawns, counted repeats, eases
// and calls. Heap allocations
// are counted through the global operator new; a steady tick should make none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "action/actions.h"
#include "action/ease.h"
#include "backend/texture.h"
#include "runtime/director.h"
#include "scene/scene.h"
#include "scene/sprite.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// The counting operator new hands out malloc memory, so free() is the matching release; GCC
// cannot see that through the replaced operators and warns where they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// Nodes start on a cache line: their allocations are counted too.
void* operator new(std::size_t n, std::align_val_t align) {
    ++gAllocations;
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kGroups = 20;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRound = 1.0f;  // seconds one eased move takes
constexpr float kDistance = 20.0f;

// The actions each sprite runs: the common one (a repeat-forever of a delay and an eased move, as
// the screens' idle animations are), or a mix of the shapes the game's effects are made of.
enum class Shapes { Common, Mixed };

std::unique_ptr<stove::Action> commonAction(int i) {
    // Every sprite phase-shifted so the eases are spread over their whole curve.
    return stove::RepeatForever::create(stove::Sequence::create(
        stove::DelayTime::create(static_cast<float>(i % 7) * 0.01f),
        stove::EaseInOut::create(stove::MoveBy::create(kRound, {kDistance, 0}), 2.0f)));
}

std::unique_ptr<stove::Action> mixedAction(int i, long long& calls) {
    const float phase = static_cast<float>(i % 7) * 0.01f;
    switch (i % 5) {
        case 0:
            return commonAction(i);
        case 1:
            // A pulse while moving: a spawn of a move and a sequence of scales.
            return stove::RepeatForever::create(stove::Spawn::create(
                stove::MoveBy::create(kRound, {kDistance, 0}),
                stove::Sequence::create(stove::ScaleTo::create(kRound / 2 + phase, 1.2f),
                                        stove::ScaleTo::create(kRound / 2, 1.0f))));
        case 2:
            // A counted repeat of an overshooting move that reports each round.
            return stove::Repeat::create(
                stove::Sequence::create(
                    stove::EaseBackOut::create(stove::MoveBy::create(kRound + phase, {0, 4})),
                    stove::CallFunc::create([&calls] { ++calls; })),
                1000000);
        case 3:
            // A blink: fade out and in, then a call.
            return stove::RepeatForever::create(stove::Sequence::create(
                stove::FadeTo::create(kRound / 2 + phase, 80), stove::FadeTo::create(kRound / 2, 255),
                stove::CallFunc::create([&calls] { ++calls; })));
        default:
            // A bounce of a turn, then a rest.
            return stove::RepeatForever::create(stove::Sequence::create(
                stove::EaseBounceOut::create(stove::RotateBy::create(kRound, 30.0f)),
                stove::DelayTime::create(0.2f + phase)));
    }
}

// One director tick over a scene of `sprites` sprites, each running one action, a tenth of them
// with a timer. range(0): drawn (1) or hidden (0); range(1): sprites; range(2): the shapes.
void BM_DirectorTick(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    const auto sprites = static_cast<int>(state.range(1));
    const auto shapes = static_cast<Shapes>(state.range(2));
    stove::Director& d = stove::director();
    d.reset();
    auto texture = std::make_shared<stove::Texture>("bench.png", stove::Size(32, 32));
    stove::Scene* scene = stove::Scene::create();
    d.runWithScene(scene);
    long long timerCalls = 0, actionCalls = 0;
    const int timers = sprites / 10;
    int made = 0;
    for (int g = 0; g < kGroups; ++g) {
        stove::Node* group = stove::Node::create();
        scene->addChild(group, g);
        for (int i = 0; i < sprites / kGroups; ++i, ++made) {
            stove::Sprite* s = stove::Sprite::createWithTexture(texture);
            // On the frame at every size, so that each is drawn.
            s->setPosition(static_cast<float>(made % 1000), static_cast<float>((made / 10) % 640));
            group->addChild(s, i % 3);
            s->runAction(shapes == Shapes::Common ? commonAction(made)
                                                  : mixedAction(made, actionCalls));
            if (made < timers)
                s->schedule([&timerCalls](float) { ++timerCalls; }, 0.25f + 0.001f * made, "t");
        }
    }
    // Without drawing: the same tick with the scene hidden, to show what the drawing costs.
    scene->setVisible(draw);
    // Warm up: the frame buffers reach their steady size.
    for (int i = 0; i < 120; ++i) d.tick(kDt);

    long long allocsBefore = gAllocations.load();
    long long ticks = 0;
    for (auto _ : state) {
        d.tick(kDt);
        ++ticks;
    }
    long long allocs = gAllocations.load() - allocsBefore;
    state.counters["allocs_per_tick"] = static_cast<double>(allocs) / static_cast<double>(ticks);
    state.counters["actions"] = static_cast<double>(d.getActionManager().size());
    state.counters["timers"] = static_cast<double>(d.getScheduler().timerCount());
    state.counters["quads"] = static_cast<double>(d.getDrawList().quadCount());
    benchmark::DoNotOptimize(timerCalls);
    benchmark::DoNotOptimize(actionCalls);
    d.reset();
}

constexpr int64_t kSizes[] = {500, 2000, 8000, 32000};

void tickArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"draw", "sprites", "mixed"});
    for (int64_t mixed : {0, 1})
        for (int64_t n : kSizes)
            for (int64_t draw : {1, 0}) b->Args({draw, n, mixed});
}
BENCHMARK(BM_DirectorTick)->Apply(tickArgs)->Unit(benchmark::kMicrosecond);

// The common action's maths by hand over `sprites` sprites: advance, wrap the round, ease,
// place; and a tenth as many timers.
void BM_FlatEaseLoop(benchmark::State& state) {
    const auto nodes = static_cast<int>(state.range(0));
    const int timerCount = nodes / 10;
    std::vector<double> elapsed(static_cast<size_t>(nodes));
    std::vector<float> base(static_cast<size_t>(nodes)), x(static_cast<size_t>(nodes)),
        delay(static_cast<size_t>(nodes));
    for (size_t i = 0; i < base.size(); ++i) {
        base[i] = static_cast<float>(i % 1000);
        delay[i] = static_cast<float>(i % 7) * 0.01f;
    }
    std::vector<double> timers(static_cast<size_t>(timerCount));
    long long timerCalls = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < base.size(); ++i) {
            const double round = delay[i] + kRound;
            elapsed[i] += kDt;
            if (elapsed[i] >= round) {
                elapsed[i] -= round;
                base[i] += kDistance;
            }
            double t = elapsed[i] - delay[i];
            float e = t <= 0.0 ? 0.0f
                               : stove::easeValue(stove::EaseCurve::InOut,
                                                  static_cast<float>(t / kRound), 2.0f);
            x[i] = base[i] + kDistance * e;
        }
        for (double& t : timers) {
            t += kDt;
            if (t >= 0.25) {
                t -= 0.25;
                ++timerCalls;
            }
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(timerCalls);
}
BENCHMARK(BM_FlatEaseLoop)->ArgName("sprites")->Arg(500)->Arg(2000)->Arg(8000)->Arg(32000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
