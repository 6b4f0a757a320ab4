"""Food pieces and kitchenware drawn from shapes: each function draws one piece at a place, in
one of the food states (None or "cook": its own warm colours; "raw": paler and cooler;
"burnt": near-black brown). Utensils are drawn metal, plates and glasses white and glassy.
"""
import math

import cairo

from paint import (PAL, Rand, blob, darker, draw_in_state, ellipse, emoji, fill_flat, fill_shaded,
                   lighter, rounded_rect, shadow, source, stroke)


def stated(ctx, w, h, state, draw):
    if state in ("raw", "burnt"):
        draw_in_state(ctx, w, h, state, draw)
    else:
        draw(ctx)


# ----------------------------------------------------------------------------- utensils

def pan_body(ctx, cx, cy, rx, ry, depth=10, color="metal"):
    """A frying pan seen from the front and above: dark body with a visible side."""
    shadow(ctx, cx + 3, cy + ry * 0.55 + depth, rx * 1.02, ry * 0.55)
    fill_shaded(ctx, lambda c: (ellipse(c, cx, cy + depth, rx, ry)), darker(color, 0.15), lw=2.5)
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy, rx, ry), color, lw=2.5)


def pan_inner(ctx, cx, cy, rx, ry, color="metal_light"):
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy + 2, rx * 0.86, ry * 0.8), color, outline=darker(color, 0.3), lw=1.5, shade=0.4)


def pan_rim(ctx, cx, cy, rx, ry):
    ctx.save()
    ellipse(ctx, cx, cy, rx - 2.5, ry - 2.5)
    source(ctx, "metal_hi", 0.9)
    ctx.set_line_width(2.0)
    ctx.stroke()
    # Light from the top left: a brighter arc there.
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx - 4, ry - 4)
    ctx.arc(0, 0, 1, math.radians(190), math.radians(270))
    ctx.restore()
    source(ctx, "#FFFFFF", 0.85)
    ctx.set_line_width(3.0)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
    ctx.restore()


