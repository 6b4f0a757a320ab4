"""Menus, popups, buttons, icons, bars and backgrounds of the pack."""
import math

from paint import (PAL, darker, ellipse, emoji, fill_flat, fill_shaded, gloss, polygon, rounded_rect, shadow,
                   stroke, text)


# ----------------------------------------------------------------------------- panels and buttons

def panel(ctx, w, h, body="cream", border="border"):
    shadow(ctx, w / 2, h / 2 + 6, w * 0.5, h * 0.5, alpha=0.18)
    fill_shaded(ctx, lambda c: rounded_rect(c, 4, 4, w - 8, h - 10, 26), border, lw=3)
    fill_shaded(ctx, lambda c: rounded_rect(c, 14, 14, w - 28, h - 30, 18), body, outline=darker(body, 0.2), lw=2, shade=0.2)
    # A faint pattern of dots keeps big panels from looking empty.
    for y in range(34, int(h) - 30, 28):
        for x in range(34 + (y // 28 % 2) * 14, int(w) - 30, 28):
            fill_flat(ctx, lambda c: ellipse(c, x, y, 2, 2), darker(body, 0.06))


def box(ctx, w, h, color="#F7E1B5"):
    fill_shaded(ctx, lambda c: rounded_rect(c, 2, 2, w - 4, h - 4, min(18, h / 3)), color, outline=darker(PAL["border"], 0.0), lw=2.5, shade=0.1)


def title_plate(ctx, w, h):
    fill_flat(ctx, lambda c: polygon(c, [(0, h * 0.3), (w * 0.12, h * 0.3), (w * 0.12, h * 0.9), (w * 0.05, h * 0.75), (0, h * 0.9)]), darker("title", 0.25))
    fill_flat(ctx, lambda c: polygon(c, [(w, h * 0.3), (w * 0.88, h * 0.3), (w * 0.88, h * 0.9), (w * 0.95, h * 0.75), (w, h * 0.9)]), darker("title", 0.25))
    fill_shaded(ctx, lambda c: rounded_rect(c, w * 0.08, 3, w * 0.84, h - 10, 16), "title", lw=3)
    gloss(ctx, w * 0.08, 3, w * 0.84, h - 10, 12, alpha=0.3)


def button(ctx, w, h, color, word=None, word_size=None):
    shadow(ctx, w / 2, h - 6, w * 0.48, 8, alpha=0.25)
    fill_shaded(ctx, lambda c: rounded_rect(c, 3, 6, w - 6, h - 9, min(22, h / 2.2)), darker(color, 0.3), lw=2.5)
    fill_shaded(ctx, lambda c: rounded_rect(c, 3, 2, w - 6, h - 12, min(22, h / 2.2)), color, lw=2.5, shade=0.25)
    gloss(ctx, 3, 2, w - 6, h - 12, min(18, h / 3))
    if word:
        lines = word.split("_")
        size = word_size or min(h * 0.42 / len(lines) * (1.3 if len(lines) > 1 else 1), 40)
        for i, line in enumerate(lines):
            y = (h - 10) / 2 + (i - (len(lines) - 1) / 2) * size * 1.1
            text(ctx, line, w / 2, y, size, "#FFFFFF", outline=darker(color, 0.45), lw=2.5, max_w=w - 22)


def button_icon(ctx, w, h, color, what):
    """A round button with a white symbol."""
    r = min(w, h) / 2 - 4
    cx, cy = w / 2, h / 2 - 1
    shadow(ctx, cx, cy + r * 0.9, r * 0.9, r * 0.25, alpha=0.25)
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy + 3, r, r), darker(color, 0.3), lw=2.5)
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r), color, lw=2.5, shade=0.3)
    fill_flat(ctx, lambda c: ellipse(c, cx - r * 0.2, cy - r * 0.45, r * 0.55, r * 0.3), "#FFFFFF", 0.25)
    symbol(ctx, what, cx, cy, r * 1.1)


