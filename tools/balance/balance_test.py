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


class Rules(unittest.TestCase):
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
