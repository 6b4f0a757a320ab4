#!/usr/bin/env python3
"""The asset pack as the page gets it: every file of the built pack except the single pictures
that an atlas page already holds (each atlas's .frames sidecar names them; the game draws them
from the page), and the manifest of picture sizes beside it.

    make_pack.py ASSET_DIR MANIFEST_DIR OUT_DIR     -> OUT_DIR/assets, OUT_DIR/manifest
"""
import os
import shutil
import sys


# What a pack holds: pictures, sounds, particle systems, the font and the atlas sidecars (the
# folder is also the build's own, with its make files).
SHIPPED = (".png", ".mp3", ".plist", ".TTF", ".ttf", ".frames")


def atlas_held(asset_dir):
    held = set()
    for name in os.listdir(asset_dir):
        if not name.endswith(".frames"):
            continue
        with open(os.path.join(asset_dir, name), encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 6 and parts[0] == "frame":
                    held.add(" ".join(parts[5:]))
    return held


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    asset_dir, manifest_dir, out = sys.argv[1:]
    held = atlas_held(asset_dir)
    if not held:
        sys.exit(f"make_pack.py: no atlas frames in {asset_dir}: is the pack built?")
    shipped = os.path.join(out, "assets")
    shutil.rmtree(shipped, ignore_errors=True)
    os.makedirs(shipped)
    kept = left = 0
    for name in sorted(os.listdir(asset_dir)):
        src = os.path.join(asset_dir, name)
        if not os.path.isfile(src) or not name.endswith(SHIPPED):
            continue
        if name in held:
            left += 1
            continue
        shutil.copy2(src, os.path.join(shipped, name))
        kept += 1
    manifest = os.path.join(out, "manifest")
    shutil.rmtree(manifest, ignore_errors=True)
    shutil.copytree(manifest_dir, manifest, ignore=shutil.ignore_patterns("*.cmake", "CMakeLists.txt"))
    with open(os.path.join(out, "pack.stamp"), "w", encoding="utf-8") as f:
        f.write(f"{kept} files, {left} single pictures left to their atlas pages\n")
    print(f"make_pack.py: {kept} files, {left} single pictures left to their atlas pages")


if __name__ == "__main__":
    main()
