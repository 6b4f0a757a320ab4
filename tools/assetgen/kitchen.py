"""The kitchens' station pictures and their overlay layers.

A family is a station picture X1 and its layers X2, X3 ...: all of one size, each transparent
but for its own piece, so that stacked at (0, 0) they make the station. FAMILIES maps the family
name to a function draw(ctx, w, h, n) that draws piece n. Picture coordinates are y down.
"""
import math

import cairo

import food as F
from paint import (PAL, Rand, blob, darker, ellipse, emoji, fill_flat, fill_shaded, gloss, lighter, polygon,
                   rounded_rect, shadow, smoke_wisps, stroke)

FAMILIES = {}


def family(name):
    def reg(fn):
        FAMILIES[name] = fn
        return fn
    return reg


def spread(n, cx, cy, rx, ry, seed=1):
    """n points spread evenly over an ellipse (sunflower pattern), front ones last."""
    pts = []
    golden = math.pi * (3 - math.sqrt(5))
    for i in range(n):
        d = math.sqrt((i + 0.5) / n)
        a = i * golden + seed
        pts.append((cx + math.cos(a) * rx * d, cy + math.sin(a) * ry * d))
    return sorted(pts, key=lambda p: p[1])


def grid(cols, rows, x0, y0, dx, dy, stagger=0.0):
    pts = []
    for r in range(rows):
        for c in range(cols):
            pts.append((x0 + c * dx + (stagger if r % 2 else 0), y0 + r * dy))
    return pts


def source_family(ctx, w, h, n, first, container, piece, places):
    """Ingredient sources: the container picture, then one piece per layer."""
    if n == first:
        container(ctx, w, h)
    else:
        i = n - first - 1
        x, y = places[i % len(places)]
        piece(ctx, x, y, i)


def wooden_tray(ctx, w, h):
    F.tray(ctx, 6, h * 0.32, w - 12, h * 0.6)


def white_bowl(ctx, w, h, color="#FFFFFF"):
    F.bowl(ctx, w / 2, h * 0.45, w * 0.44, h * 0.16, color=color, depth=h * 0.4)


def clay_bowl(ctx, w, h):
    F.bowl(ctx, w / 2, h * 0.45, w * 0.44, h * 0.16, color="#D9824A", inner="#8E4A22", depth=h * 0.4)


# ============================================================================ truck 1

PB_PAN = (62, 54, 58, 38)      # pav bhaji pan centre and radii (steam sits at (52, 39))


@family("T1_PavBhaji_Pan")
def t1_pavbhaji_pan(ctx, w, h, n):
    cx, cy, rx, ry = PB_PAN
    if n == 1:
        F.pan_body(ctx, cx, cy, rx, ry, depth=9)
    elif n == 2:
        F.pan_inner(ctx, cx, cy, rx, ry)
    elif n == 3:
        # Raw chopped vegetables: potato cubes, carrot, peas, tomato, capsicum.
        pts = spread(16, cx, cy + 2, rx * 0.7, ry * 0.6, seed=3)
        chars = ["🥔", "🥕", "🫛", "🍅", "🫑"]
        for i, (x, y) in enumerate(pts):
            emoji(ctx, chars[i % len(chars)], x, y, 17, rot=(i * 47) % 360, state="raw")
    elif n == 4:
        F.pan_rim(ctx, cx, cy, rx, ry)
    elif n == 5:
        F.pan_handle(ctx, cx + rx - 2, cy + 4, w - 3)
    elif 6 <= n <= 29:
        # Bhaji pieces, shown one by one while it cooks; together they fill the pan.
        pts = spread(24, cx, cy + 2, rx * 0.72, ry * 0.62, seed=0.5)
        x, y = pts[n - 6]
        F.mash(ctx, x, y, 10.5, seed=n, w=w, h=h)
    elif n == 30:
        F.stated(ctx, w, h, "burnt", lambda c: fill_shaded(c, lambda cc: ellipse(cc, cx, cy + 3, rx * 0.82, ry * 0.74), "#5A2A14", lw=1.5))
        for x, y in spread(10, cx, cy + 3, rx * 0.6, ry * 0.5):
            fill_flat(ctx, lambda c: ellipse(c, x, y, 4, 2.5), "#1C110A")
        smoke_wisps(ctx, cx - 6, cy - 4, 1.0)
    elif n == 31:
        F.pan_front(ctx, cx, cy, rx, ry)


PB_PLATE = (65, 44, 61, 34)


@family("T1_PavBhaji_Plate")
def t1_pavbhaji_plate(ctx, w, h, n):
    cx, cy, rx, ry = PB_PLATE
    if n == 1:
        F.plate(ctx, cx, cy, rx, ry)
    elif n == 2:
        for i, (x, y) in enumerate(spread(7, 44, 44, 22, 13, seed=2)):
            F.mash(ctx, x, y, 11, seed=100 + i, w=w, h=h)
        fill_flat(ctx, lambda c: ellipse(c, 42, 38, 7, 4), "#FFE07A", 0.95)
    elif n in (3, 4):
        x, y = (90, 36) if n == 3 else (99, 50)
        F.pav_roll(ctx, x, y, 34, 22)
    elif n in (5, 6):
        F.onion_rings(ctx, 30 if n == 5 else 52, 52 if n == 5 else 55, 6.5)
    elif n in (7, 8):
        F.lemon_wedge(ctx, 20 if n == 7 else 66, 36 if n == 7 else 28, 9, angle=-20 if n == 7 else 25)


@family("T1_PavBhaji_Pav")
def t1_pav_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 1, wooden_tray, lambda c, x, y, i: F.pav_roll(c, x, y, 36, 22),
                  grid(3, 2, 30, 36, 40, 16))


@family("T1_PavBhaji_Vegitable")
def t1_veg_source(ctx, w, h, n):
    cx, top = w / 2, h * 0.42
    if n == 1:
        F.bowl(ctx, cx, top, w * 0.45, h * 0.15, color="#4E8FD1", inner="#2F5F93", depth=h * 0.45)
    elif n == 14:
        # The bowl's front lip, which stays put while the vegetables hop.
        F.front_lip(ctx, cx, top, w * 0.45, h * 0.15, darker("#4E8FD1", 0.3), lw=3, a0=5, a1=175)
    else:
        chars = ["🥔", "🥕", "🍅", "🫑", "🫛", "🧅"]
        pts = spread(12, cx, top - 6, w * 0.36, h * 0.12, seed=7)
        x, y = pts[n - 2]
        emoji(ctx, chars[(n - 2) % len(chars)], x, y, 26, rot=(n * 37) % 50 - 25)


@family("T1_PavBhaji_Lemon")
def t1_lemon_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 1, white_bowl, lambda c, x, y, i: F.lemon_wedge(c, x, y, 10, angle=(i * 50) % 90 - 45),
                  spread(7, w / 2, h * 0.4, w * 0.3, h * 0.12, seed=1))


@family("T1_PavBhaji_Onion")
def t1_onion_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 1, white_bowl, lambda c, x, y, i: emoji(c, "🧅", x, y, 24, rot=(i * 40) % 60 - 30),
                  spread(6, w / 2, h * 0.38, w * 0.28, h * 0.1, seed=2))


