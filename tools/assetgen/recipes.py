"""Turns one manifest entry into its file: pictures through the drawing modules, particle plists,
sounds and the font. make(entry, out_dir) is the only entry point."""
import glob
import math
import os
import shutil

import cairo

import kitchen
import particles
import people
import sounds
import ui
from paint import (PAL, Rand, darker, ellipse, emoji, fill_flat, fill_shaded, new_surface, polygon, rgb,
                   rounded_rect, shadow, stroke)

# Manifest entries by name; filled by load_index() before pictures that reuse others are drawn.
INDEX = {}


def load_index(entries):
    INDEX.clear()
    INDEX.update({e.name: e for e in entries})


def make(entry, out_dir):
    path = os.path.join(out_dir, entry.name)
    if entry.kind == "image":
        surf = picture(entry)
        tmp = path + ".tmp"
        surf.write_to_png(tmp)
        os.replace(tmp, path)
    elif entry.kind == "particle":
        particles.write(entry, path)
    elif entry.kind == "sound":
        sounds.write(entry, path)
    elif entry.kind == "font":
        install_font(entry, path)
    else:
        raise ValueError(f"unknown kind {entry.kind}")


def picture(entry):
    w, h = entry.width, entry.height
    pw, ph = entry.pixels()
    surf, ctx = new_surface(pw, ph)
    fn = PICTURES.get(entry.recipe)
    if fn is None:
        raise ValueError(f"no recipe {entry.recipe!r}")
    # The recipe draws in design pixels whatever the file's pixels.
    if (pw, ph) != (w, h):
        ctx.scale(pw / w, ph / h)
    fn(ctx, w, h, entry.args, entry.name)
    surf.flush()
    return surf


# ----------------------------------------------------------------------------- layers and composites

def draw_layer(ctx, w, h, args, name):
    fam = kitchen.FAMILIES.get(args["set"])
    if fam is None:
        raise ValueError(f"no drawing for the family {args['set']}")
    fam(ctx, w, h, int(args["n"]))


def parse_layers(spec):
    out = []
    for part in spec.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    return out


def family_surface(set_name, layers):
    """The family's layers stacked at their own size, as the kitchen shows them."""
    first = INDEX.get(f"{set_name}{layers[0]}.png")
    if first is None:
        raise ValueError(f"{set_name}{layers[0]}.png is not in the manifest")
    w, h = first.width, first.height
    surf, ctx = new_surface(w, h)
    fam = kitchen.FAMILIES[set_name]
    for n in layers:
        layer, lctx = new_surface(w, h)
        fam(lctx, w, h, n)
        ctx.set_source_surface(layer, 0, 0)
        ctx.paint()
    surf.flush()
    return surf


def content_box(surf):
    """Bounding box of the non-transparent pixels (alpha above a few percent)."""
    w, h = surf.get_width(), surf.get_height()
    data = surf.get_data()
    stride = surf.get_stride()
    x0, y0, x1, y1 = w, h, -1, -1
    mv = memoryview(data)
    for y in range(h):
        row = mv[y * stride:y * stride + w * 4]
        alphas = row[3::4]
        xs = [i for i in range(w) if alphas[i] > 8]
        if xs:
            y0 = min(y0, y)
            y1 = y
            x0 = min(x0, xs[0])
            x1 = max(x1, xs[-1])
    if x1 < 0:
        return 0, 0, w, h
    return x0, y0, x1 + 1, y1 + 1


def paint_fitted(ctx, w, h, surf, pad=2, crop=True):
    x0, y0, x1, y1 = content_box(surf) if crop else (0, 0, surf.get_width(), surf.get_height())
    cw, ch = x1 - x0, y1 - y0
    k = min((w - 2 * pad) / cw, (h - 2 * pad) / ch)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(k, k)
    ctx.set_source_surface(surf, -(x0 + cw / 2), -(y0 + ch / 2))
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    ctx.restore()


