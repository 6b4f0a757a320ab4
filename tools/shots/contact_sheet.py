#!/usr/bin/python3
"""Lays screenshots out on one contact sheet, each picture scaled down with its name beneath:

    contact_sheet.py OUT.png SHOT.png...

Pictures are placed in the order given, four to a row.
"""

import math
import os
import sys

import cairo

COLUMNS = 4
THUMB_W = 380
CAPTION = 22
GAP = 10


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    out, shots = argv[0], argv[1:]
    pictures = []
    for path in shots:
        try:
            pictures.append((os.path.splitext(os.path.basename(path))[0],
                             cairo.ImageSurface.create_from_png(path)))
        except (cairo.Error, OSError) as e:
            print(f"contact_sheet: cannot read {path}: {e}", file=sys.stderr)
            return 1
    # Every cell as high as the tallest picture's shape needs at the thumbnail width.
    thumb_h = max(int(THUMB_W * p.get_height() / p.get_width()) for _, p in pictures)
    rows = math.ceil(len(pictures) / COLUMNS)
    width = COLUMNS * (THUMB_W + GAP) + GAP
    height = rows * (thumb_h + CAPTION + GAP) + GAP
    sheet = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    ctx = cairo.Context(sheet)
    ctx.set_source_rgb(0.16, 0.16, 0.18)
    ctx.paint()
    ctx.select_font_face("sans-serif", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(15)
    for i, (name, picture) in enumerate(pictures):
        x = GAP + (i % COLUMNS) * (THUMB_W + GAP)
        y = GAP + (i // COLUMNS) * (thumb_h + CAPTION + GAP)
        k = THUMB_W / picture.get_width()
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(k, k)
        ctx.set_source_surface(picture, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.95, 0.95, 0.95)
        # The name right under its own picture (a taller one leaves room below a wide one).
        ctx.move_to(x + 2, y + picture.get_height() * k + 16)
        ctx.show_text(name)
    sheet.write_to_png(out)
    print(f"contact_sheet: {len(pictures)} pictures in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
