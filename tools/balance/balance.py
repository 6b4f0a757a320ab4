#!/usr/bin/python3
"""Balance report: the bot plays every level of every truck over a set of seeds, at full and at
human pace, and the results go into a CSV (one row a run) and a PNG chart of the win rate by
level, one panel a truck, one line a pace.

Each run is one `curbside --simulate --truck T --level L --seed S --pace P` (the desktop host's
bot-played level, headless, on a fresh in-memory store), run side by side over the machine's
cores. A truck takes part when the host can play its first level; a truck without a kitchen yet
is named and left out, so new trucks join the report as soon as the host plays them.

    tools/balance/balance.py --out /tmp/balance
    tools/balance/balance.py --trucks 1 --levels 1-10 --seeds 50 --out /tmp/early

With --campaign the bot plays each truck from level 1 to 50 on one save instead, at a person's
pace, retrying lost levels and buying upgrades on the shelf by taps (tools/balance/campaign.py):

    tools/balance/balance.py --campaign --campaigns 10 --out /tmp/campaign
"""

import argparse
import csv
import json
import os
import re
import subprocess
import sys
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campaign  # noqa: E402

PACES = ("full", "human")
COLUMNS = ("truck", "level", "seed", "pace", "won", "margin", "served", "lost", "sim_seconds")
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_HOST = os.path.join(HERE, "..", "..", "build", "hosts", "desktop", "curbside")
# A level that has not ended after this much wall time is reported as not played.
RUN_TIMEOUT = 600


def parse_range(text, low, high, what):
    """'1-10,15' -> [1..10, 15], each within low..high."""
    out = []
    for part in text.split(","):
        part = part.strip()
        if not part:
            continue
        first, _, last = part.partition("-")
        try:
            a = int(first)
            b = int(last) if last else a
        except ValueError:
            raise argparse.ArgumentTypeError(f"{what}: '{part}' is not a number or a range")
        if a > b or a < low or b > high:
            raise argparse.ArgumentTypeError(f"{what}: '{part}' is outside {low}-{high}")
        out.extend(range(a, b + 1))
    if not out:
        raise argparse.ArgumentTypeError(f"{what}: nothing given")
    return sorted(set(out))


def parse_paces(text):
    """'full', 'human', 'both' or a list of them ('full,human') -> the paces in report order."""
    wanted = set()
    for part in text.split(","):
        part = part.strip()
        if not part:
            continue
        if part == "both":
            wanted.update(PACES)
        elif part in PACES:
            wanted.add(part)
        else:
            raise argparse.ArgumentTypeError(f"--paces: '{part}' is not full, human or both")
    if not wanted:
        raise argparse.ArgumentTypeError("--paces takes full, human or both")
    return [p for p in PACES if p in wanted]


def host_env():
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    return env