def draw_composite(ctx, w, h, args, name):
    """Dish and item pictures: a family's layers stacked and fitted into the picture."""
    parts = args["of"].split("+")
    layers = args.get("layers", "1").split("+")
    surfs = [family_surface(p, parse_layers(l)) for p, l in zip(parts, layers)]
    surf = surfs[0]
    for extra in surfs[1:]:
        sctx = cairo.Context(surf)
        sctx.set_source_surface(extra, 0, 0)
        sctx.paint()
    paint_fitted(ctx, w, h, surf, pad=int(args.get("pad", 2)))


# ----------------------------------------------------------------------------- scenery

def sky(ctx, w, h, top, bottom):
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *rgb(top))
    g.add_color_stop_rgb(1, *rgb(bottom))
    ctx.set_source(g)
    ctx.paint()


def buildings(ctx, w, base_y, seed, colors, tall=(120, 260)):
    rnd = Rand(seed)
    x = -20
    while x < w + 20:
        bw = rnd.uniform(90, 170)
        bh = rnd.uniform(*tall)
        color = colors[int(rnd.uniform(0, len(colors))) % len(colors)]
        fill_shaded(ctx, lambda c: rounded_rect(c, x, base_y - bh, bw, bh + 20, 8), color, lw=2.5, shade=0.12)
        for wy in range(int(base_y - bh + 18), int(base_y - 30), 38):
            for wx in range(int(x + 14), int(x + bw - 24), 30):
                lit = rnd.next() < 0.35
                fill_flat(ctx, lambda c: rounded_rect(c, wx, wy, 16, 20, 3), "#FFE7A0" if lit else darker(color, 0.25), 0.9)
        x += bw + rnd.uniform(4, 16)


