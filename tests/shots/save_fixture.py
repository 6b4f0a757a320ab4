#!/usr/bin/python3
"""Makes the save of a player who has got somewhere, for the screenshot tests:

    save_fixture.py CURBSIDE SAVE.db KEY=VALUE...

The game first makes the save itself (a headless run that taps through the title into each
truck's level map, so every truck is set up as it is on a real save), then the values are written
into it. A value `now` in a refill timer's start fields stands for the current local time, so a
refill timer can be started as spending energy starts it. KEY may name several keys with a `*`:
`setItemLevel_1_*=4` raises every item and dish of truck 1 to level 4.
"""

import fnmatch
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

# Title -> truck 1's map, closed; the next trucks' maps the same way (the map sets a truck up).
SETUP = """at 2.5 tap 878 221
at 4.5 tap 568 313
at 6.5 tap 895 502
at 8.0 tap 1050 289
at 9.0 tap 568 313
at 11.0 tap 895 502
at 12.5 tap 1050 289
at 13.5 tap 568 313
at 15.5 tap 895 502
at 17 quit
"""


def now_fields():
    t = time.localtime()
    return {"Year": t.tm_year - 1900, "Month": t.tm_mon - 1, "Day": t.tm_mday,
            "Hour": t.tm_hour, "Min": t.tm_min, "Sec": t.tm_sec}


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    game, save, pairs = argv[0], argv[1], argv[2:]
    with tempfile.TemporaryDirectory(prefix="save-fixture-") as work:
        script = os.path.join(work, "setup.input")
        with open(script, "w") as f:
            f.write(SETUP)
        done = subprocess.run([game, "--headless", "--store", save, "--seed", "1", "--input",
                               script, "--analytics-log", os.path.join(work, "a.log")],
                              capture_output=True, text=True)
    if done.returncode != 0:
        print(f"save_fixture: the game could not make {save}: {done.stderr[-300:]}",
              file=sys.stderr)
        return 1
    db = sqlite3.connect(save)
    try:
        keys = [k for (k,) in db.execute("SELECT key FROM kv")]
        for pair in pairs:
            key, sep, value = pair.partition("=")
            if not sep:
                print(f"save_fixture: '{pair}' is not KEY=VALUE", file=sys.stderr)
                return 2
            if value == "now" and key.startswith("SaveTime_"):
                part = key.split("_")[1]
                value = now_fields()[part]
            if "*" in key:
                # Only keys the game has written.
                for k in fnmatch.filter(keys, key):
                    db.execute("UPDATE kv SET value=? WHERE key=?", (int(value), k))
            else:
                db.execute("INSERT OR REPLACE INTO kv (key, value) VALUES (?, ?)",
                           (key, int(value)))
        db.commit()
    finally:
        db.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
