"""Drawing kit of the asset pack: palette, shapes with shade and outline, drop shadows, colour
emoji for food, the three food states, and text in the game's rounded font.

Everything draws with cairo in picture pixels, y down. Light comes from the top left: fills are
lighter there, outlines are a darker tone of the fill.
"""
import math

import cairo
import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402

PAL = {
    "wood": "#C98B4F", "wood_dark": "#A86B34", "wood_line": "#6B3E1C",
    "metal": "#5B6270", "metal_light": "#8A93A3", "metal_hi": "#C9D1DC",
    "plate": "#FFFFFF", "plate_shade": "#E8ECF1", "rim": "#B7C0CC", "glass": "#CFEAFF",
    "cream": "#FFF3DD", "border": "#9C4D2E", "title": "#E0533A",
    "go": "#43B649", "video": "#F39A1E", "close": "#E0453A", "info": "#3A8EE0",
    "green": "#3CC84A", "yellow": "#F2C230", "red": "#E8453C",
    "cooking": "#FFB020", "burning": "#D2321E", "burnt": "#3A2418",
}

FONT_FAMILY = "Comfortaa Bold"
EMOJI_FAMILY = "Noto Color Emoji"


def rgb(color):
    """'#RRGGBB' or a palette name to floats."""
    color = PAL.get(color, color)
    color = color.lstrip("#")
    return tuple(int(color[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return "#%02X%02X%02X" % tuple(round((x + (y - x) * t) * 255) for x, y in zip(a, b))


def lighter(color, t=0.35):
    return mix(color, "#FFFFFF", t)


def darker(color, t=0.45):
    return mix(color, "#000000", t)


def source(ctx, color, alpha=1.0):
    r, g, b = rgb(color)
    ctx.set_source_rgba(r, g, b, alpha)


def new_surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, max(1, int(w)), max(1, int(h)))
    return s, cairo.Context(s)


# ----------------------------------------------------------------------------- paths

def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def polygon(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def blob(ctx, cx, cy, r, seed, bumps=7, wobble=0.18):
    """A lumpy round shape (mash, dough, a heap)."""
    rnd = Rand(seed)
    phase = rnd.uniform(0, math.pi)
    amps = [rnd.uniform(-wobble, wobble) for _ in range(3)]
    n = 40
    for i in range(n + 1):
        a = 2 * math.pi * i / n
        k = 1 + amps[0] * math.sin(bumps * a + phase) + amps[1] * math.sin(3 * a) * 0.5 + amps[2] * math.cos(5 * a) * 0.4
        x, y = cx + math.cos(a) * r * k, cy + math.sin(a) * r * k * 0.8
        (ctx.move_to if i == 0 else ctx.line_to)(x, y)
    ctx.close_path()


class Rand:
    """Small deterministic generator, so that every run draws the same pack."""

    def __init__(self, seed):
        self.s = (hash_str(str(seed)) or 1) & 0xFFFFFFFF

    def next(self):
        self.s ^= (self.s << 13) & 0xFFFFFFFF
        self.s ^= self.s >> 17
        self.s ^= (self.s << 5) & 0xFFFFFFFF
        return self.s / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def hash_str(s):
    h = 2166136261
    for ch in s.encode():
        h = ((h ^ ch) * 16777619) & 0xFFFFFFFF
    return h


# ----------------------------------------------------------------------------- filled shapes

def fill_shaded(ctx, path, color, outline=None, lw=2.5, shade=0.28, bbox=None):
    """Fills the path with one soft shade (lighter towards the top left) and strokes a darker
    outline. path is a callable that builds the path on ctx."""
    path(ctx)
    x0, y0, x1, y1 = bbox or ctx.fill_extents()
    grad = cairo.LinearGradient(x0, y0, x1 * 0.6 + x0 * 0.4, y1)
    r, g, b = rgb(lighter(color, shade))
    grad.add_color_stop_rgb(0, r, g, b)
    r, g, b = rgb(color)
    grad.add_color_stop_rgb(0.55, r, g, b)
    r, g, b = rgb(darker(color, 0.12))
    grad.add_color_stop_rgb(1, r, g, b)
    ctx.set_source(grad)
    ctx.fill_preserve()
    if outline is not False:
        source(ctx, outline or darker(color))
        ctx.set_line_width(lw)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    else:
        ctx.new_path()


def fill_flat(ctx, path, color, alpha=1.0):
    path(ctx)
    source(ctx, color, alpha)
    ctx.fill()


def stroke(ctx, path, color, lw=2.5, alpha=1.0, cap=cairo.LINE_CAP_ROUND):
    path(ctx)
    source(ctx, color, alpha)
    ctx.set_line_width(lw)
    ctx.set_line_cap(cap)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def shadow(ctx, cx, cy, rx, ry, alpha=0.2):
    """A faint soft shadow under something that stands on the counter."""
    ctx.save()
    grad = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    grad.add_color_stop_rgba(0, 0, 0, 0, alpha)
    grad.add_color_stop_rgba(0.7, 0, 0, 0, alpha * 0.6)
    grad.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.set_source(grad)
    ctx.fill()
    ctx.restore()


def gloss(ctx, x, y, w, h, r, alpha=0.35):
    """The highlight band of a button or a glass: a white gradient on the upper half."""
    ctx.save()
    rounded_rect(ctx, x + w * 0.06, y + h * 0.08, w * 0.88, h * 0.42, r)
    grad = cairo.LinearGradient(0, y, 0, y + h * 0.5)
    grad.add_color_stop_rgba(0, 1, 1, 1, alpha)
    grad.add_color_stop_rgba(1, 1, 1, 1, 0.02)
    ctx.set_source(grad)
    ctx.fill()
    ctx.restore()


def smoke_wisps(ctx, cx, cy, scale=1.0, alpha=0.6):
    """Grey curls rising from burnt food."""
    for i, dx in enumerate((-14, 2, 16)):
        x = cx + dx * scale
        y = cy
        ctx.move_to(x, y)
        ctx.curve_to(x - 7 * scale, y - 8 * scale, x + 7 * scale, y - 14 * scale, x, y - 22 * scale - i * 2)
        source(ctx, "#9A9A9A", alpha)
        ctx.set_line_width(3.2 * scale)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()


# ----------------------------------------------------------------------------- food states

def apply_state(surf, state):
    """Raw food is paler and cooler; burnt food is near-black brown. Works in place on a picture
    of the food alone (transparent around it)."""
    if state in (None, "", "cook"):
        return surf
    ctx = cairo.Context(surf)
    mask = cairo.ImageSurface(cairo.FORMAT_ARGB32, surf.get_width(), surf.get_height())
    mctx = cairo.Context(mask)
    mctx.set_source_surface(surf)
    mctx.paint()
    if state == "raw":
        ctx.set_operator(cairo.OPERATOR_HSL_SATURATION)
        ctx.set_source_rgba(0.5, 0.5, 0.5, 0.35)
        ctx.mask_surface(mask)
        ctx.set_operator(cairo.OPERATOR_ATOP)
        ctx.set_source_rgba(0.80, 0.88, 1.0, 0.28)
        ctx.paint()
    elif state == "burnt":
        ctx.set_operator(cairo.OPERATOR_ATOP)
        r, g, b = rgb("burnt")
        ctx.set_source_rgba(r, g, b, 0.86)
        ctx.paint()
    surf.flush()
    return surf


def draw_in_state(ctx, w, h, state, draw):
    """Runs draw(ctx) on a scratch picture, applies the food state and paints it onto ctx."""
    surf, sctx = new_surface(w, h)
    draw(sctx)
    apply_state(surf, state)
    ctx.set_source_surface(surf, 0, 0)
    ctx.paint()


# ----------------------------------------------------------------------------- emoji and text

_emoji_cache = {}


def _emoji_surface(ch):
    if ch in _emoji_cache:
        return _emoji_cache[ch]
    probe, pctx = new_surface(4, 4)
    layout = PangoCairo.create_layout(pctx)
    layout.set_font_description(Pango.FontDescription(f"{EMOJI_FAMILY} 96"))
    layout.set_text(ch, -1)
    ink, _ = layout.get_pixel_extents()
    surf, ctx = new_surface(ink.width + 4, ink.height + 4)
    ctx.move_to(-ink.x + 2, -ink.y + 2)
    PangoCairo.show_layout(ctx, layout)
    surf.flush()
    _emoji_cache[ch] = surf
    return surf


def emoji(ctx, ch, cx, cy, size, rot=0.0, state=None, flip=False, squash=1.0):
    """Paints a colour emoji centred at (cx, cy), its larger side `size` pixels."""
    src = _emoji_surface(ch)
    sw, sh = src.get_width(), src.get_height()
    if state:
        copy, cctx = new_surface(sw, sh)
        cctx.set_source_surface(src)
        cctx.paint()
        src = apply_state(copy, state)
    k = size / max(sw, sh)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(rot))
    ctx.scale(k * (-1 if flip else 1), k * squash)
    ctx.set_source_surface(src, -sw / 2, -sh / 2)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    ctx.restore()


def text_layout(ctx, text, size, family=FONT_FAMILY):
    layout = PangoCairo.create_layout(ctx)
    layout.set_font_description(Pango.FontDescription(f"{family} {size}px"))
    layout.set_text(text, -1)
    return layout


def text(ctx, s, cx, cy, size, color="#FFFFFF", outline=None, lw=3.0, max_w=None):
    """Centred text in the game's font; shrinks to max_w if given."""
    layout = text_layout(ctx, s, size)
    ink, logical = layout.get_pixel_extents()
    if max_w and ink.width > max_w:
        size = size * max_w / ink.width
        layout = text_layout(ctx, s, size)
        ink, logical = layout.get_pixel_extents()
    x = cx - ink.width / 2 - ink.x
    y = cy - ink.height / 2 - ink.y
    ctx.move_to(x, y)
    PangoCairo.layout_path(ctx, layout)
    if outline:
        source(ctx, outline)
        ctx.set_line_width(lw * 2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    source(ctx, color)
    ctx.fill()
