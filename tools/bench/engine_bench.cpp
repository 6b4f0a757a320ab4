// One director tick over a busy scene (2,000 sprites, 2,000 running eased actions, 200 timers,
// null renderer) against the same easing maths in a hand-written flat loop. Heap allocations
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

constexpr int kNodes = 2000;
constexpr int kGroups = 20;
constexpr int kTimers = 200;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRound = 1.0f;  // seconds one eased move takes
constexpr float kDistance = 20.0f;

void BM_DirectorTick(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    stove::Director& d = stove::director();
    d.reset();
    auto texture = std::make_shared<stove::Texture>("bench.png", stove::Size(32, 32));
    stove::Scene* scene = stove::Scene::create();
    d.runWithScene(scene);
    long long timerCalls = 0;
    int made = 0;
    for (int g = 0; g < kGroups; ++g) {
        stove::Node* group = stove::Node::create();
        scene->addChild(group, g);
        for (int i = 0; i < kNodes / kGroups; ++i, ++made) {
            stove::Sprite* s = stove::Sprite::createWithTexture(texture);
            s->setPosition(static_cast<float>(made % 1000), static_cast<float>(made / 10));
            group->addChild(s, i % 3);
            // Every sprite phase-shifted so the eases are spread over their whole curve.
            s->runAction(stove::RepeatForever::create(stove::Sequence::create(
                stove::DelayTime::create(static_cast<float>(made % 7) * 0.01f),
                stove::EaseInOut::create(stove::MoveBy::create(kRound, {kDistance, 0}), 2.0f))));
            if (made < kTimers)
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
    d.reset();
}
BENCHMARK(BM_DirectorTick)->ArgName("draw")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same per-action maths by hand: advance, wrap the round, ease, place.
void BM_FlatEaseLoop(benchmark::State& state) {
    std::vector<double> elapsed(kNodes);
    std::vector<float> base(kNodes), x(kNodes), delay(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        base[i] = static_cast<float>(i % 1000);
        delay[i] = static_cast<float>(i % 7) * 0.01f;
    }
    std::vector<double> timers(kTimers);
    long long timerCalls = 0;
    for (auto _ : state) {
        for (int i = 0; i < kNodes; ++i) {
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
        for (int i = 0; i < kTimers; ++i) {
            timers[i] += kDt;
            if (timers[i] >= 0.25) {
                timers[i] -= 0.25;
                ++timerCalls;
            }
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(timerCalls);
}
BENCHMARK(BM_FlatEaseLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