def simulate(host, truck, level, seed, pace, store=None):
    """One bot-played level: the host's JSON line as a dict, or None when it was not played.
    With `store` the level is played on that save file (it pays and unlocks into it)."""
    cmd = [host, "--simulate", "--truck", str(truck), "--level", str(level),
           "--seed", str(seed), "--pace", pace]
    if store is not None:
        cmd += ["--store", store]
    try:
        done = subprocess.run(cmd, capture_output=True, text=True, env=host_env(),
                              timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, f"no end after {RUN_TIMEOUT} s"
    line = next((l for l in done.stdout.splitlines() if l.startswith("{")), None)
    if done.returncode != 0 or line is None:
        why = (done.stderr.strip().splitlines() or [f"exit code {done.returncode}"])[-1]
        return None, why
    try:
        return json.loads(line), ""
    except json.JSONDecodeError:
        return None, f"unreadable line: {line[:80]}"


def host_truck_count(host):
    """How many trucks the host's game has, as its --help names them; None when it does not say."""
    try:
        done = subprocess.run([host, "--help"], capture_output=True, text=True, env=host_env(),
                              timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return None
    found = re.search(r"of truck T \(1-(\d+)\)", done.stdout)
    return int(found.group(1)) if found else None


def playable_trucks(host, trucks):
    """The trucks whose first level the host plays, and why the others are left out."""
    kept, left = [], {}
    for truck in trucks:
        result, why = simulate(host, truck, 1, 1, "full")
        if result is None:
            left[truck] = why
        else:
            kept.append(truck)
    return kept, left


def plan_runs(trucks, levels, seeds, early_levels, early_seeds, paces):
    runs = []
    for truck in trucks:
        for level in levels:
            count = early_seeds if level in early_levels else seeds
            for seed in range(1, count + 1):
                for pace in paces:
                    runs.append((truck, level, seed, pace))
    return runs


def row_of(run, result):
    truck, level, seed, pace = run
    return {
        "truck": truck,
        "level": level,
        "seed": seed,
        "pace": pace,
        "won": 1 if result["won"] else 0,
        "margin": result["progress"] - result["target"],
        "served": result["served"],
        "lost": result["lost"],
        "sim_seconds": f'{result["sim_seconds"]:.2f}',
    }


def summarise(rows):
    """(truck, pace, level) -> (runs, win rate, mean margin)."""
    groups = defaultdict(list)
    for r in rows:
        groups[(int(r["truck"]), r["pace"], int(r["level"]))].append(r)
    out = {}
    for key, group in groups.items():
        wins = sum(int(r["won"]) for r in group)
        margin = sum(int(r["margin"]) for r in group)
        out[key] = (len(group), wins / len(group), margin / len(group))
    return out


def hard_levels(summary, truck, human_below=0.5, full_below=0.8):
    """Levels of a truck the human-paced bot wins under 50 % and the full-speed bot under 80 %."""
    levels = sorted({level for (t, _, level) in summary if t == truck})
    return [level for level in levels
            if summary.get((truck, "human", level), (0, 1.0, 0))[1] < human_below
            and summary.get((truck, "full", level), (0, 1.0, 0))[1] < full_below]


def draw_chart(summary, trucks, paces, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    colours = {"full": "#1f77b4", "human": "#d62728"}
    fig, axes = plt.subplots(len(trucks), 1, figsize=(12, 3.2 * len(trucks)), squeeze=False,
                             sharex=True)
    for ax, truck in zip(axes[:, 0], trucks):
        for pace in paces:
            points = sorted((level, 100 * rate) for (t, p, level), (_, rate, _) in summary.items()
                            if t == truck and p == pace)
            if not points:
                continue
            xs, ys = zip(*points)
            ax.plot(xs, ys, marker="o", markersize=3, linewidth=1.4, color=colours.get(pace),
                    label=f"{pace} pace")
        ax.axhline(80, color="#1f77b4", linestyle=":", linewidth=0.8)
        ax.axhline(50, color="#d62728", linestyle=":", linewidth=0.8)
        ax.set_ylim(-5, 105)
        ax.set_xlim(0.5, 50.5)
        ax.set_ylabel("win rate (%)")
        ax.set_title(f"Truck {truck}")
        ax.grid(True, alpha=0.3)
        ax.legend(loc="lower left")
    axes[-1, 0].set_xlabel("level")
    axes[-1, 0].set_xticks(range(1, 51, 1 if len(trucks) == 1 else 2))
    fig.suptitle("Bot win rate by level (dotted: 80 % and 50 %)")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def run_campaign_report(args, trucks, levels):
    # A campaign always starts at level 1; --levels only says where it stops.
    last = max(levels)
    print(f"{args.campaigns} campaigns a truck over {args.jobs} cores: trucks {trucks}",
          file=sys.stderr)
    try:
        rows, csv_path = campaign.run_campaigns(args.host, host_env(), simulate, trucks,
                                                args.campaigns, args.jobs, args.out, last)
    except RuntimeError as e:
        print(f"campaign stopped: {e}", file=sys.stderr)
        return 1
    chart_path = os.path.join(args.out, "campaign.png")
    campaign.draw_campaign_chart(rows, chart_path)
    campaign.print_campaign_report(campaign.summarise_campaigns(rows, last), last)
    print(f"wrote {csv_path} and {chart_path}", file=sys.stderr)
    return 0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--host", default=DEFAULT_HOST, help="the curbside binary (default: build/)")
    ap.add_argument("--trucks", help="trucks to play, e.g. 1-3 or 1,3 (default: every truck)")
    ap.add_argument("--levels", default="1-50", help="levels to play, e.g. 1-50")
    ap.add_argument("--seeds", type=int, default=10, help="seeds a level (1..N)")
    ap.add_argument("--early-levels", default="1-10",
                    help="levels that get --early-seeds seeds instead")
    ap.add_argument("--early-seeds", type=int, default=50, help="seeds an early level")
    ap.add_argument("--paces", default="full,human", help="full, human or both")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                    help="levels played at once (default: every core)")
    ap.add_argument("--out", required=True, help="folder for balance.csv and balance.png")
    ap.add_argument("--campaign", action="store_true",
                    help="play each truck from level 1 to 50 (or the last of --levels) on one "
                         "save at human pace (campaign.csv, campaign.png)")
    ap.add_argument("--campaigns", type=int, default=10, help="campaigns a truck (--campaign)")
    args = ap.parse_args(argv)

    if not os.access(args.host, os.X_OK):
        ap.error(f"no curbside binary at {args.host} (build it, or give --host)")
    truck_count = host_truck_count(args.host)
    if truck_count is None:
        ap.error(f"{args.host} does not say how many trucks it has (its --help)")
    try:
        trucks = parse_range(args.trucks or f"1-{truck_count}", 1, truck_count, "--trucks")
        levels = parse_range(args.levels, 1, 50, "--levels")
        early = set(parse_range(args.early_levels, 1, 50, "--early-levels"))
    except argparse.ArgumentTypeError as e:
        ap.error(str(e))
    try:
        paces = parse_paces(args.paces)
    except argparse.ArgumentTypeError as e:
        ap.error(str(e))
    if args.seeds < 1 or args.early_seeds < 1 or args.jobs < 1:
        ap.error("--seeds, --early-seeds and --jobs must be at least 1")
    if args.campaigns < 1:
        ap.error("--campaigns must be at least 1")
    os.makedirs(args.out, exist_ok=True)

    trucks, left_out = playable_trucks(args.host, trucks)
    for truck, why in sorted(left_out.items()):
        print(f"truck {truck}: left out, the host does not play it ({why})", file=sys.stderr)
    if not trucks:
        print("no truck to play", file=sys.stderr)
        return 1
    if args.campaign:
        return run_campaign_report(args, trucks, levels)

    runs = plan_runs(trucks, levels, args.seeds, early, args.early_seeds, paces)
    print(f"{len(runs)} runs over {args.jobs} cores: trucks {trucks}, paces {paces}",
          file=sys.stderr)
    rows, failed = [], []
    # Each run is its own process; the threads only wait on them.
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [(run, pool.submit(simulate, args.host, *run)) for run in runs]
        for n, (run, future) in enumerate(futures, 1):
            result, why = future.result()
            if result is None:
                failed.append((run, why))
            else:
                rows.append(row_of(run, result))
            if n % 200 == 0:
                print(f"  {n}/{len(runs)}", file=sys.stderr)

    csv_path = os.path.join(args.out, "balance.csv")
    with open(csv_path, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=COLUMNS)
        writer.writeheader()
        writer.writerows(rows)

    summary = summarise(rows)
    summary_path = os.path.join(args.out, "summary.csv")
    with open(summary_path, "w", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(("truck", "pace", "level", "runs", "win_rate", "mean_margin"))
        for (truck, pace, level), (count, rate, margin) in sorted(summary.items()):
            writer.writerow((truck, pace, level, count, f"{rate:.3f}", f"{margin:.1f}"))

    chart_path = os.path.join(args.out, "balance.png")
    draw_chart(summary, trucks, paces, chart_path)

    for truck in trucks:
        print(f"truck {truck}  level  " + "  ".join(f"{p:>5} win  margin" for p in paces))
        for level in levels:
            cells = []
            for pace in paces:
                count, rate, margin = summary.get((truck, pace, level), (0, 0.0, 0.0))
                cells.append(f"{100 * rate:8.0f}% {margin:7.1f}" if count else f"{'-':>17}")
            print(f"        {level:5d}  " + "  ".join(cells))
        if set(paces) == set(PACES):
            hard = hard_levels(summary, truck)
            print(f"truck {truck}: human pace under 50 % and full pace under 80 %: "
                  + (", ".join(map(str, hard)) if hard else "none"))
    for run, why in failed:
        print(f"not played: truck {run[0]} level {run[1]} seed {run[2]} {run[3]}: {why}",
              file=sys.stderr)
    print(f"wrote {csv_path}, {summary_path} and {chart_path}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