HD_PAN = (60, 50, 56, 34)   # hotdog pan (steam sits at (57, 45))


@family("T1_HotDog_Pan")
def t1_hotdog_pan(ctx, w, h, n):
    cx, cy, rx, ry = HD_PAN
    if n == 1:
        F.pan_body(ctx, cx, cy, rx, ry, depth=8, color="#4A505C")
    elif n == 2:
        F.pan_inner(ctx, cx, cy, rx, ry, color="#C9A35A")  # hot oil
    elif n in (3, 4, 5):
        state = {3: "raw", 4: "cook", 5: "burnt"}[n]
        F.sausage(ctx, cx - 2, cy - 6, 70, 15, angle=-6, state=state)
        F.sausage(ctx, cx + 2, cy + 10, 70, 15, angle=4, state=state)
        if n == 5:
            smoke_wisps(ctx, cx, cy - 12, 0.9)
    elif n == 6:
        F.pan_rim(ctx, cx, cy, rx, ry)
    elif n == 7:
        F.pan_handle(ctx, cx + rx - 2, cy + 2, w - 3)


@family("T1_HotDog_Plate")
def t1_hotdog_plate(ctx, w, h, n):
    cx, cy = 70, 44
    if n == 1:
        F.plate(ctx, cx, cy, 66, 30)
    elif n == 2:
        F.bun_half(ctx, cx, cy - 4, 96, 20, front=False)
    elif n == 3:
        fill_flat(ctx, lambda c: ellipse(c, cx, cy + 2, 46, 5), "#D9A45A", 0.9)
    elif n == 4:
        F.sausage(ctx, cx, cy - 1, 104, 16, state="cook")
    elif n == 5:
        fill_flat(ctx, lambda c: ellipse(c, cx - 40, cy - 2, 5, 6), "#8E3A1C")
        fill_flat(ctx, lambda c: ellipse(c, cx + 40, cy - 2, 5, 6), "#8E3A1C")
    elif n == 6:
        F.bun_half(ctx, cx, cy + 3, 98, 20, front=True)
    elif n == 7:
        F.zigzag(ctx, cx - 38, cx + 38, cy - 4, 4, "#F7C21B", steps=9, lw=3.2)
    elif n == 8:
        F.zigzag(ctx, cx - 34, cx + 34, cy - 1, 4, "#D62718", steps=7, lw=3.2)


@family("T1_HotDog_Pav")
def t1_bun_source(ctx, w, h, n):
    def bun(c, x, y, i):
        F.bun_half(c, x, y - 3, 40, 12, front=False)
        F.bun_half(c, x, y + 2, 40, 12, front=True)
    source_family(ctx, w, h, n, 1, wooden_tray, bun, grid(3, 2, 28, 34, 42, 18))


@family("T1_HotDog_Sausage")
def t1_sausage_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 1, lambda c, ww, hh: F.tray(c, 6, hh * 0.32, ww - 12, hh * 0.6, color="#B7C0CC"),
                  lambda c, x, y, i: F.sausage(c, x, y, 38, 11, angle=-8, state="raw"), grid(3, 2, 30, 36, 40, 17))


def sauce_bottle(ctx, w, h, n, color, cap):
    x, y, bw, bh = 8, 26, w - 16, h - 32
    if n == 1:
        shadow(ctx, w / 2 + 2, h - 6, bw * 0.6, 6)
        fill_shaded(ctx, lambda c: rounded_rect(c, w / 2 - 6, 6, 12, 24, 4), cap, lw=2)
        fill_shaded(ctx, lambda c: polygon(c, [(w / 2 - 4, 2), (w / 2 + 4, 2), (w / 2 + 2, 10), (w / 2 - 2, 10)]), cap, lw=1.5)
        fill_shaded(ctx, lambda c: rounded_rect(c, x, y, bw, bh, 12), color, lw=2.5, shade=0.35)
        gloss(ctx, x, y, bw * 0.5, bh, 6, alpha=0.3)
    else:
        fill_shaded(ctx, lambda c: rounded_rect(c, x + 4, y + bh * 0.35, bw - 8, bh * 0.35, 5), "#FFFFFF", lw=1.5, shade=0)
        F.zigzag(ctx, x + 9, x + bw - 9, y + bh * 0.52, 3, color, steps=4, lw=2.2)


@family("T1_HotDog_RedSauce")
def t1_red(ctx, w, h, n):
    sauce_bottle(ctx, w, h, n, "#D62718", "#FFFFFF")


@family("T1_HotDog_YellowSauce")
def t1_yellow(ctx, w, h, n):
    sauce_bottle(ctx, w, h, n, "#F7C21B", "#D62718")


def pot(ctx, w, h, top, color="metal", handles=True):
    """A cooking pot from the front: body, opening ellipse at y = top."""
    cx, rx = w / 2, w * 0.42
    shadow(ctx, cx + 3, h - 6, rx * 1.05, 8)
    if handles:
        for sx in (-1, 1):
            fill_shaded(ctx, lambda c: rounded_rect(c, cx + sx * rx - (10 if sx > 0 else 4) + sx * 2, top + 12, 14, 9, 4), darker(color, 0.2), lw=2)
    fill_shaded(ctx, lambda c: (c.move_to(cx - rx, top), c.line_to(cx - rx, h - 16), c.curve_to(cx - rx, h - 4, cx + rx, h - 4, cx + rx, h - 16), c.line_to(cx + rx, top), c.close_path()), color, lw=2.5)
    fill_flat(ctx, lambda c: rounded_rect(c, cx - rx + 6, top + 14, 8, h - top - 36, 4), "#FFFFFF", 0.25)
    fill_shaded(ctx, lambda c: ellipse(c, cx, top, rx, 12), darker(color, 0.35), lw=2.2)


def pot_surface(ctx, w, top, color, outline, shade=0.28):
    """What fills a pot up to its opening: raw rice in water, soup."""
    fill_shaded(ctx, lambda c: ellipse(c, w / 2, top + 1, w * 0.38, 9), color, outline=outline, lw=1.2, shade=shade)


@family("T1_Pulav_Pan")
def t1_pulav_pot(ctx, w, h, n):
    top, cx = 58, w / 2
    if n == 1:
        pot(ctx, w, h, top, color="#B5651D")
    elif n == 2:
        pot_surface(ctx, w, top, "#DDE8F2", "#9FB6CC")
        rnd = Rand(5)
        for _ in range(30):
            x, y = cx + rnd.uniform(-40, 40), top + rnd.uniform(-5, 5)
            fill_flat(ctx, lambda c: ellipse(c, x, y, 2.2, 1.1), "#FFFFFF")
    elif n == 3:
        F.rice(ctx, cx, top - 4, w * 0.36, 14, seed=9)
    elif n == 4:
        F.front_lip(ctx, cx, top, w * 0.42, 12, darker("#B5651D", 0.4), lw=3.5, a0=8, a1=172)
    elif n == 5:
        def lid(c):
            c.move_to(cx - w * 0.45, top)
            c.curve_to(cx - w * 0.42, top - 40, cx + w * 0.42, top - 40, cx + w * 0.45, top)
            c.close_path()
        fill_shaded(ctx, lid, "metal_light", lw=2.5, shade=0.45)
        fill_shaded(ctx, lambda c: rounded_rect(c, cx - 11, top - 40, 22, 10, 5), "#3B2A20", lw=2)