def symbol(ctx, what, cx, cy, s):
    """White symbols on buttons, s about the button's radius."""
    white = "#FFFFFF"
    if what == "pause":
        for dx in (-0.22, 0.22):
            fill_flat(ctx, lambda c: rounded_rect(c, cx + dx * s - s * 0.11, cy - s * 0.38, s * 0.22, s * 0.76, s * 0.06), white)
    elif what == "close":
        for a in (45, -45):
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(math.radians(a))
            fill_flat(ctx, lambda c: rounded_rect(c, -s * 0.45, -s * 0.11, s * 0.9, s * 0.22, s * 0.1), white)
            ctx.restore()
    elif what == "home":
        fill_flat(ctx, lambda c: polygon(c, [(cx - s * 0.5, cy), (cx, cy - s * 0.5), (cx + s * 0.5, cy), (cx + s * 0.34, cy), (cx + s * 0.34, cy + s * 0.42), (cx - s * 0.34, cy + s * 0.42), (cx - s * 0.34, cy)]), white)
        fill_flat(ctx, lambda c: rounded_rect(c, cx - s * 0.1, cy + s * 0.12, s * 0.2, s * 0.3, 2), darker(PAL["info"], 0.1))
    elif what == "settings":
        ctx.save()
        ctx.translate(cx, cy)
        for i in range(8):
            ctx.rotate(math.pi / 4)
            fill_flat(ctx, lambda c: rounded_rect(c, -s * 0.09, -s * 0.5, s * 0.18, s * 0.25, 2), white)
        ctx.restore()
        fill_flat(ctx, lambda c: ellipse(c, cx, cy, s * 0.34, s * 0.34), white)
        fill_flat(ctx, lambda c: ellipse(c, cx, cy, s * 0.14, s * 0.14), PAL["info"])
    elif what == "booster":
        emoji(ctx, "🚀", cx, cy, s * 1.1)
    elif what == "candy":
        emoji(ctx, "🍬", cx, cy, s * 1.2)
    elif what == "serve_all":
        for i, dx in enumerate((-0.3, 0.0, 0.3)):
            emoji(ctx, "🍽", cx + dx * s, cy + (0.12 if i != 1 else -0.08) * s, s * 0.7)
        text(ctx, "ALL", cx, cy + s * 0.5, s * 0.32, "#FFFFFF", outline="#7A3A00", lw=2)
    elif what == "serve_one":
        emoji(ctx, "🍽", cx, cy - s * 0.05, s * 0.95)
        text(ctx, "1", cx + s * 0.45, cy - s * 0.4, s * 0.45, "#FFFFFF", outline="#7A3A00", lw=2)


# ----------------------------------------------------------------------------- icons

def coin(ctx, cx, cy, r):
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy + r * 0.08, r, r), "#C98A0E", lw=max(1.5, r * 0.08))
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r), "#F7C531", outline="#B07A08", lw=max(1.5, r * 0.08), shade=0.4)
    stroke(ctx, lambda c: ellipse(c, cx, cy, r * 0.72, r * 0.72), "#E0A816", lw=max(1.2, r * 0.08))
    text(ctx, "$", cx, cy, r * 1.0, "#FFF3B0", outline="#B07A08", lw=max(1, r * 0.05))


def diamond(ctx, cx, cy, r):
    pts = [(cx - r, cy - r * 0.3), (cx - r * 0.55, cy - r * 0.8), (cx + r * 0.55, cy - r * 0.8), (cx + r, cy - r * 0.3), (cx, cy + r * 0.9)]
    fill_shaded(ctx, lambda c: polygon(c, pts), "#39B9F2", outline="#0F6FA8", lw=max(1.5, r * 0.08), shade=0.45)
    fill_flat(ctx, lambda c: polygon(c, [(cx - r * 0.55, cy - r * 0.8), (cx, cy - r * 0.3), (cx + r * 0.55, cy - r * 0.8)]), "#BFEFFF", 0.8)
    stroke(ctx, lambda c: (c.move_to(cx - r, cy - r * 0.3), c.line_to(cx + r, cy - r * 0.3)), "#0F6FA8", lw=max(1, r * 0.05))


