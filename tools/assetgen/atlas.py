"""Packs the pack's pictures into texture atlases, one set of pages for each screen group, with a
sidecar of frames next to each page, so that a screen's pictures come from a few textures and draw
in a few batches.

The group of a picture, by rule, so that a new picture needs no edit here:
  1. its `atlas=NAME` argument in the manifest (`atlas=none` keeps it out of every atlas);
  2. else the first of PREFIX_GROUPS whose prefix its name starts with;
  3. else its manifest file's name (`kitchen_t1.txt` -> `kitchen_t1`), the fallback group.

Each page is `Atlas_<group>_<n>.png`; its sidecar `Atlas_<group>_<n>.frames` is text:

    # comment
    page <width> <height>
    frame <x> <y> <width> <height> <file name, to the end of the line>

A frame is the picture's pixels exactly, at its size in pixels, never rotated or trimmed, with its
edge pixels repeated PAD pixels outwards so that smooth filtering at the frame's edge reads what it
would read at the edge of the picture alone. The single picture files stay in the pack too.
"""
import glob
import os

import cairo

PAGE = 2048  # the largest page side: what every phone's GPU takes
PAD = 2
# Pictures of a screen whose lines sit in a shared manifest file.
PREFIX_GROUPS = [
    # The title's cook, name and play button arrive after its first frame: their own pages, so
    # that the first frame waits for none of them.
    ("MS_Character", "title_arrivals"),
    ("MS_Title", "title_arrivals"),
    ("MS_Play", "title_arrivals"),
    ("MS_", "title"),
]


def group_of(entry):
    explicit = entry.arg("atlas")
    if explicit:
        return None if explicit == "none" else explicit
    pw, ph = entry.pixels()
    if pw + 2 * PAD > PAGE or ph + 2 * PAD > PAGE:
        return None
    for prefix, group in PREFIX_GROUPS:
        if entry.name.startswith(prefix):
            return group
    return os.path.splitext(entry.where.split(":")[0])[0]


def shelf_pack(sizes):
    """Places (name, w, h) boxes on the fewest pages of at most PAGE x PAGE, and of those the
    packing with the least page area (it is what a screen decodes and uploads): shelves, tallest
    first, tried at several page widths. Returns a list of pages, each (width, height,
    [(name, x, y, w, h)])."""
    widest = max(w for _, w, _ in sizes) + 2 * PAD
    best = None
    for width in range(PAGE, widest - 1, -64):
        pages = shelf_pack_width(sizes, width)
        key = (len(pages), sum(w * h for w, h, _ in pages))
        if best is None or key < best[0]:
            best = (key, pages)
    return best[1]


def shelf_pack_width(sizes, page_width):
    order = sorted(sizes, key=lambda s: (-s[2], -s[1], s[0]))
    pages = []  # each: {"shelves": [[y, height, x_used]], "frames": [...], "h": used}
    for name, w, h in order:
        bw, bh = w + 2 * PAD, h + 2 * PAD
        placed = False
        for page in pages:
            for shelf in page["shelves"]:
                if bh <= shelf[1] and shelf[2] + bw <= page_width:
                    page["frames"].append((name, shelf[2] + PAD, shelf[0] + PAD, w, h))
                    shelf[2] += bw
                    placed = True
                    break
            if not placed and page["h"] + bh <= PAGE:
                page["shelves"].append([page["h"], bh, bw])
                page["frames"].append((name, PAD, page["h"] + PAD, w, h))
                page["h"] += bh
                placed = True
            if placed:
                break
        if not placed:
            pages.append({"shelves": [[0, bh, bw]], "frames": [(name, PAD, PAD, w, h)], "h": bh})
    out = []
    for page in pages:
        width = max(x + w + PAD for _, x, _, w, _ in page["frames"])
        height = page["h"]
        # Whole multiples of 4 keep every row of the page aligned.
        out.append(((width + 3) // 4 * 4, (height + 3) // 4 * 4, page["frames"]))
    return out


def paint_frame(ctx, picture, x, y, w, h):
    pattern = cairo.SurfacePattern(picture)
    pattern.set_extend(cairo.EXTEND_PAD)
    pattern.set_filter(cairo.FILTER_NEAREST)
    matrix = cairo.Matrix()
    matrix.translate(-x, -y)
    pattern.set_matrix(matrix)
    ctx.set_source(pattern)
    ctx.rectangle(x - PAD, y - PAD, w + 2 * PAD, h + 2 * PAD)
    ctx.fill()


def write_page(out_dir, stem, width, height, frames):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surf)
    ctx.set_operator(cairo.OPERATOR_SOURCE)
    lines = [f"# frames of {stem}.png: x y width height name", f"page {width} {height}"]
    for name, x, y, w, h in sorted(frames, key=lambda f: (f[2], f[1])):
        picture = cairo.ImageSurface.create_from_png(os.path.join(out_dir, name))
        if picture.get_width() != w or picture.get_height() != h:
            raise ValueError(f"{name} is {picture.get_width()}x{picture.get_height()}, "
                             f"the manifest says {w}x{h}")
        paint_frame(ctx, picture, x, y, w, h)
        lines.append(f"frame {x} {y} {w} {h} {name}")
    surf.flush()
    tmp = os.path.join(out_dir, stem + ".png.tmp")
    surf.write_to_png(tmp)
    os.replace(tmp, os.path.join(out_dir, stem + ".png"))
    with open(os.path.join(out_dir, stem + ".frames.tmp"), "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines) + "\n")
    os.replace(os.path.join(out_dir, stem + ".frames.tmp"), os.path.join(out_dir, stem + ".frames"))


def groups(entries):
    out = {}
    for e in entries:
        if e.kind != "image":
            continue
        g = group_of(e)
        if g:
            out.setdefault(g, []).append((e.name, *e.pixels()))
    return out


def pack(entries, out_dir, pool=None):
    """Writes every group's pages and sidecars; returns the number of pages. Pages of groups or
    numbers that no longer exist are removed first."""
    for old in glob.glob(os.path.join(out_dir, "Atlas_*.png")) + \
            glob.glob(os.path.join(out_dir, "Atlas_*.frames")):
        os.remove(old)
    jobs = []
    for group, sizes in sorted(groups(entries).items()):
        # Backgrounds and counters (wider or taller than half a page) get pages of their own, so
        # that a screen's small pictures, drawn over them in every order, share as few pages as
        # possible.
        large = [s for s in sizes if s[1] > PAGE // 2 or s[2] > PAGE // 2]
        small = [s for s in sizes if s not in large]
        pages = shelf_pack(small) if small else []
        pages += shelf_pack(large) if large else []
        for n, (w, h, frames) in enumerate(pages):
            jobs.append((out_dir, f"Atlas_{group}_{n}", w, h, frames))
    if pool:
        pool.starmap(write_page, jobs)
    else:
        for job in jobs:
            write_page(*job)
    return len(jobs)
