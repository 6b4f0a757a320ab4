"""Customers (six characters, four moods, eyes open or shut), the cook of the title and result
screens, and the pointing hand of the hints."""
import cairo

from paint import darker, ellipse, emoji, fill_flat, fill_shaded, rounded_rect, shadow, stroke

# skin, hair colour, hair style, clothes, accent
CHARACTERS = {
    1: ("#F2C7A5", "#6B3E1C", "short", "#3A8EE0", "collar"),
    2: ("#B9784F", "#1E1410", "bun", "#E85C9A", "earrings"),
    3: ("#7A4A2E", "#1E1410", "bald", "#43B649", "beard"),
    4: ("#F6D3B3", "#E8B23A", "pigtails", "#F2C230", "bow"),
    5: ("#A86B45", "#CFCFCF", "grey", "#7E57C2", "glasses"),
    6: ("#D9A07A", "#2E1D10", "cap", "#F39A1E", "hoodie"),
}


def face_features(ctx, cx, cy, r, mood, eyes, ink="#2B1A12"):
    """Eyes, eyebrows and mouth: the mood shows in the eyebrows and the mouth."""
    ex, ey = r * 0.38, cy - r * 0.05
    for sx in (-1, 1):
        x = cx + sx * ex
        if eyes == "open":
            fill_shaded(ctx, lambda c: ellipse(c, x, ey, r * 0.15, r * 0.19), "#FFFFFF", outline=ink, lw=1.8, shade=0)
            fill_flat(ctx, lambda c: ellipse(c, x + r * 0.02, ey + r * 0.03, r * 0.085, r * 0.1), ink)
            fill_flat(ctx, lambda c: ellipse(c, x - r * 0.01, ey - r * 0.02, r * 0.03, r * 0.03), "#FFFFFF")
        else:
            stroke(ctx, lambda c: (c.move_to(x - r * 0.15, ey), c.curve_to(x - r * 0.05, ey + r * 0.1, x + r * 0.05, ey + r * 0.1, x + r * 0.15, ey)), ink, lw=3)
        # Eyebrows: flat (normal), raised inner ends (sad), a V (angry), high arches (happy).
        by = ey - r * 0.3
        inner, outer = {
            "normal": (by, by),
            "sad": (by - r * 0.12, by + r * 0.06),
            "angry": (by + r * 0.14, by - r * 0.1),
            "happy": (by - r * 0.1, by - r * 0.06),
        }[mood]
        xi, xo = x - sx * r * 0.12, x + sx * r * 0.2
        if mood == "happy":
            stroke(ctx, lambda c: (c.move_to(xi, inner), c.curve_to(xi + sx * r * 0.1, inner - r * 0.08, xo - sx * r * 0.08, outer - r * 0.08, xo, outer)), ink, lw=4)
        else:
            stroke(ctx, lambda c: (c.move_to(xi, inner), c.line_to(xo, outer)), ink, lw=4.5)
    my = cy + r * 0.45
    mw = r * 0.36
    if mood == "normal":
        stroke(ctx, lambda c: (c.move_to(cx - mw * 0.8, my), c.curve_to(cx - mw * 0.3, my + r * 0.1, cx + mw * 0.3, my + r * 0.1, cx + mw * 0.8, my)), ink, lw=3.5)
    elif mood == "sad":
        stroke(ctx, lambda c: (c.move_to(cx - mw, my + r * 0.12), c.curve_to(cx - mw * 0.4, my - r * 0.1, cx + mw * 0.4, my - r * 0.1, cx + mw, my + r * 0.12)), ink, lw=3.5)
        fill_flat(ctx, lambda c: (c.move_to(cx + ex + r * 0.05, ey + r * 0.2), c.curve_to(cx + ex - r * 0.05, ey + r * 0.38, cx + ex + r * 0.15, ey + r * 0.38, cx + ex + r * 0.05, ey + r * 0.2)), "#6EC6FF")
    elif mood == "angry":
        def mouth(c):
            c.move_to(cx - mw, my + r * 0.12)
            c.curve_to(cx - mw * 0.4, my - r * 0.12, cx + mw * 0.4, my - r * 0.12, cx + mw, my + r * 0.12)
            c.close_path()
        fill_shaded(ctx, mouth, "#7A1E16", outline=ink, lw=2.5, shade=0)
        for sx in (-1, 1):
            x = cx + sx * r * 0.75
            stroke(ctx, lambda c: (c.move_to(x - 5, cy - r * 0.85), c.line_to(x + 5, cy - r * 0.75)), "#E0453A", lw=3)
    else:
        def grin(c):
            c.move_to(cx - mw * 1.2, my - r * 0.05)
            c.curve_to(cx - mw, my + r * 0.35, cx + mw, my + r * 0.35, cx + mw * 1.2, my - r * 0.05)
            c.close_path()
        fill_shaded(ctx, grin, "#7A1E16", outline=ink, lw=2.5, shade=0)
        fill_flat(ctx, lambda c: ellipse(c, cx, my + r * 0.16, mw * 0.55, r * 0.08), "#F28B7C")
        for sx in (-1, 1):
            fill_flat(ctx, lambda c: ellipse(c, cx + sx * r * 0.62, cy + r * 0.28, r * 0.14, r * 0.08), "#FF7A8A", 0.6)


