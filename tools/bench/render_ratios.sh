#!/usr/bin/env bash
# render_ratios.sh [RENDER_BENCH...]: main-thread CPU a frame of the busy play area through the
# engine against the same frame's SDL calls replayed with plain SDL, as a ratio worked out within
# each round (the two run back to back in a random order), median over the rounds; with the draw
# calls of each. REPS sets the number of rounds. Headless unless SDL_VIDEODRIVER says otherwise.
# With ROUNDS=N the benchmarks given take turns N times (REPS rounds each, the order turned about
# every time), so that two builds compared see the same machine; the medians are over all rounds.
# A round whose draw calls are far from the usual (a build whose first play area of a run missed
# the pack's atlas index and drew every picture on its own) is left out and counted.
set -euo pipefail
cd "$(dirname "$0")/../.."
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
[ $# -gt 0 ] || set -- build/tools/bench/render_bench
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
benches=("$@")
for ((round = 0; round < ${ROUNDS:-1}; ++round)); do
  order=("${!benches[@]}")
  if ((round % 2 == 1)); then
    order=()
    for ((i = ${#benches[@]} - 1; i >= 0; --i)); do order+=("$i"); done
  fi
  for i in "${order[@]}"; do
    "${benches[$i]}" --benchmark_filter='BM_BusyPlayArea' --benchmark_repetitions="${REPS:-11}" \
      --benchmark_enable_random_interleaving=true --benchmark_format=json 2>/dev/null \
      >"$dir/$i.$round.json"
  done
done
for i in "${!benches[@]}"; do
  python3 - "${benches[$i]}" "$dir"/"$i".*.json <<'PY'
import json, statistics, sys
ours, plain, calls = [], [], {}
OURS, PLAIN = "BM_BusyPlayArea/iterations:600", "BM_BusyPlayAreaPlain/iterations:600"
ratios, left_out = [], 0
runs = [run for name in sys.argv[2:] for run in json.load(open(name))["benchmarks"]
        if run.get("run_type") == "iteration"]
usual = {n: statistics.median(r.get("draw_calls", 0) for r in runs if r["run_name"] == n)
         for n in (OURS, PLAIN)}
for name in sys.argv[2:]:
    times = {}
    for run in json.load(open(name))["benchmarks"]:
        if run.get("run_type") == "iteration":
            n, c = run["run_name"], run.get("draw_calls", 0)
            calls[n] = usual[n]
            if c > 1.5 * usual[n]:
                left_out += 1
                continue
            times.setdefault(n, {})[run["repetition_index"]] = run["cpu_time"]
    o, p = times.get(OURS, {}), times.get(PLAIN, {})
    ours += o.values()
    plain += p.values()
    ratios += [o[i] / p[i] for i in o if i in p]
print(f"{sys.argv[1]}: least CPU a frame {min(ours):.3f} ms ours "
      f"({calls[OURS]:.1f} draw calls), {min(plain):.3f} ms "
      f"plain replay ({calls[PLAIN]:.0f} calls); "
      f"(medians {statistics.median(ours):.3f} / {statistics.median(plain):.3f} ms); "
      f"ours/plain {statistics.median(ratios):.2f}x (median of {len(ratios)} rounds"
      + (f", {left_out} left out" if left_out else "") + ")")
PY
done