@family("T1_Pulav_RiceRaw")
def t1_rice_source(ctx, w, h, n):
    def sack(c, ww, hh):
        shadow(c, ww / 2 + 2, hh - 6, ww * 0.42, 6)
        fill_shaded(c, lambda cc: (cc.move_to(14, 26), cc.curve_to(8, hh - 4, ww - 8, hh - 4, ww - 14, 26), cc.curve_to(ww - 30, 18, 30, 18, 14, 26)), "#D8C08A", outline="#8C7040", lw=2.5)
        fill_flat(c, lambda cc: ellipse(cc, ww / 2, 27, ww * 0.36, 9), "#A88C52")
    source_family(ctx, w, h, n, 1, sack, lambda c, x, y, i: F.rice(c, x, y, 18, 8, seed=i, state="raw", veg=False),
                  [(w / 2 - 20, 24), (w / 2 + 18, 25), (w / 2, 18)])


@family("T1_Pulav_Plate")
def t1_pulav_plate(ctx, w, h, n):
    if n == 1:
        F.plate(ctx, w / 2, h / 2 + 2, w * 0.46, h * 0.36)
    else:
        F.rice(ctx, w / 2, h / 2 - 2, w * 0.3, h * 0.2, seed=21)
        emoji(ctx, "🌿", w / 2 + 12, h / 2 - 10, 14)


def juice_machine(ctx, w, h, n, pieces, jar_color="#CFEAFF", fruit="🍊", juice="#F7931E"):
    """Shared by the juice machine and the mixer: body, jar with fruit, spout, jug."""
    role = pieces.get(n)
    bx, by, bw, bh = 6, h * 0.46, w - 12, h * 0.54 - 6
    jug = (w * 0.4, h * 0.78)   # the filling grows from here
    if role == "machine":
        shadow(ctx, w / 2 + 3, h - 6, w * 0.46, 7)
        fill_shaded(ctx, lambda c: rounded_rect(c, bx, by, bw, bh, 10), "#E0453A", lw=2.5)
        fill_shaded(ctx, lambda c: rounded_rect(c, bx + 10, by + 10, bw - 20, bh - 22, 8), "#3A3F4A", lw=2)
        fill_shaded(ctx, lambda c: rounded_rect(c, jug[0] - 6, by + 6, 12, 12, 3), "metal", lw=1.5)
    elif role == "jar":
        fill_flat(ctx, lambda c: polygon(c, [(w * 0.18, 10), (w * 0.82, 10), (w * 0.72, by), (w * 0.28, by)]), jar_color, 0.6)
        stroke(ctx, lambda c: polygon(c, [(w * 0.18, 10), (w * 0.82, 10), (w * 0.72, by), (w * 0.28, by)]), PAL["rim"], lw=2.2)
        fill_shaded(ctx, lambda c: rounded_rect(c, w * 0.15, 4, w * 0.7, 9, 4), "#3A3F4A", lw=1.5)
    elif role == "fruit":
        for i, (x, y) in enumerate([(w * 0.4, by - 14), (w * 0.6, by - 16), (w * 0.5, by - 34)]):
            emoji(ctx, fruit, x, y, 22, rot=i * 30)
    elif role == "stream":
        fill_flat(ctx, lambda c: rounded_rect(c, jug[0] - 2.5, by + 16, 5, jug[1] - by - 20, 2.5), juice)
    elif role == "filling":
        F.liquid_in_glass(ctx, jug[0] - 14, jug[1] - 14, 28, 26, 0.85, juice)
    elif role == "front":
        F.glass(ctx, jug[0] - 14, jug[1] - 14, 28, 26, back=False)
    elif role == "lamp":
        fill_shaded(ctx, lambda c: ellipse(c, w - 22, by + bh - 10, 4, 4), "#7CFC6A", lw=1.2)
    elif role == "cupback":
        F.glass(ctx, jug[0] - 14, jug[1] - 14, 28, 26, back=True)


@family("T1_JuiceMachine")
def t1_juice_machine(ctx, w, h, n):
    juice_machine(ctx, w, h, n, {1: "machine", 2: "jar", 3: "fruit", 4: "stream", 5: "filling", 6: "front", 7: "lamp"})


def juice_glass(ctx, w, h, role, juice="#F7931E", garnish="🍊"):
    x, y, gw, gh = 9, 16, w - 18, h - 22
    if role == "glass":
        shadow(ctx, w / 2 + 2, h - 5, gw * 0.45, 5)
        stroke(ctx, lambda c: ellipse(c, w / 2, h - 6, gw * 0.38, 3), PAL["rim"], lw=2)
    elif role == "back":
        F.glass(ctx, x, y, gw, gh, back=True)
    elif role == "juice":
        F.liquid_in_glass(ctx, x, y, gw, gh, 0.8, juice)
        stroke(ctx, lambda c: (c.move_to(w / 2 + 6, y + 8), c.line_to(w / 2 + 14, 2)), "#E0453A", lw=4)
        emoji(ctx, garnish, x + 4, y + 2, 18)
    elif role == "front":
        F.glass(ctx, x, y, gw, gh, back=False)


@family("T1_JuiceGlass")
def t1_juice_glass(ctx, w, h, n):
    juice_glass(ctx, w, h, {1: "glass", 2: "back", 3: "juice", 4: "front"}[n])


@family("T1_Dustbin")
def t1_dustbin(ctx, w, h, n):
    dustbin(ctx, w, h, n)


def dustbin(ctx, w, h, n, color="#3F8F4A"):
    if n == 1:
        shadow(ctx, w / 2 + 2, h - 5, w * 0.4, 6)
        fill_shaded(ctx, lambda c: polygon(c, [(14, 24), (w - 14, 24), (w - 20, h - 6), (20, h - 6)]), color, lw=2.5)
        for x in (w * 0.35, w * 0.5, w * 0.65):
            stroke(ctx, lambda c: (c.move_to(x, 34), c.line_to(x, h - 16)), darker(color, 0.3), lw=3)
    else:
        fill_shaded(ctx, lambda c: rounded_rect(c, 8, 14, w - 16, 12, 5), lighter(color, 0.1), lw=2.5)
        fill_shaded(ctx, lambda c: rounded_rect(c, w / 2 - 10, 7, 20, 9, 4), darker(color, 0.2), lw=2)


# ============================================================================ truck 2

@family("T2_Dustbin")
def t2_dustbin(ctx, w, h, n):
    dustbin(ctx, w, h, n, color="#3A6FB0")


GRILL_SPOTS = [(68, 154), (123, 85), (207, 45)]   # grillers' centres in the griller base picture


