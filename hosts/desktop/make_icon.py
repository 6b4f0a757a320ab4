#!/usr/bin/env python3
"""Draws the game's icon from the asset pack: the title cook on a round warm tile.

    make_icon.py PACK_DIR OUT.png [SIZE]
"""
import math
import sys

import cairo


def main():
    pack, out = sys.argv[1], sys.argv[2]
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 256
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    cr = cairo.Context(surface)

    # A rounded tile, warm orange to tomato red from top to bottom.
    r, m = size * 0.22, size * 0.04
    x0, y0, x1, y1 = m, m, size - m, size - m
    cr.new_sub_path()
    cr.arc(x1 - r, y0 + r, r, -math.pi / 2, 0)
    cr.arc(x1 - r, y1 - r, r, 0, math.pi / 2)
    cr.arc(x0 + r, y1 - r, r, math.pi / 2, math.pi)
    cr.arc(x0 + r, y0 + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()
    fill = cairo.LinearGradient(0, y0, 0, y1)
    fill.add_color_stop_rgb(0, 1.0, 0.72, 0.25)
    fill.add_color_stop_rgb(1, 0.89, 0.30, 0.18)
    cr.set_source(fill)
    cr.fill_preserve()
    cr.set_source_rgba(0.45, 0.16, 0.08, 0.9)
    cr.set_line_width(size * 0.02)
    cr.stroke_preserve()
    cr.clip()

    # The cook, head and shoulders, standing on the tile's lower edge.
    cook = cairo.ImageSurface.create_from_png(f"{pack}/MS_Character1.png")
    scale = (size * 1.05) / cook.get_height()
    cr.save()
    cr.translate((size - cook.get_width() * scale) / 2, size * 0.10)
    cr.scale(scale, scale)
    cr.set_source_surface(cook, 0, 0)
    cr.paint()
    cr.restore()
    surface.write_to_png(out)


if __name__ == "__main__":
    main()