def customer(ctx, w, h, who, mood, eyes):
    skin, hair, style, shirt, accent = CHARACTERS[who]
    cx, cy, r = w / 2, 86, 46
    # Body: shoulders and torso down to the picture's bottom (the counter hides the rest).
    def torso(c):
        c.move_to(cx - 74, h)
        c.curve_to(cx - 76, 160, cx - 50, 134, cx, 134)
        c.curve_to(cx + 50, 134, cx + 76, 160, cx + 74, h)
        c.close_path()
    fill_shaded(ctx, torso, shirt, lw=3)
    if accent == "collar":
        fill_shaded(ctx, lambda c: (c.move_to(cx - 20, 136), c.line_to(cx, 158), c.line_to(cx + 20, 136), c.close_path()), "#FFFFFF", lw=2)
    if accent == "hoodie":
        stroke(ctx, lambda c: (c.move_to(cx - 10, 140), c.line_to(cx - 12, 176)), "#FFFFFF", lw=3)
        stroke(ctx, lambda c: (c.move_to(cx + 10, 140), c.line_to(cx + 12, 176)), "#FFFFFF", lw=3)
    fill_shaded(ctx, lambda c: rounded_rect(c, cx - 14, 118, 28, 22, 8), darker(skin, 0.08), lw=2)
    # Hair behind the head.
    if style == "bun":
        fill_shaded(ctx, lambda c: ellipse(c, cx, cy - r - 8, 20, 17), hair, lw=2.5)
        fill_shaded(ctx, lambda c: (c.move_to(cx - r - 4, cy), c.curve_to(cx - r - 10, cy + r + 10, cx + r + 10, cy + r + 10, cx + r + 4, cy), c.close_path()), hair, lw=2.5)
    if style == "pigtails":
        for sx in (-1, 1):
            fill_shaded(ctx, lambda c: ellipse(c, cx + sx * (r + 12), cy + 16, 15, 26), hair, lw=2.5)
    for sx in (-1, 1):
        fill_shaded(ctx, lambda c: ellipse(c, cx + sx * r * 0.98, cy + 4, 9, 12), skin, lw=2.5)
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r * 1.05), skin, lw=3)
    if mood == "angry":
        # Angry faces go red.
        ctx.save()
        ellipse(ctx, cx, cy, r - 1.5, r * 1.05 - 1.5)
        ctx.clip()
        g = cairo.LinearGradient(0, cy - r, 0, cy + r)
        g.add_color_stop_rgba(0, 0.9, 0.1, 0.05, 0.55)
        g.add_color_stop_rgba(1, 0.9, 0.15, 0.1, 0.25)
        ctx.set_source(g)
        ctx.paint()
        ctx.restore()
    # Hair on top.
    if style in ("short", "bun", "pigtails", "grey"):
        def cap(c):
            c.move_to(cx - r - 2, cy - 2)
            c.curve_to(cx - r - 6, cy - r * 1.5, cx + r + 6, cy - r * 1.5, cx + r + 2, cy - 2)
            c.curve_to(cx + r * 0.6, cy - r * 0.55, cx - r * 0.2, cy - r * 0.75, cx - r - 2, cy - 2)
            c.close_path()
        fill_shaded(ctx, cap, hair, lw=2.5)
    if style == "cap":
        fill_shaded(ctx, lambda c: (c.move_to(cx - r - 2, cy - 8), c.curve_to(cx - r, cy - r * 1.45, cx + r, cy - r * 1.45, cx + r + 2, cy - 8), c.close_path()), "#E0453A", lw=2.5)
        fill_shaded(ctx, lambda c: rounded_rect(c, cx - 6, cy - 18, r + 34, 12, 6), darker("#E0453A", 0.15), lw=2.5)
    if style == "bald":
        fill_flat(ctx, lambda c: ellipse(c, cx - r * 0.35, cy - r * 0.65, r * 0.22, r * 0.1), "#FFFFFF", 0.35)
    face_features(ctx, cx, cy, r, mood, eyes)
    if accent == "beard":
        def beard(c):
            c.move_to(cx - r * 0.9, cy + r * 0.2)
            c.curve_to(cx - r * 0.8, cy + r * 1.35, cx + r * 0.8, cy + r * 1.35, cx + r * 0.9, cy + r * 0.2)
            c.curve_to(cx + r * 0.5, cy + r * 0.85, cx - r * 0.5, cy + r * 0.85, cx - r * 0.9, cy + r * 0.2)
            c.close_path()
        fill_shaded(ctx, beard, hair, lw=2)
    if accent == "glasses":
        for sx in (-1, 1):
            stroke(ctx, lambda c: ellipse(c, cx + sx * r * 0.38, cy - r * 0.05, r * 0.24, r * 0.22), "#2B1A12", lw=3)
        stroke(ctx, lambda c: (c.move_to(cx - r * 0.14, cy - r * 0.08), c.line_to(cx + r * 0.14, cy - r * 0.08)), "#2B1A12", lw=3)
    if accent == "earrings":
        for sx in (-1, 1):
            fill_shaded(ctx, lambda c: ellipse(c, cx + sx * r * 0.98, cy + 20, 4, 4), "#F2C230", lw=1.5)
    if accent == "bow":
        emoji(ctx, "🎀", cx + r * 0.55, cy - r * 0.95, 30)


