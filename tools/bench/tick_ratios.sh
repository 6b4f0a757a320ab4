#!/usr/bin/env bash
# tick_ratios.sh [ENGINE_BENCH...]: the director tick (drawn and hidden) against the flat easing
# loop, as ratios. On a shared machine the speed drifts by as much as two times over seconds, so
# each round runs all three benchmarks back to back (in a random order) and the ratio is worked
# out within the round; the median over the rounds is printed, with the least time of each.
# More than one build may be given: each is measured in turn. REPS sets the number of rounds.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -gt 0 ] || set -- build/tools/bench/engine_bench
for bench in "$@"; do
  "$bench" --benchmark_repetitions="${REPS:-21}" --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.05 --benchmark_format=json 2>/dev/null | python3 -c '
import json, statistics, sys
times = {}
for run in json.load(sys.stdin)["benchmarks"]:
    if run.get("run_type") == "iteration":
        times.setdefault(run["run_name"], {})[run["repetition_index"]] = run["cpu_time"]
flat = times["BM_FlatEaseLoop"]
drawn = times["BM_DirectorTick/draw:1"]
hidden = times["BM_DirectorTick/draw:0"]
def ratio(t):
    return statistics.median(t[i] / flat[i] for i in flat)
print(f"{sys.argv[1]}: least flat {min(flat.values()):.1f} us, drawn {min(drawn.values()):.1f} us, "
      f"hidden {min(hidden.values()):.1f} us; drawn/flat {ratio(drawn):.2f}x, "
      f"hidden/flat {ratio(hidden):.2f}x (median of {len(flat)} rounds)")
' "$bench"
done
