#!/usr/bin/python3
"""Renders the asset pack from the manifest: every picture as PNG at its manifest size, the
pictures of each screen packed into atlases (atlas.py), the particle plists, the sound effects as
MP3 and the font.

    assetgen.py --manifest assets/manifest --out build/assets [--only NAME ...] [--sheet DIR]

Pictures are drawn in worker processes; the pack is complete or the run fails (exit code 1)
with the names that could not be made (ASSETGEN_TRACE=1 adds the Python traceback).
"""
import argparse
import multiprocessing
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import manifest  # noqa: E402


def render_entry(job):
    entry, out_dir = job
    try:
        import recipes
        recipes.make(entry, out_dir)
        return entry.name, None
    except Exception as exc:  # report every failure, keep going with the others
        import traceback
        detail = traceback.format_exc() if os.environ.get("ASSETGEN_TRACE") else ""
        return entry.name, f"{type(exc).__name__}: {exc}\n{detail}".rstrip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True, help="folder of manifest *.txt files")
    ap.add_argument("--out", required=True, help="output folder of the pack")
    ap.add_argument("--only", nargs="*", help="make only these names")
    ap.add_argument("--stamp", help="file written when the whole pack is made")
    ap.add_argument("--sheet", help="also render contact sheets of the pictures into this folder")
    ap.add_argument("-j", type=int, default=0, help="worker processes (default: all cores)")
    args = ap.parse_args()

    t0 = time.time()
    try:
        entries = manifest.load_dir(args.manifest)
    except manifest.ManifestError as exc:
        print(f"assetgen: {exc}", file=sys.stderr)
        return 1
    all_entries = entries
    if args.only:
        wanted = set(args.only)
        entries = [e for e in entries if e.name in wanted]
    os.makedirs(args.out, exist_ok=True)

    import recipes
    recipes.load_index(all_entries)
    jobs = [(e, args.out) for e in entries]
    # Big pictures first so that the pool finishes evenly.
    jobs.sort(key=lambda j: -(j[0].width * j[0].height))
    failures = []
    pages = 0
    with multiprocessing.Pool(args.j or os.cpu_count()) as pool:
        for name, err in pool.imap_unordered(render_entry, jobs):
            if err:
                failures.append((name, err))
        for name, err in failures:
            print(f"assetgen: could not make {name}: {err}", file=sys.stderr)
        if failures:
            return 1
        # The atlases need every picture; a partial run (--only) leaves them as they are.
        if not args.only:
            import atlas
            pages = atlas.pack(all_entries, args.out, pool)
    if args.sheet:
        import sheet
        sheet.render(entries, args.out, args.sheet)
    if args.stamp:
        with open(args.stamp, "w") as fh:
            fh.write(f"{len(entries)} assets\n")
    print(f"assetgen: {len(entries)} assets, {pages} atlas pages in {time.time() - t0:.1f} s -> {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