def cook(ctx, w, h, eyes, pose=None):
    """The cook in a white coat and tall hat; on the title screen he holds a tray out to the
    right, at the point where the dish stack sits."""
    if pose == "peek":
        cook_peeking(ctx, w, h, eyes)
        return
    k = w / 420.0
    ctx.save()
    ctx.scale(k, h / 560.0)
    skin = "#E8B48A"
    cx, cy, r = 190, 170, 72
    shadow(ctx, 190, 552, 150, 10)
    def coat(c):
        c.move_to(60, 560)
        c.curve_to(50, 330, 100, 250, 190, 250)
        c.curve_to(280, 250, 330, 330, 320, 560)
        c.close_path()
    fill_shaded(ctx, coat, "#FFFFFF", outline="#9AA3B0", lw=3.5, shade=0.05)
    for y in (320, 380, 440):
        fill_shaded(ctx, lambda c: ellipse(c, 190, y, 7, 7), "#3A8EE0", lw=1.5)
    fill_shaded(ctx, lambda c: (c.move_to(150, 252), c.line_to(190, 300), c.line_to(230, 252), c.close_path()), "#E0453A", lw=2)
    if pose == "title":
        # Arm out to the right, hand under the tray at (360, 290).
        fill_shaded(ctx, lambda c: rounded_rect(c, 270, 270, 100, 40, 20), "#FFFFFF", outline="#9AA3B0", lw=3)
        fill_shaded(ctx, lambda c: ellipse(c, 372, 292, 24, 20), skin, lw=2.5)
    else:
        for sx in (-1, 1):
            fill_shaded(ctx, lambda c: rounded_rect(c, 190 + sx * 120 - 22, 290, 44, 150, 20), "#FFFFFF", outline="#9AA3B0", lw=3)
            fill_shaded(ctx, lambda c: ellipse(c, 190 + sx * 120, 450, 24, 22), skin, lw=2.5)
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r * 1.02), skin, lw=3.5)
    # Tall hat.
    fill_shaded(ctx, lambda c: rounded_rect(c, cx - 62, cy - r - 30, 124, 50, 10), "#FFFFFF", outline="#9AA3B0", lw=3.5, shade=0.05)
    for dx in (-44, 0, 44):
        fill_shaded(ctx, lambda c: ellipse(c, cx + dx, cy - r - 58, 40, 40), "#FFFFFF", outline="#9AA3B0", lw=3.5, shade=0.05)
    face_features(ctx, cx, cy, r, "happy", eyes)
    # Moustache.
    for sx in (-1, 1):
        fill_shaded(ctx, lambda c: ellipse(c, cx + sx * 20, cy + r * 0.32, 22, 9), "#4A2A16", lw=2)
    ctx.restore()