@family("T2_Burger_GrillerBase")
def t2_griller_base(ctx, w, h, n):
    # One griddle running up the counter from front left to back right, under the three grillers.
    plate = [(6, h - 18), (104, h - 8), (w - 4, 74), (w - 26, 8), (150, 8), (10, 120)]
    if n == 1:
        shadow(ctx, w / 2, h - 8, w * 0.48, 12)
        fill_shaded(ctx, lambda c: polygon(c, [(x, y + 10) for x, y in plate]), "#2E323A", lw=2.5)
        fill_shaded(ctx, lambda c: polygon(c, plate), "metal", lw=2.5)
    elif n == 2:
        ctx.save()
        polygon(ctx, plate)
        ctx.clip()
        for i in range(-8, 16):
            x0 = i * 20
            stroke(ctx, lambda c: (c.move_to(x0, h), c.line_to(x0 + h * 0.9, 0)), "#3A3F4A", lw=3)
        ctx.restore()
    elif n in (3, 4, 5):
        x, y = GRILL_SPOTS[n - 3]
        # Each glow stays within its own grill, so that the three never run into each other.
        g = cairo.RadialGradient(x, y, 2, x, y, 40)
        g.add_color_stop_rgba(0, 1.0, 0.55, 0.1, 0.65)
        g.add_color_stop_rgba(1, 1.0, 0.3, 0.0, 0.0)
        ctx.set_source(g)
        ellipse(ctx, x, y, 40, 27)
        ctx.fill()
    elif n == 6:
        stroke(ctx, lambda c: polygon(c, plate), "metal_hi", lw=2.5, alpha=0.8)
    elif n == 7:
        # Front rail (picture 7 is always shown).
        fill_shaded(ctx, lambda c: polygon(c, [(6, h - 14), (104, h - 4), (104, h - 12), (6, h - 22)]), "#C9D1DC", lw=2)
    elif n in (8, 9):
        x, y = GRILL_SPOTS[n - 7]
        fill_shaded(ctx, lambda c: ellipse(c, x, y, 39, 25), "#8A93A3", lw=2.5, shade=0.4)
        fill_shaded(ctx, lambda c: rounded_rect(c, x - 12, y - 8, 24, 10, 5), "#3B2A20", lw=2)
        emoji(ctx, "🔒", x, y + 6, 18)


@family("T2_Burger_GrillerTikki")
def t2_griller(ctx, w, h, n):
    cx, cy = w / 2 - 3, h / 2 + 1
    if n == 1:
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy, w * 0.46, h * 0.42), "#23262C", lw=2)
        for i in range(-3, 4):
            stroke(ctx, lambda c: (c.move_to(cx + i * 8 - 6, cy - h * 0.3), c.line_to(cx + i * 8 + 6, cy + h * 0.3)), "#4A505C", lw=2)
    else:
        state = {2: "raw", 3: "cook", 4: "burnt"}[n]
        F.patty(ctx, cx, cy - 2, w * 0.34, h * 0.28, state=state)
        if n == 4:
            smoke_wisps(ctx, cx, cy - 8, 0.7)


@family("T2_Burger_Plate")
def t2_burger_plate(ctx, w, h, n):
    cx, cy = 52, 44   # the burger sits left; the top bun lies open on the right
    if n == 1:
        F.plate(ctx, w / 2, h / 2 + 4, w * 0.47, h * 0.36)
    elif n == 2:
        fill_shaded(ctx, lambda c: rounded_rect(c, cx - 30, cy - 2, 60, 16, 8), "#E3A24E", outline="#8A5A22", lw=2)
        fill_flat(ctx, lambda c: rounded_rect(c, cx - 28, cy - 3, 56, 6, 3), "#F6D7A0")
    elif n == 3:
        for i in range(7):
            x = cx - 30 + i * 10
            fill_shaded(ctx, lambda c: ellipse(c, x, cy - 4, 8, 5), "#5CB83A", outline="#2F7A1E", lw=1.3)
    elif n == 4:
        F.patty(ctx, cx, cy - 8, 28, 8, state="cook")
    elif n == 5:
        fill_shaded(ctx, lambda c: polygon(c, [(cx - 30, cy - 14), (cx + 30, cy - 14), (cx + 24, cy - 4), (cx + 4, cy + 2), (cx - 10, cy - 4), (cx - 28, cy - 6)]), "#FFD23F", outline="#C99A10", lw=1.5)
    elif n == 6:
        for x in (cx - 15, cx + 13):
            fill_shaded(ctx, lambda c: ellipse(c, x, cy - 18, 13, 6), "#E0392B", outline="#8E1B12", lw=1.5)
            fill_flat(ctx, lambda c: ellipse(c, x, cy - 18, 7, 3), "#F28B7C")
    elif n == 7:
        def dome(c):
            c.move_to(88, 50)
            c.curve_to(88, 18, 122, 18, 122, 50)
            c.close_path()
        fill_shaded(ctx, dome, "#E3A24E", outline="#8A5A22", lw=2, shade=0.4)
        for x, y in ((97, 34), (106, 28), (113, 38), (102, 42)):
            fill_flat(ctx, lambda c: ellipse(c, x, y, 1.8, 1.1), "#FFF6DC")


@family("T2_Burger_Pav")
def t2_bun_source(ctx, w, h, n):
    def bun(c, x, y, i):
        c2 = c
        c2.save()
        fill_shaded(c2, lambda cc: (cc.move_to(x - 24, y + 6), cc.curve_to(x - 24, y - 22, x + 24, y - 22, x + 24, y + 6), cc.close_path()), "#E3A24E", outline="#8A5A22", lw=2, shade=0.4)
        c2.restore()
    source_family(ctx, w, h, n, 1, wooden_tray, bun, [(45, 40), (95, 40)])


@family("T2_Burger_TikkiRaw")
def t2_tikki_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 1, lambda c, ww, hh: F.tray(c, 6, hh * 0.32, ww - 12, hh * 0.6, color="#B7C0CC"),
                  lambda c, x, y, i: F.patty(c, x, y, 17, 7, state="raw"), grid(3, 2, 30, 36, 40, 16))


@family("T2_Burger_Cheese")
def t2_cheese_source(ctx, w, h, n):
    if n == 1:
        white_bowl(ctx, w, h)
    else:
        for i in range(3):
            fill_shaded(ctx, lambda c: polygon(c, [(18 + i * 4, 22 - i * 5), (62 + i * 2, 22 - i * 5), (58, 34 - i * 5), (22, 34 - i * 5)]), "#FFD23F", outline="#C99A10", lw=1.5)


@family("T2_Burger_VegiTomato")
def t2_tomato_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 1, white_bowl, lambda c, x, y, i: emoji(c, "🍅", x, y, 22),
                  spread(6, w / 2, h * 0.38, w * 0.28, h * 0.1, seed=4))


@family("T2_Burger_Vegi")
def t2_vegi_source(ctx, w, h, n):
    if n == 1:
        white_bowl(ctx, w, h)
    else:
        for i, x in enumerate((26, 40, 54)):
            emoji(ctx, "🥬", x, 24 - (i % 2) * 4, 26, rot=(i - 1) * 20)


