"""Contact sheets of the pack, for looking at it: every picture at its size (big ones scaled
down) with its name, on a checkerboard so that transparency shows, one sheet per manifest file;
and a sheet of the station families stacked the way the kitchen shows them: empty, raw,
cooking and burnt."""
import collections
import os

import cairo

from paint import new_surface, source, text_layout
from gi.repository import PangoCairo

MAX_CELL = 300
SHEET_W = 2000


def checker(ctx, x, y, w, h):
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    for j in range(int(h // 10) + 1):
        for i in range(int(w // 10) + 1):
            ctx.set_source_rgb(*((0.86, 0.86, 0.86) if (i + j) % 2 else (0.97, 0.97, 0.97)))
            ctx.rectangle(x + i * 10, y + j * 10, 10, 10)
            ctx.fill()
    ctx.restore()


def label(ctx, s, x, y, w):
    layout = text_layout(ctx, s, 11, family="Sans")
    layout.set_width(int(w * 1024))
    ctx.move_to(x, y)
    source(ctx, "#222222")
    PangoCairo.show_layout(ctx, layout)


def layout_cells(items):
    """items: (name, surface). Returns placements and the sheet height."""
    x, y, row_h, out = 10, 10, 0, []
    for name, surf in items:
        w, h = surf.get_width(), surf.get_height()
        k = min(1.0, MAX_CELL / max(w, h))
        cw, ch = max(w * k, 90), h * k + 30
        if x + cw > SHEET_W - 10:
            x, y, row_h = 10, y + row_h + 12, 0
        out.append((name, surf, x, y, k))
        x += cw + 12
        row_h = max(row_h, ch)
    return out, y + row_h + 10


def draw_sheet(items, path):
    cells, height = layout_cells(items)
    sheet, ctx = new_surface(SHEET_W, height)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    for name, surf, x, y, k in cells:
        w, h = surf.get_width() * k, surf.get_height() * k
        checker(ctx, x, y, w, h)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(k, k)
        ctx.set_source_surface(surf, 0, 0)
        ctx.paint()
        ctx.restore()
        label(ctx, f"{name} {surf.get_width()}x{surf.get_height()}", x, y + h + 2, max(w, 90))
    sheet.write_to_png(path)


def render(entries, pack_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    by_file = collections.OrderedDict()
    for e in entries:
        if e.kind == "image":
            by_file.setdefault(e.where.split(":")[0], []).append(e)
    for fname, es in by_file.items():
        items = [(e.name, cairo.ImageSurface.create_from_png(os.path.join(pack_dir, e.name))) for e in es]
        draw_sheet(items, os.path.join(out_dir, fname.replace(".txt", ".png")))
    draw_sheet(family_states(entries, pack_dir), os.path.join(out_dir, "stations.png"))


def family_states(entries, pack_dir):
    """Each station family stacked: everything except the food-state layers, then with the raw,
    the cooking and the burnt layers."""
    fams = collections.OrderedDict()
    for e in entries:
        if e.recipe == "layer":
            fams.setdefault(e.args["set"], []).append(e)
    items = []
    for fam, es in fams.items():
        states = {"all": [e for e in es if e.args.get("part") not in ("raw", "cook", "burnt")]}
        for st in ("raw", "cook", "burnt"):
            if any(e.args.get("part") == st for e in es):
                states[st] = states["all"] + [e for e in es if e.args.get("part") == st]
        if len(states) == 1:
            states["all"] = es
        for st, layers in states.items():
            surf, ctx = new_surface(es[0].width, es[0].height)
            for e in sorted(layers, key=lambda e: int(e.args["n"])):
                ctx.set_source_surface(cairo.ImageSurface.create_from_png(os.path.join(pack_dir, e.name)), 0, 0)
                ctx.paint()
            items.append((f"{fam} {st}", surf))
    return items