def awning(ctx, w, y, hgt, a, b):
    stripe = 64
    for i in range(int(w // stripe) + 2):
        x = i * stripe
        color = a if i % 2 == 0 else b

        def path(c):
            c.move_to(x, y)
            c.line_to(x + stripe, y)
            c.line_to(x + stripe, y + hgt)
            c.curve_to(x + stripe * 0.75, y + hgt + 16, x + stripe * 0.25, y + hgt + 16, x, y + hgt)
            c.close_path()
        fill_shaded(ctx, path, color, outline=darker(color, 0.35), lw=2, shade=0.15)


def background(ctx, w, h, args, name):
    scene = args.get("scene") or f"truck{args.get('truck')}"
    # Design y of a row of the picture: the picture is centred on (568, 320), so iy = h/2 + 320 - y.
    iy = lambda y: h / 2 + 320 - y  # noqa: E731
    if scene in ("truck1", "truck2"):
        evening = scene == "truck2"
        sky(ctx, w, h, "#7EC8F0" if not evening else "#6A5ACD", "#FFF1D6" if not evening else "#FFB37A")
        buildings(ctx, w, iy(330), 11 if not evening else 23,
                  ["#F4A896", "#A8D8B9", "#F7D794", "#B8C4F0"] if not evening else ["#6B5B95", "#886F9E", "#B56576", "#4F6D7A"])
        # Pavement where the customers stand.
        fill_flat(ctx, lambda c: c.rectangle(0, iy(340), w, h), "#D9CBB5" if not evening else "#A89A90")
        for x in range(0, w, 90):
            stroke(ctx, lambda c: (c.move_to(x, iy(340)), c.line_to(x - 40, h)), darker("#D9CBB5", 0.15), lw=2)
        if evening:
            for x in range(30, w, 70):
                y = iy(610) + 14 * math.sin(x / 90.0)
                fill_flat(ctx, lambda c: ellipse(c, x, y, 6, 8), "#FFE07A")
            stroke(ctx, lambda c: [c.move_to(0, iy(610))] + [c.line_to(x, iy(610) + 14 * math.sin(x / 90.0) - 8) for x in range(0, w, 10)], "#3A2A20", lw=2)
        # The truck's awning over its serving window.
        awning(ctx, w, 0, iy(640) + 18, "#E0533A" if not evening else "#3A8EE0", "#FFF3DD")
        # Below the design screen (4:3 tablets see it) the counter's front panel goes on down.
        front = "#6B3E1C" if not evening else "#4A505C"
        fill_shaded(ctx, lambda c: c.rectangle(-5, iy(0) - 2, w + 10, h - iy(0) + 7), front, outline=darker(front, 0.3), lw=2, shade=0.1)
    elif scene == "title":
        sky(ctx, w, h, "#FFE3B3", "#F7B267")
        for y in range(0, int(h), 60):
            for x in range((y // 60 % 2) * 30, int(w), 60):
                fill_flat(ctx, lambda c: rounded_rect(c, x + 3, y + 3, 54, 54, 8), "#FFFFFF", 0.18)
        fill_shaded(ctx, lambda c: c.rectangle(-10, iy(130), w + 20, h), "wood", outline="wood_line", lw=3)
        fill_flat(ctx, lambda c: c.rectangle(0, iy(130), w, 14), "#E0AE78")
    elif scene == "street":
        sky(ctx, w, h, "#8FD3F4", "#FDF6E3")
        buildings(ctx, w, iy(260), 5, ["#F4A896", "#A8D8B9", "#F7D794", "#B8C4F0", "#E3B5F0"], tall=(160, 340))
        fill_flat(ctx, lambda c: c.rectangle(0, iy(260), w, h), "#6B6F7A")
        for x in range(0, w, 120):
            fill_flat(ctx, lambda c: rounded_rect(c, x, iy(150), 70, 10, 4), "#FFFFFF", 0.8)
        fill_flat(ctx, lambda c: c.rectangle(0, iy(60), w, h), "#C9B79C")
    elif scene == "shop":
        sky(ctx, w, h, "#E6C08E", "#C98B4F")
        for x in range(0, int(w), 80):
            stroke(ctx, lambda c: (c.move_to(x, 0), c.line_to(x, h)), "wood_dark", lw=3, alpha=0.6)
    else:
        raise ValueError(f"no background {scene!r}")


def counter(ctx, w, h, args, name):
    truck = int(args["truck"])
    part = args.get("part")
    iy = lambda y: h - y  # noqa: E731  (picture bottom is design y 0)
    top_y = iy(398)
    main = {1: "wood", 2: "#B7C0CC", 3: "#C07A4A"}[truck]
    line = {1: "wood_line", 2: "#5B6270", 3: "#6B3E1C"}[truck]
    if part in (None, "back"):
        fill_shaded(ctx, lambda c: c.rectangle(-5, top_y, w + 10, h - top_y + 5), main, outline=line, lw=3, shade=0.2)
        rnd = Rand(truck)
        for i in range(26):
            y = top_y + 20 + (h - top_y - 40) * rnd.next()
            x = rnd.uniform(0, w)
            stroke(ctx, lambda c: (c.move_to(x, y), c.curve_to(x + 60, y - 3, x + 120, y + 3, x + 200, y)), darker(main, 0.12), lw=2, alpha=0.6)
        if truck == 2:
            for x in range(0, w, 96):
                stroke(ctx, lambda c: (c.move_to(x, top_y), c.line_to(x - 60, h)), "#9AA3B0", lw=1.5, alpha=0.6)
    if part in (None, "top"):
        fill_shaded(ctx, lambda c: rounded_rect(c, -5, top_y - 12, w + 10, 22, 6), "metal_light", outline=PAL["metal"], lw=2.5)
    if part in (None, "front"):
        fill_shaded(ctx, lambda c: c.rectangle(-5, h - 12, w + 10, 20), darker(main, 0.3), outline=line, lw=2)


def decoration(ctx, w, h, args, name):
    if args["part"] == "stand":
        fill_shaded(ctx, lambda c: rounded_rect(c, w - 110, 10, 96, h - 14, 10), "#E0533A", lw=3)
        fill_shaded(ctx, lambda c: rounded_rect(c, w - 96, 30, 68, 110, 8), "#FFF3DD", lw=2.5)
        emoji(ctx, "🍔", w - 62, 70, 40)
        emoji(ctx, "🍕", w - 62, 115, 34)
        stroke(ctx, lambda c: (c.move_to(0, 30), c.curve_to(w * 0.3, 70, w * 0.6, 70, w - 60, 30)), "#3A2A20", lw=2.5)
        emoji(ctx, "🪴", 70, h - 60, 100)
    else:
        for i in range(8):
            t = i / 7.0
            x = t * (w - 60)
            y = 30 + 40 * math.sin(math.pi * t) * 0.9 + 4
            fill_shaded(ctx, lambda c: ellipse(c, x, y + 8, 7, 10), ["#FFE07A", "#FF8A8A", "#8AE0FF"][i % 3], outline="#3A2A20", lw=1.5, shade=0.5)


def truck(ctx, w, h, args, name):
    n = int(args["truck"])
    body, trim = {1: ("#F39A1E", "#E0453A"), 2: ("#3A8EE0", "#F2C230"), 3: ("#43B649", "#E85C9A")}[n]
    signs = {1: "🍹🍛🌭🍚", 2: "☕🍲🍔🍕", 3: "🍹🥟🍛"}[n]
    shadow(ctx, w / 2, h - 22, w * 0.46, 18, alpha=0.3)
    fill_shaded(ctx, lambda c: rounded_rect(c, 30, 60, w - 150, h - 130, 30), body, lw=3.5, shade=0.25)
    fill_shaded(ctx, lambda c: (c.move_to(w - 130, 130), c.line_to(w - 60, 130), c.curve_to(w - 24, 140, w - 20, 180, w - 20, 220), c.line_to(w - 20, h - 80), c.line_to(w - 130, h - 80), c.close_path()), body, lw=3.5)
    fill_shaded(ctx, lambda c: rounded_rect(c, w - 112, 148, 62, 70, 10), "#CFEAFF", outline="#2E323A", lw=3)
    fill_shaded(ctx, lambda c: rounded_rect(c, 70, 120, w - 240, 150, 14), "#3A2A20", lw=3)
    fill_shaded(ctx, lambda c: rounded_rect(c, 64, 262, w - 228, 18, 6), "wood", outline="wood_line", lw=2.5)
    awning_w = w - 220
    for i in range(8):
        x = 60 + i * awning_w / 8
        color = trim if i % 2 == 0 else "#FFFFFF"
        fill_shaded(ctx, lambda c: (c.move_to(x, 100), c.line_to(x + awning_w / 8, 100), c.line_to(x + awning_w / 8, 126), c.curve_to(x + awning_w / 10, 138, x + awning_w / 40, 138, x, 126), c.close_path()), color, outline=darker(color, 0.35), lw=2)
    fill_shaded(ctx, lambda c: rounded_rect(c, 110, 12, w - 320, 64, 18), "#FFF3DD", outline=PAL["border"], lw=3)
    for i, ch in enumerate(signs):
        emoji(ctx, ch, 110 + (w - 320) * (i + 0.5) / len(signs), 44, 44)
    for i, ch in enumerate(signs):
        emoji(ctx, ch, 110 + (w - 320) * (i + 0.5) / len(signs), 200, 60)
    fill_shaded(ctx, lambda c: c.rectangle(30, h - 96, w - 50, 20), darker(body, 0.3), lw=2.5)
    for x in (150, w - 140):
        fill_shaded(ctx, lambda c: ellipse(c, x, h - 60, 44, 44), "#2E323A", lw=3)
        fill_shaded(ctx, lambda c: ellipse(c, x, h - 60, 20, 20), "#C9D1DC", lw=2.5)


def frame(ctx, w, h, args, name):
    # Bunting across the top of the street and a lamp post at each side of the trucks.
    iy = lambda y: h / 2 + 320 - y  # noqa: E731
    y0 = iy(600)
    stroke(ctx, lambda c: [c.move_to(0, y0)] + [c.line_to(x, y0 + 18 * math.sin(x / 120.0 * math.pi) ** 2) for x in range(0, w + 10, 10)], "#3A2A20", lw=2.5)
    colors = ["#E0533A", "#F2C230", "#43B649", "#3A8EE0", "#E85C9A"]
    for i, x in enumerate(range(20, w, 56)):
        y = y0 + 18 * math.sin(x / 120.0 * math.pi) ** 2
        fill_shaded(ctx, lambda c: polygon(c, [(x - 18, y), (x + 18, y), (x, y + 34)]), colors[i % len(colors)], lw=2)
    for x in (w / 2 - 420, w / 2 + 420):
        fill_shaded(ctx, lambda c: rounded_rect(c, x - 7, iy(520), 14, iy(90) - iy(520), 5), "#2E323A", lw=2)
        fill_shaded(ctx, lambda c: ellipse(c, x, iy(530), 22, 18), "#FFE07A", outline="#2E323A", lw=3, shade=0.5)


def dish_prop(ctx, w, h, args, name):
    what = args["what"]
    sets = {
        "juice": ("T1_JuiceGlass", "1-4"), "pavbhaji": ("T1_PavBhaji_Plate", "1-8"), "pav": ("T1_PavBhaji_Pav", "1-7"),
        "bottle_red": ("T1_HotDog_RedSauce", "1-2"), "bottle_yellow": ("T1_HotDog_YellowSauce", "1-2"),
        "coffee": ("T2_Coffee_Cup", "1-3"), "hotdog": ("T1_HotDog_Plate", "1-8"),
    }
    set_name, layers = sets[what]
    surf = family_surface(set_name, parse_layers(layers))
    shadow(ctx, w / 2 + 3, h - 10, w * 0.42, 8, alpha=0.3)
    paint_fitted(ctx, w, h - 4, surf, pad=4)


def customer(ctx, w, h, args, name):
    people.customer(ctx, w, h, int(args["who"]), args["mood"], args["eyes"])


def cook(ctx, w, h, args, name):
    people.cook(ctx, w, h, args["eyes"], args.get("pose"))


def particle_tex(ctx, w, h, args, name):
    shape = args["shape"]
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    if shape in ("soft", "puff"):
        g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
        g.add_color_stop_rgba(0, 1, 1, 1, 1.0)
        g.add_color_stop_rgba(0.5 if shape == "soft" else 0.65, 1, 1, 1, 0.6)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        ctx.set_source(g)
        ctx.paint()
    elif shape == "bubble":
        stroke(ctx, lambda c: ellipse(c, cx, cy, r - 2, r - 2), "#FFFFFF", lw=2)
        fill_flat(ctx, lambda c: ellipse(c, cx, cy, r - 2, r - 2), "#FFFFFF", 0.25)
        fill_flat(ctx, lambda c: ellipse(c, cx - r * 0.35, cy - r * 0.35, r * 0.22, r * 0.16), "#FFFFFF", 0.95)
    elif shape == "star":
        ui.star(ctx, cx, cy + 1, r - 1, color="#FFFFFF", outline="#FFFFFF")
    elif shape == "confetti":
        fill_flat(ctx, lambda c: rounded_rect(c, 0, 0, w, h, 2), "#FFFFFF")
    else:
        raise ValueError(f"no particle texture {shape!r}")


def oven(ctx, w, h, args, name):
    kitchen.oven_part(ctx, w, h, args["part"], int(args.get("oven", 1)) - 1)


# ----------------------------------------------------------------------------- the table

def _color(args, key="color"):
    v = args[key]
    return v if v.startswith("#") or v in PAL else "#" + v


PICTURES = {
    "layer": draw_layer,
    "item": draw_composite,
    "dish": draw_composite,
    "background": background,
    "counter": counter,
    "decoration": decoration,
    "truck": truck,
    "frame": frame,
    "dish_prop": dish_prop,
    "customer": customer,
    "cook": cook,
    "hand": lambda ctx, w, h, a, n: people.hand(ctx, w, h, a["pose"]),
    "oven": oven,
    "tray": lambda ctx, w, h, a, n: ui.tray_picture(ctx, w, h, a["part"]),
    "shelf": lambda ctx, w, h, a, n: ui.shelf(ctx, w, h, a["part"]),
    "panel": lambda ctx, w, h, a, n: ui.panel(ctx, w, h),
    "box": lambda ctx, w, h, a, n: ui.box(ctx, w, h),
    "title_plate": lambda ctx, w, h, a, n: ui.title_plate(ctx, w, h),
    "button": lambda ctx, w, h, a, n: ui.button(ctx, w, h, _color(a)),
    "button_word": lambda ctx, w, h, a, n: ui.button(ctx, w, h, _color(a), word=a["word"]),
    "button_icon": lambda ctx, w, h, a, n: ui.button_icon(ctx, w, h, _color(a), a["what"]),
    "icon": lambda ctx, w, h, a, n: ui.icon(ctx, w, h, a["what"], disc=a.get("disc") and _color(a, "disc")),
    "badge": lambda ctx, w, h, a, n: ui.badge(ctx, w, h, _color(a)),
    "disc": lambda ctx, w, h, a, n: ui.disc(ctx, w, h, _color(a)),
    "pill": lambda ctx, w, h, a, n: ui.pill(ctx, w, h),
    "line": lambda ctx, w, h, a, n: ui.line(ctx, w, h),
    "speech": lambda ctx, w, h, a, n: ui.speech(ctx, w, h),
    "bubble": lambda ctx, w, h, a, n: ui.bubble(ctx, w, h),
    "bar_back": lambda ctx, w, h, a, n: ui.bar_back(ctx, w, h, vertical=a.get("vertical") == "1"),
    "bar_fill": lambda ctx, w, h, a, n: ui.bar_fill(ctx, w, h, _color(a), cue=a.get("cue"), vertical=a.get("vertical") == "1"),
    "combo": lambda ctx, w, h, a, n: ui.combo(ctx, w, h, a["part"]),
    "word": lambda ctx, w, h, a, n: ui.word(ctx, w, h, a["word"], style=a.get("style")),
    "progress": lambda ctx, w, h, a, n: ui.progress(ctx, w, h, a["part"], color=a.get("color") and _color(a), what=a.get("what")),
    "ring": lambda ctx, w, h, a, n: ui.ring(ctx, w, h),
    "ripple": lambda ctx, w, h, a, n: ui.ripple(ctx, w, h, int(a["n"])),
    "dim": lambda ctx, w, h, a, n: ui.dim(ctx, w, h, int(a["alpha"])),
    "level_box": lambda ctx, w, h, a, n: ui.level_box(ctx, w, h, a["state"]),
    "stars": lambda ctx, w, h, a, n: ui.stars(ctx, w, h, a["state"]),
    "battery": lambda ctx, w, h, a, n: ui.battery(ctx, w, h, a["part"]),
    "slider": lambda ctx, w, h, a, n: ui.slider(ctx, w, h, a["part"]),
    "arrow": lambda ctx, w, h, a, n: ui.arrow(ctx, w, h, a["dir"]),
    "plank": lambda ctx, w, h, a, n: ui.plank(ctx, w, h),
    "shelf_side": lambda ctx, w, h, a, n: ui.shelf_side(ctx, w, h),
    "particle_tex": particle_tex,
}


# ----------------------------------------------------------------------------- the font

def install_font(entry, path):
    face = entry.arg("face")
    found = sorted(glob.glob(f"/usr/share/fonts/**/{face}", recursive=True))
    if not found:
        raise FileNotFoundError(f"{face} not found under /usr/share/fonts (Debian package {entry.arg('package')})")
    shutil.copyfile(found[0], path + ".tmp")
    os.replace(path + ".tmp", path)