@family("T2_Pizza_Oven")
def t2_oven_station(ctx, w, h, n):
    cx, cy = w / 2 - 3, h / 2 + 4
    if n == 1:
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy, w * 0.46, h * 0.38), "#2E323A", lw=2)
    else:
        state = {2: "raw", 3: "cook", 4: "burnt"}[n]
        F.pizza(ctx, cx, cy - 3, w * 0.4, h * 0.3, state=state)
        if n == 3:
            for x, y in ((cx - 12, cy - 4), (cx + 10, cy - 6), (cx, cy + 2)):
                fill_flat(ctx, lambda c: ellipse(c, x, y, 5, 3), "#FFE07A")
        if n == 4:
            smoke_wisps(ctx, cx, cy - 6, 0.6)


OVEN_SPOTS = [(209, 158), (159, 92), (77, 45)]    # ovens' centres in the oven picture


def oven_chamber(i):
    x, y = OVEN_SPOTS[i]
    return x - 56, y - 36, 112, 60


def oven_body(ctx, w, h):
    shadow(ctx, w / 2, h - 8, w * 0.45, 9)
    for i in (2, 1, 0):
        x, y, cw, ch = oven_chamber(i)
        fill_shaded(ctx, lambda c: rounded_rect(c, x - 8, y - 10, cw + 16, ch + 26, 12), "#B23A26", lw=2.5)
        fill_shaded(ctx, lambda c: rounded_rect(c, x, y, cw, ch, 10), "#3A2418", lw=2)
        fill_flat(ctx, lambda c: rounded_rect(c, x + 6, y + ch - 10, cw - 12, 6, 3), "#FF8A2A", 0.6)


def oven_part(ctx, w, h, part, i):
    if part == "body":
        oven_body(ctx, w, h)
        return
    x, y, cw, ch = oven_chamber(i)
    if part == "door_shut":
        # Idle: the door hangs open below the chamber, so the tray inside shows.
        fill_shaded(ctx, lambda c: rounded_rect(c, x + 4, y + ch + 2, cw - 8, 12, 4), "metal", lw=2)
        fill_shaded(ctx, lambda c: rounded_rect(c, x + cw / 2 - 18, y + ch + 14, 36, 5, 2), "#3B2A20", lw=1.5)
    elif part == "door_open":
        # Baking (or locked): the door is up, with a window.
        fill_shaded(ctx, lambda c: rounded_rect(c, x - 2, y - 2, cw + 4, ch + 4, 10), "metal", lw=2.5)
        # The window: glass, so that the baking pizza and the glow show through.
        ctx.save()
        rounded_rect(ctx, x + 12, y + 10, cw - 24, ch - 24, 8)
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        ctx.fill()
        ctx.restore()
        fill_flat(ctx, lambda c: rounded_rect(c, x + 12, y + 10, cw - 24, ch - 24, 8), "glass", 0.22)
        stroke(ctx, lambda c: rounded_rect(c, x + 12, y + 10, cw - 24, ch - 24, 8), "#2E323A", lw=2)
        fill_shaded(ctx, lambda c: rounded_rect(c, x + cw / 2 - 22, y + ch - 10, 44, 6, 3), "#3B2A20", lw=1.5)
    elif part == "door_locked":
        fill_shaded(ctx, lambda c: rounded_rect(c, x + cw / 2 - 20, y + ch / 2 - 16, 40, 32, 8), "#FFF3DD", outline=PAL["border"], lw=2)
        emoji(ctx, "🔒", x + cw / 2, y + ch / 2, 24)
    elif part == "glow":
        g = cairo.RadialGradient(x + cw / 2, y + ch / 2, 4, x + cw / 2, y + ch / 2, cw * 0.6)
        g.add_color_stop_rgba(0, 1.0, 0.85, 0.2, 0.95)
        g.add_color_stop_rgba(1, 1.0, 0.6, 0.0, 0.0)
        ctx.set_source(g)
        rounded_rect(ctx, x - 10, y - 10, cw + 20, ch + 20, 14)
        ctx.fill()


@family("T2_Pizza_Plate")
def t2_pizza_plate(ctx, w, h, n):
    cx, cy, rx, ry = w / 2, h / 2 + 2, w * 0.47, h * 0.38
    px, py, prx, pry = cx, cy - 2, rx * 0.8, ry * 0.74
    if n == 1:
        F.plate(ctx, cx, cy, rx, ry, color="#F5E6CC")
    elif n == 2:
        F.pizza(ctx, px, py, prx, pry, sauce=False)
    elif n == 3:
        fill_shaded(ctx, lambda c: ellipse(c, px, py, prx * 0.82, pry * 0.78), "#C8321E", outline="#8E1B12", lw=1.2, shade=0.2)
    elif n == 4:
        F.cheese_layer(ctx, px, py, prx * 0.76, pry * 0.7, seed=4)
    elif n == 5:
        for i, (x, y) in enumerate(spread(7, px, py, prx * 0.6, pry * 0.55, seed=2)):
            F.capsicum_strip(ctx, x, y, 16, (i * 53) % 180)
    elif n == 6:
        for x, y in spread(8, px, py, prx * 0.62, pry * 0.58, seed=5):
            F.olive_ring(ctx, x, y, 4.2)


@family("T2_Pizza_BreadRaw")
def t2_base_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 1, wooden_tray,
                  lambda c, x, y, i: F.pizza(c, x, y, 44, 12, state="raw", sauce=True), [(w / 2, 50), (w / 2, 42), (w / 2, 34)])


@family("T2_Pizza_Cheese")
def t2_pizza_cheese(ctx, w, h, n):
    if n == 1:
        white_bowl(ctx, w, h)
    else:
        rnd = Rand(3)
        for _ in range(26):
            x, y = w / 2 + rnd.uniform(-26, 26), 28 + rnd.uniform(-8, 5)
            a = rnd.uniform(0, math.pi)
            stroke(ctx, lambda c: (c.move_to(x - math.cos(a) * 4, y - math.sin(a) * 2), c.line_to(x + math.cos(a) * 4, y + math.sin(a) * 2)), "#FFD23F", lw=3)


@family("T2_Pizza_Oilve")
def t2_olive_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 1, white_bowl, lambda c, x, y, i: F.olive_ring(c, x, y, 5),
                  spread(10, w / 2, h * 0.36, w * 0.3, h * 0.11, seed=6))


@family("T2_Pizza_Capcicum")
def t2_capsicum_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 1, white_bowl, lambda c, x, y, i: F.capsicum_strip(c, x, y, 18, (i * 41) % 180),
                  spread(12, w / 2, h * 0.36, w * 0.3, h * 0.11, seed=8))


@family("T2_Soup_Pot")
def t2_soup_pot(ctx, w, h, n):
    top, cx = 42, w / 2
    if n == 1:
        pot(ctx, w, h, top, color="#8A93A3")
    elif n == 2:
        pot_surface(ctx, w, top, "#D9531E", "#8E2E10", shade=0.3)
    elif 3 <= n <= 16:
        pts = spread(14, cx, top + 1, w * 0.32, 6, seed=1)
        x, y = pts[n - 3]
        if n % 3 == 0:
            emoji(ctx, "🥕", x, y - 2, 9, rot=n * 30)
        else:
            stroke(ctx, lambda c: ellipse(c, x, y, 3, 2), "#FFB08A", lw=1.4)
    elif n == 17:
        F.front_lip(ctx, cx, top, w * 0.42, 12, darker("#8A93A3", 0.4), lw=3.5, a0=8, a1=172)
    elif n == 18:
        stroke(ctx, lambda c: (c.move_to(cx + 20, top - 2), c.line_to(cx + 42, top - 36)), "#5B6270", lw=5)
        fill_shaded(ctx, lambda c: ellipse(c, cx + 16, top + 1, 9, 4), "#5B6270", lw=1.5)