def bolt(ctx, cx, cy, r, color="#FFD23F"):
    pts = [(cx + r * 0.15, cy - r), (cx - r * 0.6, cy + r * 0.12), (cx - r * 0.05, cy + r * 0.12), (cx - r * 0.2, cy + r), (cx + r * 0.6, cy - r * 0.15), (cx + r * 0.05, cy - r * 0.15)]
    fill_shaded(ctx, lambda c: polygon(c, pts), color, outline="#B07A08", lw=max(1.5, r * 0.08), shade=0.4)


def star(ctx, cx, cy, r, color="#FFD23F", outline="#C27C0E"):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    fill_shaded(ctx, lambda c: polygon(c, pts), color, outline=outline, lw=max(1.5, r * 0.08), shade=0.4)


def tick(ctx, cx, cy, r, color="#43B649"):
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r), color, lw=max(1.5, r * 0.1))
    stroke(ctx, lambda c: (c.move_to(cx - r * 0.45, cy), c.line_to(cx - r * 0.1, cy + r * 0.35), c.line_to(cx + r * 0.5, cy - r * 0.35)), "#FFFFFF", lw=r * 0.28)


def cross(ctx, cx, cy, r, color="#E0453A"):
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r), color, outline="#7A1E16", lw=max(1.5, r * 0.1))
    for a in (45, -45):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(a))
        fill_flat(ctx, lambda c: rounded_rect(c, -r * 0.55, -r * 0.14, r * 1.1, r * 0.28, r * 0.12), "#FFFFFF")
        ctx.restore()


def forbid(ctx, cx, cy, r):
    """The red ring and bar of a 'do not' goal, over its picture."""
    stroke(ctx, lambda c: ellipse(c, cx, cy, r * 0.88, r * 0.88), "#E0453A", lw=r * 0.16)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(-45))
    fill_flat(ctx, lambda c: rounded_rect(c, -r * 0.85, -r * 0.08, r * 1.7, r * 0.16, 2), "#E0453A")
    ctx.restore()


