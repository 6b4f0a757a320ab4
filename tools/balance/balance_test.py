#!/usr/bin/python3
"""The balance report on a small run: two levels of truck 1, two seeds, both paces. Checks the
CSV's rows and columns, the chart, and the rule that names the hard levels.

    balance_test.py CURBSIDE_BINARY
"""

import argparse
import csv
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance  # noqa: E402
import campaign  # noqa: E402

HOST = None


class SmallRun(unittest.TestCase):
    def test_rows_chart_and_summary(self):
        with tempfile.TemporaryDirectory(prefix="balance-") as out:
            code = balance.main(["--host", HOST, "--trucks", "1", "--levels", "1-2", "--seeds",
                                 "1", "--early-levels", "2", "--early-seeds", "2", "--jobs", "2",
                                 "--out", out])
            self.assertEqual(code, 0)
            with open(os.path.join(out, "balance.csv")) as f:
                rows = list(csv.DictReader(f))
            self.assertEqual(tuple(rows[0].keys()), balance.COLUMNS)
            # Level 1 one seed, level 2 two seeds, each at both paces.
            runs = sorted((r["level"], r["seed"], r["pace"]) for r in rows)
            self.assertEqual(runs, [("1", "1", "full"), ("1", "1", "human"),
                                    ("2", "1", "full"), ("2", "1", "human"),
                                    ("2", "2", "full"), ("2", "2", "human")])
            for r in rows:
                self.assertEqual(r["truck"], "1")
                self.assertIn(r["won"], ("0", "1"))
                self.assertGreater(float(r["sim_seconds"]), 5.0)
                self.assertGreater(int(r["served"]), 0)
                # A won level reached its target.
                if r["won"] == "1":
                    self.assertGreaterEqual(int(r["margin"]), 0)
            with open(os.path.join(out, "balance.png"), "rb") as f:
                picture = f.read()
            self.assertTrue(picture.startswith(b"\x89PNG"))
            self.assertGreater(len(picture), 10000)
            with open(os.path.join(out, "summary.csv")) as f:
                summary = list(csv.DictReader(f))
            self.assertEqual(len(summary), 4)
            level2 = [s for s in summary if s["level"] == "2"]
            self.assertEqual({s["runs"] for s in level2}, {"2"})

    def test_trucks_are_those_the_host_names(self):
        self.assertEqual(balance.host_truck_count(HOST), 3)
        with tempfile.TemporaryDirectory(prefix="balance-") as out:
            with self.assertRaises(SystemExit) as refused:
                balance.main(["--host", HOST, "--trucks", "3-4", "--out", out])
            self.assertEqual(refused.exception.code, 2)
            self.assertEqual(os.listdir(out), [])

    def test_a_truck_the_host_cannot_play_is_left_out(self):
        kept, left = balance.playable_trucks(HOST, [1])
        self.assertEqual((kept, left), ([1], {}))
        kept, left = balance.playable_trucks("/bin/false", [2])
        self.assertEqual(kept, [])
        self.assertIn(2, left)


class Campaign(unittest.TestCase):
    def test_a_short_campaign_pays_buys_upgrades_by_taps_and_counts_energy(self):
        with tempfile.TemporaryDirectory(prefix="campaign-") as out:
            code = balance.main(["--host", HOST, "--campaign", "--trucks", "1", "--levels", "1-3",
                                 "--campaigns", "1", "--jobs", "1", "--out", out])
            self.assertEqual(code, 0)
            with open(os.path.join(out, "campaign.csv")) as f:
                rows = list(csv.DictReader(f))
            self.assertEqual(tuple(rows[0].keys()), campaign.CAMPAIGN_COLUMNS)
            self.assertEqual([r["level"] for r in rows], ["1", "2", "3"])
            for r in rows:
                self.assertTrue(1 <= int(r["attempts"]) <= campaign.ATTEMPTS)
                # Ten energy cover three levels: nobody waits yet.
                self.assertEqual((r["energy_waits"], r["wait_seconds"]), ("0", "0"))
            # The first win pays 100 + its coins; the shelf's cheapest items cost under 60, so
            # the careful player buys some at once, with taps, and keeps what they did not cost.
            first = rows[0]
            self.assertEqual(first["won"], "1")
            self.assertGreater(int(first["upgrades"]), 0)
            self.assertLess(int(first["coins"]), 100)
            self.assertEqual(int(first["diamonds"]), 25)
            clock = [int(r["clock_seconds"]) for r in rows]
            self.assertEqual(clock, sorted(clock))
            with open(os.path.join(out, "campaign.png"), "rb") as f:
                self.assertTrue(f.read().startswith(b"\x89PNG"))