@family("T2_Soup_Plate")
def t2_soup_plate(ctx, w, h, n):
    if n == 1:
        F.bowl(ctx, w / 2, h * 0.38, w * 0.44, h * 0.18, color="#F2F2F2", depth=h * 0.46)
    else:
        fill_shaded(ctx, lambda c: ellipse(c, w / 2, h * 0.39, w * 0.38, h * 0.13), "#D9531E", outline="#8E2E10", lw=1.2, shade=0.3)
        for x in (w / 2 - 12, w / 2 + 6, w / 2 + 16):
            fill_flat(ctx, lambda c: ellipse(c, x, h * 0.38, 3, 1.8), "#FFFFFF", 0.85)
        emoji(ctx, "🌿", w / 2 - 2, h * 0.36, 10)


@family("T2_Coffee_Machine")
def t2_coffee_machine(ctx, w, h, n):
    jug = (w * 0.4, h * 0.78)
    if n == 1:
        shadow(ctx, w / 2 + 3, h - 6, w * 0.46, 7)
        fill_shaded(ctx, lambda c: rounded_rect(c, 8, 8, w - 16, h - 14, 12), "#5B6270", lw=2.5)
        fill_shaded(ctx, lambda c: rounded_rect(c, 16, h * 0.55, w - 32, h * 0.38, 8), "#2E323A", lw=2)
        fill_shaded(ctx, lambda c: rounded_rect(c, jug[0] - 12, h * 0.55 + 2, 24, 12, 4), "metal_hi", lw=1.5)
    elif n == 2:
        fill_shaded(ctx, lambda c: rounded_rect(c, 18, 18, w - 36, h * 0.3, 8), "#3A3F4A", lw=2)
        emoji(ctx, "☕", w / 2, 18 + h * 0.15, 34)
    elif n == 3:
        F.liquid_in_glass(ctx, jug[0] - 15, jug[1] - 14, 30, 26, 0.8, "#6B3A1C")
    elif n == 4:
        fill_flat(ctx, lambda c: rounded_rect(c, jug[0] - 2.5, h * 0.55 + 12, 5, jug[1] - h * 0.55 - 16, 2.5), "#6B3A1C")
    elif n == 5:
        F.glass(ctx, jug[0] - 15, jug[1] - 14, 30, 26, back=False)
    elif n == 6:
        fill_shaded(ctx, lambda c: ellipse(c, w - 26, 18 + h * 0.34, 4, 4), "#7CFC6A", lw=1.2)


@family("T2_Coffee_Cup")
def t2_coffee_cup(ctx, w, h, n):
    cx, top = w / 2 - 3, 22
    if n == 1:
        shadow(ctx, cx + 2, h - 6, 24, 5)
        fill_shaded(ctx, lambda c: ellipse(c, cx, h - 9, 26, 6), "plate", outline=PAL["rim"], lw=2, shade=0)
        stroke(ctx, lambda c: ellipse(c, cx + 19, top + 16, 8, 9), PAL["rim"], lw=7)
        stroke(ctx, lambda c: ellipse(c, cx + 19, top + 16, 8, 9), "#FFFFFF", lw=3.5)
        fill_shaded(ctx, lambda c: (c.move_to(cx - 19, top), c.line_to(cx - 15, h - 12), c.line_to(cx + 15, h - 12), c.line_to(cx + 19, top), c.close_path()), "plate", outline=PAL["rim"], lw=2.2, shade=0)
        fill_flat(ctx, lambda c: ellipse(c, cx, top, 19, 5), "#E8ECF1")
    elif n == 2:
        fill_shaded(ctx, lambda c: ellipse(c, cx, top + 1, 16, 4), "#6B3A1C", outline="#3A2418", lw=1, shade=0.3)
        stroke(ctx, lambda c: (c.move_to(cx - 6, top + 1), c.curve_to(cx - 2, top - 2, cx + 2, top + 4, cx + 6, top + 1)), "#E9C9A0", lw=1.5)
    elif n == 3:
        for dx in (-6, 4):
            stroke(ctx, lambda c: (c.move_to(cx + dx, top - 4), c.curve_to(cx + dx - 5, top - 10, cx + dx + 5, top - 14, cx + dx, top - 20)), "#FFFFFF", lw=2.5, alpha=0.8)


# ============================================================================ truck 3

STOVE_SPOTS = [(93, 230), (124, 143), (154, 56), (244, 236), (268, 144), (289, 58)]


@family("T3_CB_Stove")
def t3_stove(ctx, w, h, n):
    body = [(20, h - 10), (w - 70, h - 10), (w - 10, 14), (90, 14)]
    if n == 1:
        shadow(ctx, w / 2, h - 8, w * 0.45, 10)
        fill_shaded(ctx, lambda c: polygon(c, [(p[0], p[1] + 10) for p in body]), "#2E323A", lw=2.5)
        fill_shaded(ctx, lambda c: polygon(c, body), "#4A505C", lw=2.5)
    elif n == 2:
        for x, y in STOVE_SPOTS:
            fill_shaded(ctx, lambda c: ellipse(c, x, y + 8, 46, 22), "#23262C", lw=2)
            stroke(ctx, lambda c: ellipse(c, x, y + 8, 30, 14), "#8A93A3", lw=2.5)
    elif n in (3, 4, 5):
        for x, y in STOVE_SPOTS[n - 3::3]:
            for k in range(-2, 3):
                fx = x + k * 10
                fill_flat(ctx, lambda c: (c.move_to(fx - 4, y + 14), c.curve_to(fx - 4, y + 6, fx, y + 4, fx, y), c.curve_to(fx, y + 4, fx + 4, y + 6, fx + 4, y + 14), c.close_path()), "#3A8EE0", 0.85)
    elif n == 6:
        stroke(ctx, lambda c: polygon(c, body), "metal_hi", lw=2, alpha=0.7)
    elif n == 7:
        for i in range(6):
            x = 40 + i * 44
            fill_shaded(ctx, lambda c: ellipse(c, x, h - 16, 9, 7), "#E0453A", lw=1.5)


