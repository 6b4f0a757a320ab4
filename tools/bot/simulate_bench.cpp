// The bot over 50 seeds of each of the first ten levels of truck 1, headless, every item at its
// first level: win rate, mean margin to the target, and how many simulated seconds one wall
// second plays.
#include <benchmark/benchmark.h>

#include "bot/level_run.h"

namespace {

void BM_BotLevel(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    constexpr int kSeeds = 50;
    double wins = 0, margin = 0, marginShare = 0, sim = 0, wall = 0;
    for (auto _ : state) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            // A fresh store per run: no upgrades, no coins carried over.
            bot::setupHeadlessEngine(CURBSIDE_ASSET_MANIFEST_DIR, ":memory:");
            bot::LevelRunResult r = bot::playLevel(1, level, static_cast<uint32_t>(seed));
            wins += r.won ? 1 : 0;
            margin += r.progress - r.target;
            marginShare += r.target > 0 ? double(r.progress - r.target) / r.target : 0;
            sim += r.simSeconds;
            wall += r.wallSeconds;
        }
    }
    state.counters["win_rate"] = wins / kSeeds;
    state.counters["mean_margin"] = margin / kSeeds;
    state.counters["mean_margin_pct"] = 100 * marginShare / kSeeds;
    state.counters["sim_s_per_wall_s"] = wall > 0 ? sim / wall : 0;
}

}  // namespace

BENCHMARK(BM_BotLevel)->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kMillisecond);