def icon(ctx, w, h, what, disc=None):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 3
    if disc:
        # Shop pictures sit on a disc of their kind's colour.
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r), disc, lw=2.5, shade=0.3)
        r *= 0.78
    if what == "coin":
        coin(ctx, cx, cy, r)
    elif what == "diamond":
        diamond(ctx, cx, cy + r * 0.05, r)
    elif what == "energy":
        bolt(ctx, cx, cy, r)
    elif what == "star":
        star(ctx, cx, cy + r * 0.06, r)
    elif what == "tick":
        tick(ctx, cx, cy, r)
    elif what == "cross":
        cross(ctx, cx, cy, r)
    elif what == "plus":
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r), "go", lw=2)
        for a in (0, 90):
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(math.radians(a))
            fill_flat(ctx, lambda c: rounded_rect(c, -r * 0.55, -r * 0.15, r * 1.1, r * 0.3, r * 0.1), "#FFFFFF")
            ctx.restore()
    elif what == "combo":
        # A burst, the mark of a streak of quick serves.
        pts = []
        for i in range(16):
            a = -math.pi / 2 + i * math.pi / 8
            rr = r if i % 2 == 0 else r * 0.7
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        fill_shaded(ctx, lambda c: polygon(c, pts), "#F39A1E", outline="#A8520A", lw=2, shade=0.4)
        # The word across the burst, wider than it, so the reward reads "Combo X3" and not a
        # bare number beside a star.
        text(ctx, "COMBO", cx, cy, h * 0.3, "#FFFFFF", outline="#7A1E16", lw=2.5, max_w=w - 2)
    elif what == "coin_pile":
        for i, (dx, dy) in enumerate([(-0.35, 0.25), (0.3, 0.28), (0, 0.3), (-0.15, -0.05), (0.2, 0.0), (0, -0.3)]):
            coin(ctx, cx + dx * w * 0.7, cy + dy * h * 0.7, r * 0.42)
    elif what == "diamond_pile":
        for dx, dy, k in [(-0.28, 0.22, 0.45), (0.28, 0.22, 0.45), (0, 0.0, 0.6)]:
            diamond(ctx, cx + dx * w, cy + dy * h, r * k)
    elif what == "like":
        emoji(ctx, "👍", cx, cy, r * 1.9)
    elif what == "plate":
        emoji(ctx, "🍽", cx, cy, r * 1.9)
    elif what == "customer":
        emoji(ctx, "🧑", cx, cy, r * 1.9)
    elif what == "no_lost_customer":
        emoji(ctx, "🧑", cx, cy, r * 1.5)
        forbid(ctx, cx, cy, r)
    elif what == "timer":
        emoji(ctx, "⏱", cx, cy, r * 1.9)
    elif what == "no_dustbin":
        emoji(ctx, "🗑", cx, cy, r * 1.4)
        forbid(ctx, cx, cy, r)
    elif what == "no_burn":
        emoji(ctx, "🔥", cx, cy, r * 1.4)
        forbid(ctx, cx, cy, r)
    elif what == "double_coin":
        coin(ctx, cx - r * 0.25, cy + r * 0.1, r * 0.6)
        coin(ctx, cx + r * 0.25, cy - r * 0.1, r * 0.6)
        text(ctx, "x2", cx + r * 0.35, cy + r * 0.55, r * 0.7, "#FFFFFF", outline="#B0320E", lw=2)
    elif what == "insta_cook":
        emoji(ctx, "🍳", cx - r * 0.1, cy + r * 0.1, r * 1.5)
        bolt(ctx, cx + r * 0.55, cy - r * 0.45, r * 0.5)
    elif what == "burn_proof":
        emoji(ctx, "🔥", cx, cy + r * 0.1, r * 1.3)
        emoji(ctx, "🛡", cx + r * 0.45, cy + r * 0.45, r * 0.9)
    elif what in ("serve_all", "serve_one"):
        if not disc:
            fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r), "video", lw=2)
        symbol(ctx, what, cx, cy, r)
    elif what == "candy":
        emoji(ctx, "🍬", cx, cy, r * 1.8)
    elif what == "extra_chance":
        emoji(ctx, "❤", cx, cy, r * 1.6)
    elif what == "more_customer":
        emoji(ctx, "🧑", cx - r * 0.15, cy, r * 1.4)
        text(ctx, "+3", cx + r * 0.45, cy + r * 0.5, r * 0.75, "#FFFFFF", outline="#1E6E24", lw=2)
    elif what == "extra_time":
        emoji(ctx, "⏱", cx - r * 0.1, cy, r * 1.5)
        text(ctx, "+30", cx + r * 0.4, cy + r * 0.55, r * 0.6, "#FFFFFF", outline="#1E6E24", lw=2)
    elif what == "lock":
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r), "#8A93A3", lw=2.5)
        stroke(ctx, lambda c: (c.move_to(cx - r * 0.3, cy), c.line_to(cx - r * 0.3, cy - r * 0.3), c.curve_to(cx - r * 0.3, cy - r * 0.7, cx + r * 0.3, cy - r * 0.7, cx + r * 0.3, cy - r * 0.3), c.line_to(cx + r * 0.3, cy)), "#FFF3DD", lw=r * 0.14)
        fill_shaded(ctx, lambda c: rounded_rect(c, cx - r * 0.45, cy - r * 0.05, r * 0.9, r * 0.65, r * 0.12), "#F2C230", lw=2)
    elif what == "timer_down":
        emoji(ctx, "⏱", cx - r * 0.1, cy, r * 1.5)
        fill_flat(ctx, lambda c: polygon(c, [(cx + r * 0.5, cy + r * 0.95), (cx + r * 0.1, cy + r * 0.45), (cx + r * 0.9, cy + r * 0.45)]), "#43B649")
    elif what == "bowl":
        emoji(ctx, "🥣", cx, cy, r * 1.8)
    elif what == "speaker":
        emoji(ctx, "🔊", cx, cy, r * 1.8)
    elif what == "video":
        fill_shaded(ctx, lambda c: rounded_rect(c, 2, 2, w - 4, h - 4, 8), "#E0453A", lw=2)
        fill_flat(ctx, lambda c: polygon(c, [(cx - r * 0.35, cy - r * 0.5), (cx + r * 0.55, cy), (cx - r * 0.35, cy + r * 0.5)]), "#FFFFFF")
    else:
        raise ValueError(f"no icon {what!r}")