@family("T3_CB_PuriPan")
def t3_puri_pan(ctx, w, h, n):
    cx, cy, rx, ry = 82, 52, 70, 38      # steam sits at (88, 45)
    if n == 1:
        for sx in (-1, 1):
            stroke(ctx, lambda c: ellipse(c, cx + sx * (rx + 2), cy, 7, 9), "#2E323A", lw=4)
        F.pan_body(ctx, cx, cy, rx, ry, depth=10, color="#3F444E")
    elif n == 2:
        F.pan_inner(ctx, cx, cy, rx, ry, color="#C9A35A")
    elif n in (3, 4, 5, 6):
        state = {3: "raw", 4: "cook", 5: "cook", 6: "burnt"}[n]
        if n == 5:
            F.puri(ctx, cx + 18, cy - 2, 22, state="cook")
        else:
            F.puri(ctx, cx - 14, cy, 24, state=state, puffed=n != 3)
            if n in (3, 6):
                F.puri(ctx, cx + 18, cy - 2, 22, state=state, puffed=n != 3)
        if n == 6:
            smoke_wisps(ctx, cx, cy - 10, 0.9)
    elif n == 7:
        F.pan_rim(ctx, cx, cy, rx, ry)


@family("T3_CB_ChholeFryer")
def t3_chhole_maker(ctx, w, h, n):
    cx, cy, rx, ry = 60, 50, 52, 34      # steam sits at (58, 49)
    if n == 1:
        F.pan_body(ctx, cx, cy, rx, ry, depth=12, color="#B5651D")
        F.pan_inner(ctx, cx, cy, rx, ry, color="#8E4A22")
    elif n == 3:
        F.chickpeas(ctx, cx, cy + 2, rx * 0.7, ry * 0.55, seed=3, state="raw", count=22)
    elif 4 <= n <= 26:
        pts = spread(23, cx, cy + 2, rx * 0.68, ry * 0.58, seed=0.7)
        x, y = pts[n - 4]
        fill_shaded(ctx, lambda c: ellipse(c, x, y, 8, 6), "#A2461C", lw=1.2)
        fill_shaded(ctx, lambda c: ellipse(c, x - 1, y - 1, 4, 3.5), "#D9A75A", outline="#7A4A1C", lw=1)
    elif n == 27:
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy + 2, rx * 0.78, ry * 0.68), "#2B1A0E", lw=1.5)
        smoke_wisps(ctx, cx, cy - 6, 0.9)
    elif n == 28:
        F.pan_front(ctx, cx, cy, rx, ry)


@family("T3_CB_Plate")
def t3_cb_plate(ctx, w, h, n):
    cx, cy = w / 2, h / 2 + 2
    if n == 1:
        F.plate(ctx, cx, cy, w * 0.47, h * 0.38)
    elif n == 2:
        F.bowl(ctx, 42, 38, 24, 9, color="#D9824A", inner="#8E4A22", depth=18)
        F.chickpeas(ctx, 42, 37, 20, 7, seed=11, count=9)
    elif n in (3, 4):
        F.puri(ctx, 88 if n == 3 else 96, 36 if n == 3 else 50, 20)
    elif 5 <= n <= 8:
        x, y = [(30, 60), (52, 63), (72, 64), (22, 46)][n - 5]
        if n == 5:
            F.onion_rings(ctx, x, y, 5)
        elif n == 6:
            fill_shaded(ctx, lambda c: ellipse(c, x, y, 8, 6), "#5CB83A", outline="#2F7A1E", lw=1.5)
            fill_flat(ctx, lambda c: ellipse(c, x, y, 5, 3.5), "#DDF5C8")
        elif n == 7:
            fill_shaded(ctx, lambda c: ellipse(c, x, y, 8, 6), "#E0392B", outline="#8E1B12", lw=1.5)
            fill_flat(ctx, lambda c: ellipse(c, x, y, 4, 2.5), "#F28B7C")
        else:
            F.lemon_wedge(ctx, x, y, 8, angle=-30)


@family("T3_CB_PuriRaw")
def t3_puri_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 6, wooden_tray, lambda c, x, y, i: F.puri(c, x, y, 15, state="raw", puffed=False),
                  grid(3, 2, 28, 36, 32, 16, stagger=0))


@family("T3_CB_ChholeRaw")
def t3_chhole_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 1, clay_bowl, lambda c, x, y, i: F.chickpeas(c, x, y, 14, 6, seed=i, state="raw", count=7, gravy=None),
                  [(w / 2 - 20, 30), (w / 2 + 18, 31), (w / 2, 24)])


@family("T3_CB_Salad")
def t3_salad_source(ctx, w, h, n):
    def piece(c, x, y, i):
        [lambda: F.onion_rings(c, x, y, 6), lambda: emoji(c, "🥒", x, y, 22), lambda: emoji(c, "🍅", x, y, 20),
         lambda: F.lemon_wedge(c, x, y, 9)][i % 4]()
    source_family(ctx, w, h, n, 1, white_bowl, piece, [(w / 2 - 22, 30), (w / 2 - 6, 24), (w / 2 + 10, 30), (w / 2 + 24, 25)])


FRYER_SPOTS = [(147, 198), (105, 106), (74, 26)]   # kachori baskets' centres in the fryer picture


@family("T3_Kachori_Fryer")
def t3_fryer(ctx, w, h, n):
    # Layers interleave with the three baskets: for basket s, its oil bath is drawn under it and
    # its front rim over it (pictures 2/4 for the back basket, 5/7 middle, 8/10 front).
    slot_of = {2: 2, 3: 2, 4: 2, 5: 1, 6: 1, 7: 1, 8: 0, 9: 0, 10: 0}
    if n == 1:
        shadow(ctx, w / 2, h - 8, w * 0.45, 10)
        fill_shaded(ctx, lambda c: polygon(c, [(30, h - 8), (w - 8, h - 70), (w - 60, 6), (10, 40)]), "#8A93A3", lw=2.5)
        return
    if n in (11, 12, 13):
        # The lid on a bath the player has not earned yet: no oil shows, and a lock says why.
        x, y = FRYER_SPOTS[n - 11]
        fill_shaded(ctx, lambda c: ellipse(c, x, y + 6, 58, 33), "#8A93A3", lw=2.5, shade=0.4)
        fill_shaded(ctx, lambda c: rounded_rect(c, x - 14, y - 6, 28, 10, 5), "#3B2A20", lw=2)
        emoji(ctx, "🔒", x, y + 12, 22)
        return
    x, y = FRYER_SPOTS[slot_of[n]]
    role = (n - 2) % 3
    if role == 0:
        fill_shaded(ctx, lambda c: ellipse(c, x, y + 6, 62, 36), "#2E323A", lw=2.2)
        fill_shaded(ctx, lambda c: ellipse(c, x, y + 6, 54, 29), "#D9A441", outline="#8E6A1C", lw=1.5, shade=0.4)
    elif role == 1:
        stroke(ctx, lambda c: (c.move_to(x + 48, y - 4), c.line_to(x + 64, y - 26)), "#3B2A20", lw=6)
    else:
        F.front_lip(ctx, x, y + 6, 62, 36, "#C9D1DC", lw=5, a0=10, a1=170)


