#!/usr/bin/env python3
"""Splits the shipping pack in two for the page.

    split_pack.py PACK FIRST REST --first GROUP [GROUP ...]

FIRST (a folder) gets everything the first screen may read: the manifest, every atlas page's frames
(the picture index), the font, the sounds, the particles, the single pictures and the atlas pages
of the groups named; the page reads it in before the game starts. REST (a file) gets the other
atlas pages, fetched once the first frame is out:

    4 bytes    little-endian length N of the list
    N bytes    the list, JSON: [{"name": "Atlas_menus_0.png", "size": 568474}, ...]
    ...        the files' bytes, one after the other in the list's order

No file goes to both. Both are written beside their final names and swapped in.
"""
import json
import os
import re
import shutil
import struct
import sys

PAGE = re.compile(r"^Atlas_(.+)_[0-9]+\.png$")


def main(argv):
    if len(argv) < 5 or argv[3] != "--first":
        sys.exit(__doc__)
    pack, first, rest, groups = argv[0], argv[1], argv[2], set(argv[4:])
    with open(os.path.join(pack, "pack.txt"), encoding="utf-8") as f:
        names = [line.rstrip("\n") for line in f if line.strip()]
    later = [n for n in names if (m := PAGE.match(n)) and m.group(1) not in groups]

    staging = first + ".staging"
    shutil.rmtree(staging, ignore_errors=True)
    for name in names + ["pack.txt"]:
        if name in later:
            continue
        os.makedirs(os.path.dirname(os.path.join(staging, name)), exist_ok=True)
        shutil.copyfile(os.path.join(pack, name), os.path.join(staging, name))
    shutil.rmtree(first, ignore_errors=True)
    os.replace(staging, first)

    listing = [{"name": n, "size": os.path.getsize(os.path.join(pack, n))} for n in later]
    head = json.dumps(listing, separators=(",", ":")).encode("utf-8")
    with open(rest + ".tmp", "wb") as out:
        out.write(struct.pack("<I", len(head)))
        out.write(head)
        for n in later:
            with open(os.path.join(pack, n), "rb") as f:
                shutil.copyfileobj(f, out)
    os.replace(rest + ".tmp", rest)
    print(f"The page's pack: {len(names) - len(later)} files read before the game starts, "
          f"{len(later)} atlas pages after its first frame")


if __name__ == "__main__":
    main(sys.argv[1:])