def cook_peeking(ctx, w, h, eyes):
    """The cook of the result popups: he rises out of a circle behind the rewards box, so his
    face sits at the very top of the picture and his hands wave at its sides."""
    skin = "#E8B48A"
    cx, r = w / 2, w * 0.3
    cy = r * 0.95 + h * 0.12
    def coat(c):
        c.move_to(cx - w * 0.42, h)
        c.curve_to(cx - w * 0.45, cy + r * 1.4, cx - r, cy + r * 0.9, cx, cy + r * 0.9)
        c.curve_to(cx + r, cy + r * 0.9, cx + w * 0.45, cy + r * 1.4, cx + w * 0.42, h)
        c.close_path()
    fill_shaded(ctx, coat, "#FFFFFF", outline="#9AA3B0", lw=3, shade=0.05)
    fill_shaded(ctx, lambda c: (c.move_to(cx - r * 0.45, cy + r * 0.92), c.line_to(cx, cy + r * 1.3), c.line_to(cx + r * 0.45, cy + r * 0.92), c.close_path()), "#E0453A", lw=2)
    for sx in (-1, 1):
        fill_shaded(ctx, lambda c: ellipse(c, cx + sx * w * 0.4, cy + r * 0.7, w * 0.09, w * 0.09), skin, lw=2.5)
    fill_shaded(ctx, lambda c: ellipse(c, cx, cy, r, r), skin, lw=3)
    fill_shaded(ctx, lambda c: rounded_rect(c, cx - r * 0.8, cy - r * 1.05, r * 1.6, r * 0.4, 6), "#FFFFFF", outline="#9AA3B0", lw=3, shade=0.05)
    for dx in (-0.5, 0, 0.5):
        fill_shaded(ctx, lambda c: ellipse(c, cx + dx * r, cy - r * 1.2, r * 0.36, r * 0.3), "#FFFFFF", outline="#9AA3B0", lw=3, shade=0.05)
    face_features(ctx, cx, cy + r * 0.05, r, "happy", eyes)
    for sx in (-1, 1):
        fill_shaded(ctx, lambda c: ellipse(c, cx + sx * r * 0.28, cy + r * 0.36, r * 0.3, r * 0.12), "#4A2A16", lw=2)


def hand(ctx, w, h, pose):
    """The tutorial's pointing hand; its fingertip sits at the picture's anchor (0.25, 0.8)."""
    press = pose == "press"
    size = h * (0.82 if press else 0.9)
    emoji(ctx, "👆", w * 0.25 + size * 0.18, h * 0.2 + size * 0.46, size, rot=-18 if not press else -10)