@family("T3_Kachori_FryerPuri")
def t3_fryer_basket(ctx, w, h, n):
    cx, cy = w / 2, h / 2
    if n == 1:
        stroke(ctx, lambda c: ellipse(c, cx, cy + 4, w * 0.4, h * 0.3), "#8A93A3", lw=2.5)
        for i in range(-3, 4):
            stroke(ctx, lambda c: (c.move_to(cx + i * 11, cy - h * 0.18), c.line_to(cx + i * 11, cy + h * 0.3)), "#8A93A3", lw=1.2, alpha=0.7)
    else:
        state = {2: "raw", 3: "cook", 4: "burnt"}[n]
        for x, y in ((cx - 22, cy + 2), (cx + 4, cy - 4), (cx + 26, cy + 4)):
            F.kachori(ctx, x, y, 15, state=state)
        if n == 4:
            smoke_wisps(ctx, cx, cy - 12, 0.9)


@family("T3_Kachori_Plate")
def t3_kachori_plate(ctx, w, h, n):
    cx, cy = w / 2, h / 2 + 2
    if n == 1:
        # A steel plate, so that the white dahi shows on it.
        F.plate(ctx, cx, cy, w * 0.47, h * 0.38, color="#B9C3D0")
    elif n == 2:
        fill_flat(ctx, lambda c: blob(c, cx - 22, cy + 4, 16, 2, wobble=0.15), "#3E8E2F", 0.95)
    elif n == 3:
        fill_flat(ctx, lambda c: blob(c, cx + 20, cy + 5, 17, 3, wobble=0.15), "#FBF7EE")
        stroke(ctx, lambda c: blob(c, cx + 20, cy + 5, 17, 3, wobble=0.15), "#D8D2C2", lw=1.3)
    elif n == 4:
        F.kachori(ctx, cx - 12, cy - 2, 19)
        F.kachori(ctx, cx + 14, cy - 4, 18)
    elif n == 5:
        F.zigzag(ctx, cx - 26, cx + 28, cy - 8, 4, "#3E8E2F", steps=8, lw=2.8)
    elif n == 6:
        F.zigzag(ctx, cx - 24, cx + 26, cy - 14, 4, "#FBF7EE", steps=7, lw=3.4)
    elif n == 7:
        F.pom_dots(ctx, cx, cy - 10, 26, 8, seed=9, count=14)


@family("T3_Kachori_Raw")
def t3_kachori_source(ctx, w, h, n):
    source_family(ctx, w, h, n, 1, wooden_tray, lambda c, x, y, i: F.kachori(c, x, y, 13, state="raw"),
                  grid(4, 2, 22, 34, 29, 16, stagger=0))


def topping_bowl(ctx, w, h, n, color, spoon=True):
    if n == 1:
        white_bowl(ctx, w, h)
    elif n == 2:
        fill_shaded(ctx, lambda c: ellipse(c, w / 2, h * 0.45, w * 0.38, h * 0.12), color, outline=darker(color, 0.25), lw=1.2, shade=0.3)
    elif n == 3:
        stroke(ctx, lambda c: (c.move_to(w / 2 + 4, h * 0.44), c.line_to(w / 2 + 26, h * 0.1)), "#8A93A3", lw=4)
        fill_shaded(ctx, lambda c: ellipse(c, w / 2 + 2, h * 0.46, 8, 4), "#8A93A3", lw=1.2)


@family("T3_Kachori_Chutney")
def t3_chutney(ctx, w, h, n):
    topping_bowl(ctx, w, h, n, "#3E8E2F")


@family("T3_Kachori_Dahi")
def t3_dahi(ctx, w, h, n):
    topping_bowl(ctx, w, h, n, "#FBF7EE")


@family("T3_Kachori_Pomegranate")
def t3_pom_source(ctx, w, h, n):
    if n == 1:
        white_bowl(ctx, w, h)
    else:
        x, y = [(w / 2 - 18, 28), (w / 2 + 16, 29), (w / 2 - 2, 22), (w / 2, 32)][n - 2]
        if n == 4:
            emoji(ctx, "🍎", x, y - 2, 22)
        F.pom_dots(ctx, x, y, 10, 5, seed=n, count=8)


@family("T3_Juice_Machine")
def t3_mixer(ctx, w, h, n):
    juice_machine(ctx, w, h, n, {1: "machine", 2: "jar", 3: "filling", 4: "fruit", 5: "front"}, fruit="🍉", juice="#E8455E")


@family("T3_Juice_Glass")
def t3_juice_glass(ctx, w, h, n):
    if n == 1:
        juice_glass(ctx, w, h, "glass")
        juice_glass(ctx, w, h, "back")
    else:
        juice_glass(ctx, w, h, {2: "juice", 3: "front"}[n], juice="#E8455E", garnish="🍉")


# ============================================================================ title screen

@family("MS_Stove")
def ms_stove(ctx, w, h, n):
    if n == 1:
        shadow(ctx, w / 2, h - 8, w * 0.46, 12)
        fill_shaded(ctx, lambda c: rounded_rect(c, 20, h * 0.45, w - 40, h * 0.55 - 10, 16), "#C9D1DC", lw=3)
        fill_shaded(ctx, lambda c: rounded_rect(c, 44, h * 0.62, w - 88, h * 0.3, 10), "#5B6270", lw=2.5)
        fill_shaded(ctx, lambda c: rounded_rect(c, 10, h * 0.42, w - 20, 18, 8), "#8A93A3", lw=2.5)
    elif n == 2:
        ctx.save()
        ctx.translate(270, h * 0.08)
        pot(ctx, 150, 130, 40, color="#E0453A")
        ctx.restore()
    elif n == 3:
        for dx in (320, 345, 370):
            stroke(ctx, lambda c: (c.move_to(dx, h * 0.18), c.curve_to(dx - 12, h * 0.1, dx + 12, h * 0.05, dx, 0 + 8)), "#FFFFFF", lw=6, alpha=0.7)
    elif n == 4:
        ctx.save()
        ctx.translate(20, h * 0.22)
        F.pan_body(ctx, 80, 50, 70, 30, depth=8)
        F.pan_handle(ctx, 148, 54, 200)
        F.mash(ctx, 80, 46, 30, seed=3, w=400, h=300)
        ctx.restore()
    elif n == 5:
        # Flames under the pan (the pot on the right hides its own).
        for x in (110,):
            for k in range(-2, 3):
                fx = x + k * 14
                fill_flat(ctx, lambda c: (c.move_to(fx - 6, h * 0.43), c.curve_to(fx - 6, h * 0.38, fx, h * 0.36, fx, h * 0.33), c.curve_to(fx, h * 0.36, fx + 6, h * 0.38, fx + 6, h * 0.43), c.close_path()), "#FF8A2A", 0.9)
    elif n == 6:
        for i in range(4):
            fill_shaded(ctx, lambda c: ellipse(c, 90 + i * 80, h * 0.55, 12, 12), "#E0453A", lw=2)


@family("MS_Character_Item")
def ms_dish_stack(ctx, w, h, n):
    # A stack of dishes carried by the cook: a tray, then six dishes one above the other.
    if n == 1:
        fill_shaded(ctx, lambda c: ellipse(c, w / 2, h - 20, w * 0.46, 12), "#C9D1DC", lw=2.5)
    else:
        chars = ["🍔", "🌭", "🍕", "🥤", "🍛", "☕"]
        emoji(ctx, chars[n - 2], w / 2, h - 50 - (n - 2) * 32, 56)
