"""Campaign mode of the balance report: the bot plays one truck from level 1 to 50 on one save, at
a person's pace, as a careful player would, and the report says how long a player needs to reach
level 50 and how much of that time goes on waiting for energy.

The player of a campaign:
- plays the levels in order on one save file (coins, diamonds, item levels and the reach level
  carry over from level to level, exactly as the game pays and unlocks them);
- retries a lost level up to 3 times (4 attempts in all) and stops the campaign there when the
  last attempt is lost too;
- after every won level opens the upgrade shelf (title, truck, level map, level start screen,
  upgrade) by taps through the desktop host's --input script and buys upgrades while the coins
  last, always the cheapest open item first; no paid boosters, no rewarded videos, no second
  chances;
- pays one energy an attempt. Energy follows the game's rules over real time: 10 at most, one
  back for every full 10 minutes since the refill timer started, the timer started by spending
  while it is off and restarted by every refill (the seconds past the last full interval are
  lost), the refill granted only while the menus are up. With no energy the player waits in the
  menus for the next one; the wait is worked out from the timer, not slept.

Real time of an attempt = the level's own game time (the host's sim_seconds at human pace) plus
MENU_SECONDS in the menus around it; a bought upgrade adds SHELF_SECONDS.
"""

import csv
import os
import sqlite3
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ENERGY_CAP = 10
REFILL_SECONDS = 600
ATTEMPTS = 4
LEVELS = 50
# A person's time in the menus around one attempt: reading the result popup and tapping on
# (about 3 s), the level map (3 s), the level start screen (3 s), play and the scene change (2 s).
MENU_SECONDS = 11.0
# Tapping an item on the shelf, reading its confirmation and tapping upgrade (about 4 s).
SHELF_SECONDS = 4.0
CAMPAIGN_COLUMNS = ("truck", "campaign", "level", "attempts", "won", "coins", "diamonds",
                    "upgrades", "energy_waits", "wait_seconds", "play_seconds", "clock_seconds")

FIRST_ITEM = 666
# The upgrade shelves' price buttons (design points, y up), place by place, as the shelf lays
# them out: trucks 1 and 2 carry 17 items, truck 3 carries 14.
SHELF_T12 = ([(x, 436) for x in (481, 651, 821, 991)]
             + [(x, 258) for x in (141, 311, 481, 651, 821, 991)]
             + [(x, 76) for x in (201, 381, 561, 741, 921)]
             + [(141, 436), (311, 436)])
SHELF_T3 = ([(x, 436) for x in (201, 381, 561, 741, 921)]
            + [(x, 258) for x in (201, 381, 561, 741, 921)]
            + [(x, 76) for x in (221, 401, 581, 761)])


def shelf_places(truck):
    return SHELF_T3 if truck == 3 else SHELF_T12


