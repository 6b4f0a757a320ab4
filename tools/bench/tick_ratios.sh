#!/usr/bin/env bash
# tick_ratios.sh [ENGINE_BENCH...]: the director tick (drawn and hidden, the common action and the
# mix of shapes) against the flat easing loop of the same number of sprites, as ratios, at 500,
# 2,000, 8,000 and 32,000 sprites. On a shared machine the speed drifts by as much as two times
# over seconds, so each round runs every benchmark back to back (in a random order) and each
# ratio is worked out within the round; the median over the rounds is printed, with the least
# time of each. More than one build may be given: each is measured in turn. REPS sets the number
# of rounds, FILTER a regular expression of the benchmarks to run (the flat loops always run).
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -gt 0 ] || set -- build/tools/bench/engine_bench
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for bench in "$@"; do
  "$bench" --benchmark_repetitions="${REPS:-21}" --benchmark_enable_random_interleaving=true \
    --benchmark_filter="${FILTER:-.}|BM_FlatEaseLoop" \
    --benchmark_min_time=0.05 --benchmark_format=json 2>/dev/null >"$out"
  python3 - "$bench" "$out" <<'PY'
import json, re, statistics, sys
sys.stdin = open(sys.argv[2])
times = {}
for run in json.load(sys.stdin)["benchmarks"]:
    if run.get("run_type") == "iteration":
        times.setdefault(run["run_name"], {})[run["repetition_index"]] = run["cpu_time"]
print(sys.argv[1])
print(f"{'sprites':>8} {'actions':>8} {'flat us':>9} {'drawn us':>9} {'hidden us':>9} {'drawn/flat':>10} {'hidden/flat':>11}")
for name in sorted(times, key=lambda n: (("mixed:1" in n), int(re.search(r"sprites:(\d+)", n).group(1)))):
    m = re.match(r"BM_DirectorTick/draw:1/sprites:(\d+)/mixed:(\d)$", name)
    if not m:
        continue
    n, mixed = m.groups()
    flat = times[f"BM_FlatEaseLoop/sprites:{n}"]
    drawn = times[name]
    hidden = times.get(f"BM_DirectorTick/draw:0/sprites:{n}/mixed:{mixed}", {})
    def ratio(t):
        common = [i for i in t if i in flat]
        return statistics.median(t[i] / flat[i] for i in common) if common else float("nan")
    least = lambda t: min(t.values()) if t else float("nan")
    print(f"{n:>8} {('mix' if mixed == '1' else 'common'):>8} {least(flat):9.1f} {least(drawn):9.1f} "
          f"{least(hidden):9.1f} {ratio(drawn):9.2f}x {ratio(hidden):10.2f}x")
rounds = len(next(iter(times.values())))
print(f"(median ratio of {rounds} rounds)")
PY
done