class EnergyRules(unittest.TestCase):
    def test_spending_waits_and_refills_follow_the_wallet(self):
        # (spends at these times, then the energy, the timer's start and the seconds waited)
        cases = [
            ([0], 9, 0, 0),                                   # spending starts the timer
            ([0, 100, 200], 7, 0, 0),                         # a running timer keeps its start
            ([0] + [10 * i for i in range(1, 10)] + [200], 0, 600, 400),  # the 11th waits
            ([0, 700], 9, 700, 0),                            # refilled at 700, spent again
        ]
        for spends, energy, start, waited in cases:
            e = campaign.Energy()
            total = sum(e.spend(t) for t in spends)
            self.assertEqual((e.energy, e.timer_start, total), (energy, start, waited),
                             msg=str(spends))

    def test_a_refill_drops_the_seconds_past_the_last_full_interval(self):
        e = campaign.Energy()
        e.energy, e.timer_start = 7, 0
        e.refill(1250)
        self.assertEqual((e.energy, e.timer_start), (9, 1250))
        e.refill(1849)
        self.assertEqual(e.energy, 9)
        e.refill(1850)
        self.assertEqual((e.energy, e.timer_start), (10, None))
        e.refill(99999)
        self.assertEqual(e.energy, 10)

    def test_the_careful_player_buys_the_cheapest_open_items_first(self):
        items = {666: (1, 50), 667: (2, 30), 668: (-1, 10), 669: (4, 5), 670: (3, 45)}
        self.assertEqual(campaign.plan_purchases(80, items), [667, 670])
        self.assertEqual(campaign.plan_purchases(29, items), [])


class Rules(unittest.TestCase):
    def test_paces(self):
        self.assertEqual(balance.parse_paces("both"), ["full", "human"])
        self.assertEqual(balance.parse_paces("human,full"), ["full", "human"])
        self.assertEqual(balance.parse_paces("human"), ["human"])
        for bad in ("", "slow", "both,slow"):
            with self.assertRaises(argparse.ArgumentTypeError, msg=bad):
                balance.parse_paces(bad)

    def test_hard_levels_need_both_paces_below_their_bars(self):
        summary = {
            (1, "human", 1): (10, 0.4, -3.0), (1, "full", 1): (10, 0.7, 1.0),  # hard
            (1, "human", 2): (10, 0.4, -3.0), (1, "full", 2): (10, 0.8, 1.0),  # full at 80 %
            (1, "human", 3): (10, 0.5, -3.0), (1, "full", 3): (10, 0.1, 1.0),  # human at 50 %
            (2, "human", 1): (10, 0.0, -9.0), (2, "full", 1): (10, 0.0, -9.0),  # other truck
        }
        self.assertEqual(balance.hard_levels(summary, 1), [1])
        self.assertEqual(balance.hard_levels(summary, 2), [1])

    def test_ranges(self):
        self.assertEqual(balance.parse_range("1-3,7,2", 1, 50, "x"), [1, 2, 3, 7])
        for bad in ("0-3", "5-2", "51", "a", "", "1-x"):
            with self.assertRaises(argparse.ArgumentTypeError, msg=bad):
                balance.parse_range(bad, 1, 50, "x")


if __name__ == "__main__":
    HOST = sys.argv.pop(1)
    unittest.main()