class Energy:
    """The wallet's energy and its refill timer, by the game's rules, on a clock in seconds."""

    def __init__(self):
        self.energy = ENERGY_CAP
        self.timer_start = None  # None: the timer is off

    def refill(self, now):
        """The menus' refill check at `now`."""
        if self.energy > ENERGY_CAP - 1 or self.timer_start is None:
            return
        elapsed = int(now - self.timer_start)
        if elapsed >= REFILL_SECONDS:
            self.energy = min(ENERGY_CAP, self.energy + elapsed // REFILL_SECONDS)
            self.timer_start = now
            if self.energy >= ENERGY_CAP:
                self.timer_start = None

    def spend(self, now):
        """One energy for a level start at `now`: the refill check first, and when there is no
        energy, the wait in the menus for the next one. Returns the seconds waited."""
        self.refill(now)
        waited = 0.0
        if self.energy < 1:
            # With no energy the timer runs (spending started it); the next refill comes when
            # its first full interval ends.
            if self.timer_start is None:
                self.timer_start = now
            ready = self.timer_start + REFILL_SECONDS
            waited = max(0.0, ready - now)
            self.refill(now + waited)
        self.energy -= 1
        if self.timer_start is None:
            self.timer_start = now + waited
        return waited


def read_store(path, truck):
    """coins, diamonds, reach level and {item: (level, price)} of the save at `path`."""
    db = sqlite3.connect(path)
    try:
        values = dict(db.execute("SELECT key, value FROM kv"))
    finally:
        db.close()

    def number(key, default=0):
        try:
            return int(values.get(key, default))
        except (TypeError, ValueError):
            return default

    items = {}
    for k in range(len(shelf_places(truck))):
        item = FIRST_ITEM + k
        items[item] = (number(f"setItemLevel_{truck}_{item}", -1),
                       number(f"setItemUpgradeCoin_{truck}_{item}", 0))
    return (number("GameCoin"), number("GameDiamond"), number(f"setReachLevel_{truck}", 1),
            items)


def plan_purchases(coins, items):
    """The upgrades a careful player buys in one visit: the cheapest open item first, while the
    coins last; an item once each visit (its next price is only known after the upgrade)."""
    bought = []
    for item, (level, price) in sorted(items.items(), key=lambda kv: (kv[1][1], kv[0])):
        if 1 <= level <= 3 and 0 < price <= coins:
            bought.append(item)
            coins -= price
    return bought


def level_box_point(reach):
    """The design point of level `reach`'s box on the level map, which opens scrolled to the row
    of the highest open level (view 305 high at y 326, rows 145 apart, content 1885 high)."""
    rows, cell, content, view = 12, 145.0, 1885.0, 305.0
    row = (reach - 1) // 4
    column = (reach - 1) % 4
    percent = min(100.0 / rows * row, 100.0) if reach > 4 else 0.0
    bottom = (326 - view / 2) - (1 - percent / 100) * (content - view)
    return 354 + cell * column, bottom + (content - 87) - cell * row


def under_banner(x, y):
    """Where a point of the menus is on the screen once the banner has loaded: the scene keeps
    0.85 of the screen's height, 7.5 % free at each edge."""
    return x, 0.075 * 640 + 0.85 * y


def shelf_script(truck, reach, items):
    """The --input script from the title to the shelf, buying `items` one after the other."""
    lines = ["# The campaign's visit to the upgrade shelf", "at 2.5 tap 878 221"]
    t = 4.5

    def tap(x, y):
        x, y = under_banner(x, y)
        lines.append(f"at {t:.1f} tap {x:.0f} {y:.0f}")

    for _ in range(truck - 1):
        tap(1050, 284)
        t += 1.0
    tap(568, 312)
    t += 1.5
    tap(*level_box_point(reach))
    t += 2.5
    tap(330, 421)
    t += 1.0
    places = shelf_places(truck)
    for item in items:
        tap(*places[item - FIRST_ITEM])
        t += 1.2
        tap(574, 180)
        t += 2.8
    lines.append(f"at {t:.1f} quit")
    return "\n".join(lines) + "\n"


def visit_shelf(host, env, store, truck, seed, work):
    """Buys upgrades by taps until none is affordable; returns the number bought."""
    total = 0
    for _ in range(20):
        coins, _, reach, items = read_store(store, truck)
        plan = plan_purchases(coins, items)
        if not plan:
            break
        script = os.path.join(work, "shelf.input")
        with open(script, "w") as f:
            f.write(shelf_script(truck, min(reach, LEVELS), plan))
        subprocess.run([host, "--headless", "--store", store, "--seed", str(seed), "--input",
                        script, "--analytics-log", os.path.join(work, "analytics.log")],
                       capture_output=True, text=True, env=env, timeout=300)
        _, _, _, after = read_store(store, truck)
        done = sum(1 for item in plan if after[item][0] > items[item][0])
        total += done
        if done == 0:
            break  # the taps bought nothing: no point trying the same again
    return total


def play_campaign(host, env, simulate, truck, campaign, work, last_level=LEVELS):
    """One campaign of one truck, from level 1 to `last_level`; a list of per-level rows."""
    store = os.path.join(work, "save.db")
    energy = Energy()
    clock = 0.0
    rows = []
    for level in range(1, last_level + 1):
        attempts, won, waits, waited, played = 0, False, 0, 0.0, 0.0
        upgrades = 0
        while attempts < ATTEMPTS and not won:
            attempts += 1
            wait = energy.spend(clock)
            if wait > 0:
                waits += 1
                waited += wait
                clock += wait
            seed = campaign * 10000 + level * 10 + attempts
            result, why = simulate(host, truck, level, seed, "human", store=store)
            if result is None:
                raise RuntimeError(f"truck {truck} level {level} seed {seed}: {why}")
            won = bool(result["won"])
            played += result["sim_seconds"]
            clock += result["sim_seconds"] + MENU_SECONDS
            energy.refill(clock)
        if won:
            upgrades = visit_shelf(host, env, store, truck, seed, work)
            clock += upgrades * SHELF_SECONDS
            energy.refill(clock)
        coins, diamonds, _, _ = read_store(store, truck)
        rows.append({"truck": truck, "campaign": campaign, "level": level, "attempts": attempts,
                     "won": int(won), "coins": coins, "diamonds": diamonds,
                     "upgrades": upgrades, "energy_waits": waits,
                     "wait_seconds": f"{waited:.0f}", "play_seconds": f"{played:.1f}",
                     "clock_seconds": f"{clock:.0f}"})
        if not won:
            break
    return rows


def run_campaigns(host, env, simulate, trucks, campaigns, jobs, out, last_level=LEVELS):
    jobs_list = [(t, c) for t in trucks for c in range(1, campaigns + 1)]

    def one(job):
        truck, campaign = job
        with tempfile.TemporaryDirectory(prefix=f"campaign-t{truck}-c{campaign}-") as work:
            rows = play_campaign(host, env, simulate, truck, campaign, work, last_level)
        print(f"  truck {truck} campaign {campaign}: {sum(int(r['won']) for r in rows)} levels "
              f"cleared", file=sys.stderr, flush=True)
        return rows

    rows = []
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for result in pool.map(one, jobs_list):
            rows.extend(result)
    path = os.path.join(out, "campaign.csv")
    with open(path, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=CAMPAIGN_COLUMNS)
        writer.writeheader()
        writer.writerows(rows)
    return rows, path


def summarise_campaigns(rows, last_level=LEVELS):
    """truck -> figures over its campaigns (a campaign is finished when it cleared
    `last_level`)."""
    out = {}
    for truck in sorted({int(r["truck"]) for r in rows}):
        mine = [r for r in rows if int(r["truck"]) == truck]
        by_campaign = {}
        for r in mine:
            by_campaign.setdefault(int(r["campaign"]), []).append(r)
        cleared, finished, clocks, waits, coins_left = [], [], [], [], []
        for levels in by_campaign.values():
            won = [r for r in levels if int(r["won"])]
            cleared.append(len(won))
            last = levels[-1]
            coins_left.append(int(last["coins"]))
            if len(won) == last_level:
                finished.append(True)
                clocks.append(float(last["clock_seconds"]))
                waits.append(sum(float(r["wait_seconds"]) for r in levels))
        attempts = {}
        for r in mine:
            attempts.setdefault(int(r["level"]), []).append(int(r["attempts"]))
        out[truck] = {
            "campaigns": len(by_campaign),
            "cleared": cleared,
            "finished": len(finished),
            "clock_hours": [c / 3600 for c in clocks],
            "wait_share": [w / c for w, c in zip(waits, clocks) if c > 0],
            "coins_left": coins_left,
            "attempts": {lvl: sum(a) / len(a) for lvl, a in sorted(attempts.items())},
        }
    return out


def draw_campaign_chart(rows, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    trucks = sorted({int(r["truck"]) for r in rows})
    fig, axes = plt.subplots(len(trucks), 2, figsize=(13, 3.4 * len(trucks)), squeeze=False)
    for (left, right), truck in zip(axes, trucks):
        mine = [r for r in rows if int(r["truck"]) == truck]
        for campaign in sorted({int(r["campaign"]) for r in mine}):
            levels = [r for r in mine if int(r["campaign"]) == campaign]
            xs = [int(r["level"]) for r in levels]
            left.plot(xs, [float(r["clock_seconds"]) / 3600 for r in levels], linewidth=1,
                      alpha=0.7)
            right.plot(xs, [int(r["coins"]) for r in levels], linewidth=1, alpha=0.7)
        attempts = {}
        for r in mine:
            attempts.setdefault(int(r["level"]), []).append(int(r["attempts"]))
        ax2 = left.twinx()
        ax2.bar(list(attempts), [sum(a) / len(a) for a in attempts.values()], color="#999999",
                alpha=0.35, width=0.8)
        ax2.set_ylim(0, ATTEMPTS * 2)
        ax2.set_ylabel("mean attempts (bars)")
        left.set_title(f"Truck {truck}: real time to each level (one line a campaign)")
        left.set_xlabel("level")
        left.set_ylabel("hours")
        left.grid(True, alpha=0.3)
        right.set_title(f"Truck {truck}: coins held after each level")
        right.set_xlabel("level")
        right.set_ylabel("coins")
        right.grid(True, alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def print_campaign_report(summary, last_level=LEVELS):
    for truck, s in summary.items():
        cleared = s["cleared"]
        print(f"truck {truck}: {s['campaigns']} campaigns, levels cleared "
              f"min {min(cleared)} / mean {sum(cleared) / len(cleared):.1f} / max {max(cleared)}, "
              f"{s['finished']} reached the end of level {last_level}")
        if s["clock_hours"]:
            hours = sorted(s["clock_hours"])
            share = sum(s["wait_share"]) / len(s["wait_share"])
            print(f"  real time to clear level {last_level}: median {hours[len(hours) // 2]:.1f} h "
                  f"(min {hours[0]:.1f}, max {hours[-1]:.1f}); waiting for energy "
                  f"{100 * share:.0f} % of it")
        coins = s["coins_left"]
        print(f"  coins left unspent at the end: mean {sum(coins) / len(coins):.0f} "
              f"(min {min(coins)}, max {max(coins)})")
        hard = [f"{lvl}:{a:.1f}" for lvl, a in s["attempts"].items() if a > 1.5]
        print("  mean attempts per level above 1.5: " + (", ".join(hard) if hard else "none"))
