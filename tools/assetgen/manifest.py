"""Reader of the asset manifest (format in assets/README.md)."""
import glob
import os
import shlex

KINDS = ("image", "particle", "sound", "font")


class ManifestError(Exception):
    pass


class Entry:
    def __init__(self, kind, name, width, height, recipe, args, where):
        self.kind, self.name, self.width, self.height = kind, name, width, height
        self.recipe, self.args, self.where = recipe, args, where

    def arg(self, key, default=None):
        return self.args.get(key, default)

    def pixels(self):
        """The picture's size in pixels: its size in design pixels, or the `pixels=WxH` argument of
        a picture that looks the same drawn at fewer pixels (one even colour, stretched)."""
        spec = self.args.get("pixels")
        if not spec:
            return self.width, self.height
        return tuple(int(v) for v in spec.split("x"))

    def __repr__(self):
        return f"Entry({self.kind} {self.name} {self.width}x{self.height} {self.recipe})"


def parse_line(line, where):
    try:
        fields = shlex.split(line, comments=True)
    except ValueError as exc:
        raise ManifestError(f"{where}: {exc}")
    if not fields:
        return None
    if len(fields) < 5:
        raise ManifestError(f"{where}: expected 'kind name width height recipe', got {line.strip()!r}")
    kind, name, w, h, recipe = fields[:5]
    if kind not in KINDS:
        raise ManifestError(f"{where}: unknown kind {kind!r}")
    try:
        width, height = int(w), int(h)
    except ValueError:
        raise ManifestError(f"{where}: width and height must be whole numbers")
    if kind == "image" and (width <= 0 or height <= 0):
        raise ManifestError(f"{where}: a picture needs a size")
    if "/" in name or name.startswith("."):
        raise ManifestError(f"{where}: {name!r} is not a plain file name")
    args = {}
    for kv in fields[5:]:
        if "=" not in kv:
            raise ManifestError(f"{where}: argument {kv!r} is not key=value")
        k, v = kv.split("=", 1)
        args[k] = v
    if "pixels" in args:
        parts = args["pixels"].split("x")
        if len(parts) != 2 or not all(p.isdigit() and int(p) > 0 for p in parts):
            raise ManifestError(f"{where}: pixels= must be WIDTHxHEIGHT, got {args['pixels']!r}")
    return Entry(kind, name, width, height, recipe, args, where)


def load_dir(folder):
    files = sorted(glob.glob(os.path.join(folder, "*.txt")))
    if not files:
        raise ManifestError(f"no manifest files in {folder}")
    entries, seen = [], {}
    for path in files:
        with open(path, encoding="utf-8") as fh:
            for i, line in enumerate(fh, 1):
                where = f"{os.path.basename(path)}:{i}"
                e = parse_line(line, where)
                if e is None:
                    continue
                if e.name in seen:
                    raise ManifestError(f"{where}: {e.name} is already listed at {seen[e.name]}")
                seen[e.name] = where
                entries.append(e)
    return entries
