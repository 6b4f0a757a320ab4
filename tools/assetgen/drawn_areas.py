#!/usr/bin/python3 -B
"""Prints the drawn part of each kitchen station's picture, as the truck tables' hit areas give it.

For every layered family of the manifest (`layer set=NAME n=N`) whose name starts with one of the
given prefixes, the rectangle that holds every pixel of every layer with an alpha of at least
40/255, in the picture's own space with its origin at the lower left (x, y, width, height), and
the picture's size. A station whose drawn part is smaller than its picture takes that rectangle as
`hitArea` in its table, so taps land on what the player sees.

    /usr/bin/python3 -B tools/assetgen/drawn_areas.py build/assets assets/manifest T2_ T3_
"""
import collections
import os
import re
import sys

import cairo

ALPHA = 40


def drawn_box(path):
    surface = cairo.ImageSurface.create_from_png(path)
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = surface.get_data()
    x0, y0, x1, y1 = w, h, -1, -1
    for y in range(h):
        row = data[y * stride:y * stride + 4 * w]
        xs = [x for x in range(w) if row[4 * x + 3] >= ALPHA]
        if xs:
            x0, x1 = min(x0, xs[0]), max(x1, xs[-1])
            y0, y1 = min(y0, y), max(y1, y)
    return (w, h), (None if x1 < 0 else (x0, y0, x1, y1))


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    pack, manifest, prefixes = argv[1], argv[2], tuple(argv[3:]) or ("T",)
    families = collections.defaultdict(list)
    for name in sorted(os.listdir(manifest)):
        with open(os.path.join(manifest, name)) as f:
            for line in f:
                m = re.match(r"image\s+(\S+)\s+\d+\s+\d+\s+layer set=(\S+) n=(\d+)", line)
                if m and m.group(2).startswith(prefixes):
                    families[m.group(2)].append(m.group(1))
    for family, pictures in sorted(families.items()):
        size, union = None, None
        for picture in pictures:
            size, box = drawn_box(os.path.join(pack, picture))
            if box is None:
                continue
            union = box if union is None else (min(union[0], box[0]), min(union[1], box[1]),
                                               max(union[2], box[2]), max(union[3], box[3]))
        if union is None:
            print(f"{family:28s} {size[0]}x{size[1]}  nothing drawn")
            continue
        x0, y0, x1, y1 = union
        print(f"{family:28s} {size[0]}x{size[1]}  hitArea = {{{x0}, {size[1] - 1 - y1}, "
              f"{x1 - x0 + 1}, {y1 - y0 + 1}}}")


if __name__ == "__main__":
    main(sys.argv)
