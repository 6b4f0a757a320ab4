// Cost of generating the longest level (level 50: 52 customers) from the level start screen,
// with every dish of the truck open, the store in memory and the debug log discarded.
#include <benchmark/benchmark.h>

#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "core/log.h"
#include "core/random.h"
#include "services/key_value_store.h"
#include "state/Globals.h"

namespace {

void prepare(int truck) {
    stove::store().open(":memory:");
    stove::random().seed(2024);
    stove::setLogSink([](const std::string&) {});
    RunningTruck = truck;
    RunningLevel = 50;
    setReachLevel(truck, 50);
    setItemStartAndEnd(truck);
    setupConfig(truck);
    EveryInit();
}

void BM_SetupLevel50(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        setupLevel();
        benchmark::DoNotOptimize(CustOrderV.data());
        benchmark::DoNotOptimize(LevelGoalValue.data());
    }
    stove::setLogSink({});
}

}  // namespace

BENCHMARK(BM_SetupLevel50)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