def front_lip(ctx, cx, cy, rx, ry, color, lw=3.5, a0=8, a1=172):
    """The near lip of a pan, pot or bowl, drawn over the food so that it sits inside."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, math.radians(a0), math.radians(a1))
    ctx.restore()
    source(ctx, color)
    ctx.set_line_width(lw)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def pan_front(ctx, cx, cy, rx, ry):
    front_lip(ctx, cx, cy, rx, ry, darker("metal", 0.2), lw=4.0, a0=15, a1=165)


def pan_handle(ctx, x0, y, x1, thick=12, color="#3B2A20"):
    def path(c):
        rounded_rect(c, x0, y - thick / 2, x1 - x0, thick, thick / 2)
    fill_shaded(ctx, lambda c: rounded_rect(c, x0 - 6, y - 4, 14, 8, 3), "metal", lw=1.5)
    fill_shaded(ctx, path, color, lw=2.0)
    fill_flat(ctx, lambda c: ellipse(c, x1 - thick * 0.8, y, 2.5, 2.5), darker(color, 0.5))


def plate(ctx, cx, cy, rx, ry, color="plate"):
    shadow(ctx, cx + 3, cy + ry * 0.4, rx * 1.02, ry * 0.75)
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy, rx, ry), color, outline=PAL["rim"], lw=2.5, shade=0.1)
    fill_flat(ctx, lambda c: ellipse(c, cx, cy + ry * 0.06, rx * 0.7, ry * 0.66), "plate_shade" if color == "plate" else darker(color, 0.06))
    stroke(ctx, lambda c: ellipse(c, cx, cy + ry * 0.06, rx * 0.7, ry * 0.66), "rim", lw=1.2, alpha=0.7)


def bowl(ctx, cx, cy, rx, ry, color="#FFFFFF", inner="#E8ECF1", depth=None):
    """A bowl from the front: body below the opening ellipse at (cx, cy)."""
    depth = depth if depth is not None else ry * 1.7
    shadow(ctx, cx + 2, cy + depth, rx * 0.9, ry * 0.6)

    def body(c):
        c.move_to(cx - rx, cy)
        c.curve_to(cx - rx, cy + depth * 1.1, cx + rx, cy + depth * 1.1, cx + rx, cy)
        c.close_path()
    fill_shaded(ctx, body, color, outline=darker(color, 0.3), lw=2.2, shade=0.15)
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy, rx, ry), inner, outline=darker(color, 0.3), lw=2.0, shade=0.0)


def tray(ctx, x, y, w, h, color="wood"):
    """A shallow wooden tray seen from the front and above."""
    shadow(ctx, x + w / 2 + 3, y + h, w * 0.52, 7)
    fill_shaded(ctx, lambda c: rounded_rect(c, x, y + h * 0.25, w, h * 0.75, 8), darker(color, 0.1), outline=PAL["wood_line"])
    fill_shaded(ctx, lambda c: rounded_rect(c, x + 4, y, w - 8, h * 0.72, 8), lighter(color, 0.15), outline=PAL["wood_line"])
    for i in range(1, 3):
        stroke(ctx, lambda c: (c.move_to(x + 10, y + h * 0.24 * i), c.line_to(x + w - 10, y + h * 0.24 * i)), PAL["wood_dark"], lw=1.0, alpha=0.5)


def glass(ctx, x, y, w, h, back=True):
    """A tumbler: tinted back wall (back=True) or the front highlight and rim."""
    def body(c):
        c.move_to(x, y)
        c.line_to(x + w, y)
        c.line_to(x + w * 0.88, y + h)
        c.line_to(x + w * 0.12, y + h)
        c.close_path()
    if back:
        shadow(ctx, x + w / 2 + 2, y + h, w * 0.45, 5)
        fill_flat(ctx, body, "glass", 0.6)
    else:
        stroke(ctx, body, PAL["rim"], lw=2.2)
        fill_flat(ctx, lambda c: ellipse(c, x + w / 2, y, w / 2, 4), "#FFFFFF", 0.5)
        stroke(ctx, lambda c: ellipse(c, x + w / 2, y, w / 2, 4), PAL["rim"], lw=1.8)
        stroke(ctx, lambda c: (c.move_to(x + w * 0.22, y + h * 0.15), c.line_to(x + w * 0.28, y + h * 0.85)), "#FFFFFF", lw=3.5, alpha=0.75)


def liquid_in_glass(ctx, x, y, w, h, level, color):
    top = y + h * (1 - level)
    k0 = (top - y) / h

    def body(c):
        c.move_to(x + w * 0.12 * k0 + 2, top)
        c.line_to(x + w - w * 0.12 * k0 - 2, top)
        c.line_to(x + w * 0.88 - 1, y + h - 2)
        c.line_to(x + w * 0.12 + 1, y + h - 2)
        c.close_path()
    fill_shaded(ctx, body, color, outline=False, shade=0.2)
    fill_flat(ctx, lambda c: ellipse(c, x + w / 2, top, w / 2 - w * 0.12 * k0 - 2, 3.5), lighter(color, 0.3))


# ----------------------------------------------------------------------------- food pieces

def mash(ctx, cx, cy, r, seed, color="#D4542A", state=None, w=400, h=400):
    """A lump of bhaji: red-orange mash with butter shine and green flecks."""
    def draw(c):
        fill_shaded(c, lambda cc: blob(cc, cx, cy, r, seed), color, lw=1.6)
        fill_flat(c, lambda cc: ellipse(cc, cx - r * 0.3, cy - r * 0.3, r * 0.28, r * 0.16), "#FFD36B", 0.8)
        rnd = Rand(seed)
        for _ in range(2):
            fill_flat(c, lambda cc: ellipse(cc, cx + rnd.uniform(-r * .5, r * .5), cy + rnd.uniform(-r * .3, r * .3), 1.8, 1.4), "#3E8E2F")
    stated(ctx, w, h, state, draw)


def sausage(ctx, cx, cy, length, thick, angle=0.0, state="cook", marks=True):
    color = {"raw": "#E8A0A0", "cook": "#B5532C", "burnt": "#2E1B12"}[state or "cook"]
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(angle))
    fill_shaded(ctx, lambda c: rounded_rect(c, -length / 2, -thick / 2, length, thick, thick / 2), color, lw=2.2, shade=0.35)
    if marks and state != "raw":
        for i in (-2, -1, 0, 1, 2):
            x = i * length * 0.16
            stroke(ctx, lambda c: (c.move_to(x - 3, -thick * 0.3), c.line_to(x + 3, thick * 0.3)), darker(color, 0.4), lw=2.0)
    fill_flat(ctx, lambda c: rounded_rect(c, -length * 0.35, -thick * 0.32, length * 0.5, thick * 0.18, 2), "#FFFFFF", 0.35)
    ctx.restore()


def bun_half(ctx, cx, cy, length, thick, front=True, color="#E9A94F"):
    """A hotdog bun half from the side; the front half shows the crust, the back the crumb."""
    if front:
        def path(c):
            c.move_to(cx - length / 2, cy - thick * 0.2)
            c.curve_to(cx - length / 2, cy + thick, cx + length / 2, cy + thick, cx + length / 2, cy - thick * 0.2)
            c.curve_to(cx + length * 0.3, cy + thick * 0.15, cx - length * 0.3, cy + thick * 0.15, cx - length / 2, cy - thick * 0.2)
            c.close_path()
        fill_shaded(ctx, path, color, outline="#8A5A22", lw=2.2)
    else:
        def path(c):
            rounded_rect(c, cx - length / 2, cy - thick * 0.6, length, thick, thick / 2)
        fill_shaded(ctx, path, "#F6D7A0", outline="#8A5A22", lw=2.2, shade=0.2)
        fill_flat(ctx, lambda c: rounded_rect(c, cx - length / 2 + 3, cy - thick * 0.65, length - 6, thick * 0.35, thick * 0.2), color)


def pav_roll(ctx, cx, cy, w, h, state=None, seed=0):
    """A soft pav bun, golden top with a butter gloss."""
    def draw(c):
        fill_shaded(c, lambda cc: rounded_rect(cc, cx - w / 2, cy - h / 2, w, h, h * 0.45), "#E7A04A", outline="#8A5A22", lw=2.0, shade=0.4)
        fill_flat(c, lambda cc: rounded_rect(cc, cx - w / 2 + 3, cy + h * 0.1, w - 6, h * 0.32, h * 0.15), "#F8DFA8")
        fill_flat(c, lambda cc: ellipse(cc, cx - w * 0.18, cy - h * 0.22, w * 0.2, h * 0.1), "#FFFFFF", 0.45)
    stated(ctx, 1000, 1000, state, draw)


def lemon_wedge(ctx, cx, cy, r, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(angle))

    def outer(c):
        c.move_to(-r, 0)
        c.arc_negative(0, 0, r, math.pi, 0)
        c.close_path()
    fill_shaded(ctx, outer, "#F4D23C", outline="#A88A10", lw=2.0)

    def flesh(c):
        c.move_to(-r * 0.78, -1)
        c.arc_negative(0, -1, r * 0.78, math.pi, 0)
        c.close_path()
    fill_flat(ctx, flesh, "#FFF3A6")
    for a in (35, 90, 145):
        x, y = math.cos(math.radians(a)) * r * 0.75, -math.sin(math.radians(a)) * r * 0.75
        stroke(ctx, lambda c: (c.move_to(0, -1), c.line_to(x, y)), "#E8C52A", lw=1.4)
    ctx.restore()


def onion_rings(ctx, cx, cy, r):
    for k, (dx, dy) in enumerate(((0, 0), (r * 0.9, r * 0.35), (-r * 0.6, r * 0.5))):
        rr = r * (1 - k * 0.18)
        stroke(ctx, lambda c: ellipse(c, cx + dx, cy + dy, rr, rr * 0.7), "#7A2E73", lw=3.2)
        stroke(ctx, lambda c: ellipse(c, cx + dx, cy + dy, rr * 0.6, rr * 0.42), "#C77DBF", lw=2.2)


def zigzag(ctx, x0, x1, y, amp, color, steps=6, lw=3.5):
    def path(c):
        c.move_to(x0, y)
        for i in range(1, steps + 1):
            x = x0 + (x1 - x0) * i / steps
            c.line_to(x, y + (amp if i % 2 else -amp))
    stroke(ctx, path, darker(color, 0.35), lw=lw + 2)
    stroke(ctx, path, color, lw=lw)


def olive_ring(ctx, cx, cy, r):
    stroke(ctx, lambda c: ellipse(c, cx, cy, r, r * 0.85), "#1E1E1E", lw=r * 0.7)
    stroke(ctx, lambda c: ellipse(c, cx - r * 0.2, cy - r * 0.2, r * 0.6, r * 0.5), "#5A5A5A", lw=1.0, alpha=0.6)


def capsicum_strip(ctx, cx, cy, length, angle, color="#3C9A2E"):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(angle))

    def path(c):
        c.move_to(-length / 2, 0)
        c.curve_to(-length / 4, -5, length / 4, -5, length / 2, 0)
        c.curve_to(length / 4, -1.5, -length / 4, -1.5, -length / 2, 0)
    stroke(ctx, path, darker(color, 0.4), lw=5.5)
    stroke(ctx, path, color, lw=3.5)
    ctx.restore()


def pom_dots(ctx, cx, cy, rx, ry, seed, count=14):
    rnd = Rand(seed)
    for _ in range(count):
        a, d = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.next())
        x, y = cx + math.cos(a) * rx * d, cy + math.sin(a) * ry * d
        fill_shaded(ctx, lambda c: ellipse(c, x, y, 2.8, 2.6), "#C8102E", outline="#6E0A18", lw=1.0)
        fill_flat(ctx, lambda c: ellipse(c, x - 0.9, y - 0.9, 0.9, 0.9), "#FFFFFF", 0.8)


def patty(ctx, cx, cy, rx, ry, state="cook", w=1000, h=1000):
    color = {"raw": "#D98A86", "cook": "#7A4020", "burnt": "#2A1A10"}[state or "cook"]

    def draw(c):
        fill_shaded(c, lambda cc: ellipse(cc, cx, cy + ry * 0.25, rx, ry), darker(color, 0.2), lw=2.0)
        fill_shaded(c, lambda cc: ellipse(cc, cx, cy, rx, ry), color, lw=2.0, shade=0.3)
        if state != "raw":
            for i in (-1, 0, 1):
                stroke(c, lambda cc: (cc.move_to(cx - rx * 0.6 + i * rx * 0.45, cy - ry * 0.6), cc.line_to(cx - rx * 0.2 + i * rx * 0.45, cy + ry * 0.6)), darker(color, 0.5), lw=2.2)
        else:
            rnd = Rand(int(cx * 7 + cy))
            for _ in range(7):
                x, y = cx + rnd.uniform(-rx * .6, rx * .6), cy + rnd.uniform(-ry * .5, ry * .5)
                fill_flat(c, lambda cc: ellipse(cc, x, y, 1.6, 1.2), "#F4D0CC")
    draw(ctx)


def pizza(ctx, cx, cy, rx, ry, state="cook", sauce=True):
    crust = {"raw": "#F1DDB0", "cook": "#E3A24E", "burnt": "#33200F"}[state or "cook"]
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy, rx, ry), crust, lw=2.2, shade=0.3)
    if sauce:
        red = {"raw": "#D9786A", "cook": "#C8321E", "burnt": "#3A2418"}[state or "cook"]
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy, rx * 0.8, ry * 0.76), red, outline=darker(red, 0.25), lw=1.2, shade=0.15)


def cheese_layer(ctx, cx, cy, rx, ry, seed, color="#FFD23F"):
    def path(c):
        n = 36
        rnd = Rand(seed)
        for i in range(n + 1):
            a = 2 * math.pi * i / n
            k = 0.9 + 0.1 * math.sin(a * 7) + rnd.uniform(-0.05, 0.05)
            x, y = cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k
            (c.move_to if i == 0 else c.line_to)(x, y)
        c.close_path()
    fill_shaded(ctx, path, color, outline="#C99A10", lw=1.4, shade=0.35)
    rnd = Rand(seed + 1)
    for _ in range(5):
        x, y = cx + rnd.uniform(-rx * .6, rx * .6), cy + rnd.uniform(-ry * .5, ry * .5)
        fill_flat(ctx, lambda c: ellipse(c, x, y, 3, 2), "#FFF0A0", 0.9)


def puri(ctx, cx, cy, r, state="cook", puffed=True, w=1000, h=1000):
    color = {"raw": "#F0DDB6", "cook": "#E0A040", "burnt": "#2E1D10"}[state or "cook"]

    def draw(c):
        fill_shaded(c, lambda cc: ellipse(cc, cx, cy, r, r * (0.62 if puffed else 0.5)), color, outline=darker(color, 0.4), lw=2.0, shade=0.45)
        if state != "burnt":
            fill_flat(c, lambda cc: ellipse(cc, cx - r * 0.3, cy - r * 0.2, r * 0.35, r * 0.14), "#FFFFFF", 0.4 if puffed else 0.2)
        if state == "raw":
            rnd = Rand(int(cx + cy * 3))
            for _ in range(6):
                x, y = cx + rnd.uniform(-r * .6, r * .6), cy + rnd.uniform(-r * .3, r * .3)
                fill_flat(c, lambda cc: ellipse(cc, x, y, 1.3, 1.0), "#D8C090")
    draw(ctx)


def kachori(ctx, cx, cy, r, state="cook"):
    color = {"raw": "#EBD8AE", "cook": "#C9822E", "burnt": "#2B1A0E"}[state or "cook"]

    def path(c):
        c.move_to(cx - r, cy + r * 0.35)
        c.curve_to(cx - r, cy - r * 0.9, cx + r, cy - r * 0.9, cx + r, cy + r * 0.35)
        c.curve_to(cx + r * 0.5, cy + r * 0.6, cx - r * 0.5, cy + r * 0.6, cx - r, cy + r * 0.35)
        c.close_path()
    fill_shaded(ctx, path, color, outline=darker(color, 0.45), lw=2.0, shade=0.4)
    if state != "burnt":
        stroke(ctx, lambda c: (c.move_to(cx - r * 0.35, cy - r * 0.32), c.curve_to(cx - r * 0.1, cy - r * 0.45, cx + r * 0.1, cy - r * 0.45, cx + r * 0.35, cy - r * 0.32)), darker(color, 0.3), lw=1.6)
        fill_flat(ctx, lambda c: ellipse(c, cx - r * 0.4, cy - r * 0.15, r * 0.22, r * 0.12), "#FFFFFF", 0.35)


def chickpeas(ctx, cx, cy, rx, ry, seed, state=None, count=16, gravy="#A2461C"):
    pea = {"raw": "#E8CD94", None: "#D9A75A", "cook": "#D9A75A", "burnt": "#2E1D10"}[state]
    if gravy and state != "raw":
        g = gravy if state != "burnt" else "#24160D"
        fill_shaded(ctx, lambda c: blob(c, cx, cy, rx, seed, wobble=0.1), g, lw=1.5)
    rnd = Rand(seed)
    for _ in range(count):
        a, d = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.next()) * 0.8
        x, y = cx + math.cos(a) * rx * d, cy + math.sin(a) * ry * d
        fill_shaded(ctx, lambda c: ellipse(c, x, y, 4.2, 3.8), pea, outline=darker(pea, 0.4), lw=1.1, shade=0.5)


def rice(ctx, cx, cy, rx, ry, seed, state=None, veg=True):
    base = {"raw": "#EDEFF2", None: "#F6E2A8", "cook": "#F6E2A8", "burnt": "#2E1D10"}[state]
    fill_shaded(ctx, lambda c: blob(c, cx, cy, rx, seed, wobble=0.08), base, outline=darker(base, 0.3), lw=1.6, shade=0.4)
    rnd = Rand(seed)
    grain = darker(base, 0.12) if state != "burnt" else "#1E130B"
    for _ in range(int(rx * 1.4)):
        x, y = cx + rnd.uniform(-rx * .7, rx * .7), cy + rnd.uniform(-ry * .6, ry * .5)
        a = rnd.uniform(0, math.pi)
        stroke(ctx, lambda c: (c.move_to(x - math.cos(a) * 2.5, y - math.sin(a) * 1.5), c.line_to(x + math.cos(a) * 2.5, y + math.sin(a) * 1.5)), grain, lw=1.6)
    if veg and state not in ("raw", "burnt"):
        for _ in range(int(rx * 0.35)):
            x, y = cx + rnd.uniform(-rx * .6, rx * .6), cy + rnd.uniform(-ry * .5, ry * .4)
            fill_flat(ctx, lambda c: ellipse(c, x, y, 2.4, 2.2), "#4FA83D" if rnd.next() < 0.5 else "#F07F22")


def food_emoji(ctx, ch, cx, cy, size, state=None, rot=0.0, flip=False):
    emoji(ctx, ch, cx, cy, size, rot=rot, state=state, flip=flip)