def badge(ctx, w, h, color):
    fill_shaded(ctx, lambda c: ellipse(c, w / 2, h / 2, w / 2 - 2, h / 2 - 2), color, outline="#7A1E16" if color != "#FFFFFF" else "#9C4D2E", lw=2.5, shade=0.2)


def disc(ctx, w, h, color):
    fill_shaded(ctx, lambda c: ellipse(c, w / 2, h / 2, w / 2 - 3, h / 2 - 3), color, outline=darker(color, 0.35) if color != "#FFFFFF" else "#FFFFFF", lw=3, shade=0.15)


def pill(ctx, w, h, color="#FFF3DD"):
    fill_shaded(ctx, lambda c: rounded_rect(c, 2, 2, w - 4, h - 4, h / 2 - 2), color, outline="border", lw=2.5, shade=0.15)


def line(ctx, w, h):
    fill_flat(ctx, lambda c: rounded_rect(c, 0, 0, w, h, w / 2), "#C89A6A")


def speech(ctx, w, h):
    fill_shaded(ctx, lambda c: (rounded_rect(c, 14, 2, w - 16, h - 26, 18)), "#FFFFFF", outline="border", lw=2.5, shade=0.05)
    fill_shaded(ctx, lambda c: polygon(c, [(20, h - 30), (44, h - 26), (4, h - 2)]), "#FFFFFF", outline="border", lw=2.5, shade=0)
    fill_flat(ctx, lambda c: rounded_rect(c, 18, h - 34, 28, 10, 3), "#FFFFFF")


def bubble(ctx, w, h):
    """The customer's thinking bubble: room for three dishes and the patience bar on the right."""
    fill_shaded(ctx, lambda c: rounded_rect(c, 4, 4, w - 8, h - 8, 26), "#FFFFFF", outline="#9AA3B0", lw=3, shade=0.05)
    fill_shaded(ctx, lambda c: ellipse(c, 10, h - 8, 9, 9), "#FFFFFF", outline="#9AA3B0", lw=2.5, shade=0)
    fill_shaded(ctx, lambda c: ellipse(c, 2 + 3, h - 1 - 2, 4, 4), "#FFFFFF", outline="#9AA3B0", lw=2, shade=0)


def bar_back(ctx, w, h, vertical=False):
    r = (w if vertical else h) / 2
    fill_shaded(ctx, lambda c: rounded_rect(c, 1, 1, w - 2, h - 2, r - 1), "#5A3A22", outline="#2E1A0E", lw=2, shade=0.1)


def bar_fill(ctx, w, h, color, cue=None, vertical=False):
    r = (w if vertical else h) / 2
    fill_shaded(ctx, lambda c: rounded_rect(c, 0, 0, w, h, r), color, outline=False, shade=0.35)
    # A shape cue besides the colour: dots (calm), dashes (worried) or stripes (angry).
    if cue == "smile":
        for y in range(8, int(h) - 4, 14):
            fill_flat(ctx, lambda c: ellipse(c, w / 2, y, w * 0.18, w * 0.18), "#FFFFFF", 0.55)
    elif cue == "flat":
        for y in range(8, int(h) - 4, 12):
            fill_flat(ctx, lambda c: rounded_rect(c, w * 0.2, y, w * 0.6, 3, 1.5), "#FFFFFF", 0.55)
    elif cue == "stripes":
        ctx.save()
        rounded_rect(ctx, 0, 0, w, h, r)
        ctx.clip()
        for y in range(-int(w), int(h) + int(w), 9):
            stroke(ctx, lambda c: (c.move_to(0, y + w), c.line_to(w, y)), "#FFFFFF", lw=3, alpha=0.5)
        ctx.restore()


