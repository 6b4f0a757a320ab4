#!/usr/bin/env bash
# render_ratios.sh [RENDER_BENCH...]: main-thread CPU a frame of the busy play area through the
# engine against the same frame's SDL calls replayed with plain SDL, as a ratio worked out within
# each round (the two run back to back in a random order), median over the rounds; with the draw
# calls of each. REPS sets the number of rounds. Headless unless SDL_VIDEODRIVER says otherwise.
set -euo pipefail
cd "$(dirname "$0")/../.."
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
[ $# -gt 0 ] || set -- build/tools/bench/render_bench
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for bench in "$@"; do
  "$bench" --benchmark_filter='BM_BusyPlayArea' --benchmark_repetitions="${REPS:-11}" \
    --benchmark_enable_random_interleaving=true --benchmark_format=json 2>/dev/null >"$out"
  python3 - "$bench" "$out" <<'PY'
import json, statistics, sys
sys.stdin = open(sys.argv[2])
times, calls = {}, {}
for run in json.load(sys.stdin)["benchmarks"]:
    if run.get("run_type") == "iteration":
        times.setdefault(run["run_name"], {})[run["repetition_index"]] = run["cpu_time"]
        calls[run["run_name"]] = run.get("draw_calls", 0)
OURS, PLAIN = "BM_BusyPlayArea/iterations:600", "BM_BusyPlayAreaPlain/iterations:600"
ours, plain = times[OURS], times[PLAIN]
r = statistics.median(ours[i] / plain[i] for i in ours if i in plain)
print(f"{sys.argv[1]}: least CPU a frame {min(ours.values()):.3f} ms ours "
      f"({calls[OURS]:.1f} draw calls), {min(plain.values()):.3f} ms "
      f"plain replay ({calls[PLAIN]:.0f} calls); "
      f"ours/plain {r:.2f}x (median of {len(ours)} rounds)")
PY
done