def combo(ctx, w, h, part):
    cx, cy, r = w / 2, h / 2, w / 2 - 2
    if part == "frame":
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r), "#5A3A22", outline="#2E1A0E", lw=2.5)
    elif part == "window":
        fill_flat(ctx, lambda c: ellipse(c, cx, cy, r - 3, r - 3), "#F2C230")
    elif part == "face":
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r * 0.72, r * 0.72), "#FFF3DD", outline="#9C4D2E", lw=2)
    elif part == "steps":
        fill_flat(ctx, lambda c: ellipse(c, cx, cy, r * 0.66, r * 0.66), "#E0533A")
    elif part == "word":
        text(ctx, "COMBO", cx, cy, r * 0.42, "#FFFFFF", outline="#7A1E16", lw=2, max_w=w * 0.62)


def word(ctx, w, h, s, style=None):
    s = s.replace("_", " ")
    if style == "title":
        lines = s.split(" ")
        text(ctx, lines[0], w / 2, h * 0.3, h * 0.3, "#FFD23F", outline="#9C2E14", lw=6, max_w=w - 30)
        text(ctx, " ".join(lines[1:]), w / 2, h * 0.7, h * 0.32, "#FFFFFF", outline="#9C2E14", lw=6, max_w=w - 30)
    elif style == "link":
        text(ctx, s, w / 2, h / 2 - 2, h * 0.6, "#3A8EE0", max_w=w - 8)
        stroke(ctx, lambda c: (c.move_to(12, h - 4), c.line_to(w - 12, h - 4)), "#3A8EE0", lw=2)
    else:
        text(ctx, s, w / 2, h / 2, h * 0.7, "#FFD23F", outline="#9C4D2E", lw=3, max_w=w - 8)


def progress(ctx, w, h, part, color=None, what=None):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 2
    if part == "back":
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r), "#3A2A20", outline="#1E140E", lw=2.5)
    elif part == "fill":
        fill_flat(ctx, lambda c: ellipse(c, cx, cy, r, r), color)
    elif part == "ring":
        stroke(ctx, lambda c: ellipse(c, cx, cy, r - 1.5, r - 1.5), "#FFFFFF", lw=3, alpha=0.9)
    elif part == "cap":
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r * 0.46, r * 0.46), "#FFF3DD", outline="#3A2A20", lw=2)
        emoji(ctx, "🔥" if what == "flame" else "⚠️", cx, cy, r * 0.62)


def ring(ctx, w, h):
    stroke(ctx, lambda c: ellipse(c, w / 2, h / 2, w / 2 - 6, h / 2 - 6), "#FFFFFF", lw=8)


def ripple(ctx, w, h, n):
    r = (w / 2 - 3) * (0.45 + 0.275 * (n - 1))
    stroke(ctx, lambda c: ellipse(c, w / 2, h / 2, r, r), "#FFFFFF", lw=4, alpha=1.0 - 0.25 * (n - 1))


def dim(ctx, w, h, alpha):
    ctx.set_source_rgba(0, 0, 0, alpha / 255.0)
    ctx.paint()


def level_box(ctx, w, h, state):
    color = "#3A8EE0" if state == "open" else "#8A93A3"
    fill_shaded(ctx, lambda c: rounded_rect(c, 4, 10, w - 8, h - 14, 22), darker(color, 0.3), lw=2.5)
    fill_shaded(ctx, lambda c: rounded_rect(c, 4, 4, w - 8, h - 16, 22), color, lw=2.5, shade=0.3)
    gloss(ctx, 4, 4, w - 8, h - 16, 18)
    if state != "open":
        emoji(ctx, "🔒", w - 26, h - 34, 26)


def stars(ctx, w, h, state):
    # The stars keep to the lower two thirds of the picture: the level map hangs it on a box's top
    # edge, and a taller crown would rise into the row above (and show under the last whole row
    # of the map as a strip of stars).
    for i, dx in enumerate((-0.3, 0, 0.3)):
        r = h * (0.34 if i == 1 else 0.28)
        cy = h * (0.66 if i == 1 else 0.72)
        if state == "full":
            star(ctx, w / 2 + dx * w, cy, r)
        else:
            # Empty slots: pale, so that only won stars catch the eye.
            star(ctx, w / 2 + dx * w, cy, r, color="#E9DCC6", outline="#B39B7B")


def battery(ctx, w, h, part):
    if part == "back":
        fill_shaded(ctx, lambda c: rounded_rect(c, w * 0.35, 2, w * 0.3, 12, 4), "#5B6270", lw=2)
        fill_shaded(ctx, lambda c: rounded_rect(c, 4, 10, w - 8, h - 14, 14), "#3A3F4A", outline="#1E2228", lw=3)
    else:
        fill_shaded(ctx, lambda c: rounded_rect(c, 0, 0, w, h, 10), "#3CC84A", outline=False, shade=0.35)
        bolt(ctx, w / 2, h / 2, w * 0.32, color="#FFFFFF")


def slider(ctx, w, h, part):
    if part == "bar":
        fill_shaded(ctx, lambda c: rounded_rect(c, 1, 1, w - 2, h - 2, h / 2 - 1), "#C8B08A", outline="#7A5A3A", lw=2)
    elif part == "fill":
        fill_shaded(ctx, lambda c: rounded_rect(c, 1, 1, w - 2, h - 2, h / 2 - 1), "#F39A1E", outline="#A8620A", lw=2, shade=0.35)
    else:
        fill_shaded(ctx, lambda c: ellipse(c, w / 2, h / 2, w / 2 - 2, h / 2 - 2), "#FFFFFF", outline="#7A5A3A", lw=2.5, shade=0.1)


def arrow(ctx, w, h, direction):
    sx = 1 if direction == "right" else -1
    cx, cy = w / 2, h / 2
    pts = [(cx - sx * w * 0.3, cy - h * 0.38), (cx + sx * w * 0.36, cy), (cx - sx * w * 0.3, cy + h * 0.38), (cx - sx * w * 0.12, cy)]
    fill_shaded(ctx, lambda c: polygon(c, [(x, y + 4) for x, y in pts]), darker("video", 0.3), lw=2.5)
    fill_shaded(ctx, lambda c: polygon(c, pts), "video", lw=3, shade=0.35)


def plank(ctx, w, h):
    fill_shaded(ctx, lambda c: rounded_rect(c, 2, 2, w - 4, h - 4, 6), "wood", outline="wood_line", lw=2.5)
    fill_flat(ctx, lambda c: rounded_rect(c, 6, 4, w - 12, 6, 3), "#E0AE78")


def shelf_side(ctx, w, h):
    for x in (0, w - 70):
        fill_shaded(ctx, lambda c: rounded_rect(c, x + 6, 20, 64, h - 30, 10), "wood_dark", outline="wood_line", lw=3)
    fill_shaded(ctx, lambda c: rounded_rect(c, 20, 6, w - 40, 40, 12), "wood_dark", outline="wood_line", lw=3)


def tray_picture(ctx, w, h, part):
    if part == "tray":
        fill_shaded(ctx, lambda c: rounded_rect(c, 4, h * 0.35, w - 8, h * 0.55, 14), "#B7C0CC", outline="#5B6270", lw=2.5)
    else:
        # The tomato's half of the tray alone, when the vegetables are not open yet.
        fill_shaded(ctx, lambda c: rounded_rect(c, w * 0.52, h * 0.35, w * 0.44, h * 0.55, 12), "#8A93A3", outline="#5B6270", lw=2.5)
        emoji(ctx, "🔒", w * 0.74, h * 0.62, 24)


def shelf(ctx, w, h, part):
    """A stand behind a family's holders (the coffee cups, the soup plates)."""
    shadow(ctx, w / 2, h - 6, w * 0.45, 8)
    fill_shaded(ctx, lambda c: polygon(c, [(w * 0.3, 6), (w * 0.9, 6), (w * 0.7, h - 6), (w * 0.1, h - 6)]), "#A86B34", outline="wood_line", lw=2.5)
    for t in (0.3, 0.6):
        y = 6 + (h - 12) * t
        stroke(ctx, lambda c: (c.move_to(w * (0.3 - 0.2 * t) + 6, y), c.line_to(w * (0.9 - 0.2 * t) - 6, y)), "wood_line", lw=2)
