#!/usr/bin/python3
"""Velquin figure tool: checks the figures of library/*.txt exactly, writes
core/figure_data.cpp and solves drawn silhouettes.

  velquin_figures.py check              check every figure, print a summary
  velquin_figures.py generate [OUT]     check, then write core/figure_data.cpp (or OUT)
  velquin_figures.py generate --draft   write it even when figures fail the checks, to look
                                        at them with velquin-sheet (never commit a draft)
  velquin_figures.py solve FILE         cover drawn silhouettes with the pieces

The contact sheets are drawn by the game's own painter: build/velquin-sheet.

With pieces at multiples of 45 degrees every corner has coordinates a + b*sqrt(2)
with rational a and b, so overlap, contact and bounds are decided exactly.
Coordinates are written as sums of terms, a plain number or a number followed
by 'u' where u = sqrt(2)/2: "2", "1.5", "3u", "1+u", "2-0.5u".
"""
import math
import os
import re
import sys
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
# The library, one file or more a group, read in the order of their names.
LIBRARY = os.path.join(HERE, "library")
OUTPUT = os.path.join(ROOT, "core", "figure_data.cpp")


class R2:
    """a + b*sqrt(2), a and b rational."""
    __slots__ = ("a", "b")

    def __init__(self, a=0, b=0):
        self.a = Fraction(a)
        self.b = Fraction(b)

    def __add__(self, o):
        o = lift(o)
        return R2(self.a + o.a, self.b + o.b)

    __radd__ = __add__

    def __sub__(self, o):
        o = lift(o)
        return R2(self.a - o.a, self.b - o.b)

    def __rsub__(self, o):
        return lift(o) - self

    def __neg__(self):
        return R2(-self.a, -self.b)

    def __mul__(self, o):
        o = lift(o)
        return R2(self.a * o.a + 2 * self.b * o.b, self.a * o.b + self.b * o.a)

    __rmul__ = __mul__

    def __truediv__(self, n):
        return R2(self.a / n, self.b / n)

    def sign(self):
        a, b = self.a, self.b
        if a >= 0 and b >= 0:
            return 0 if a == 0 and b == 0 else 1
        if a <= 0 and b <= 0:
            return -1
        # Opposite signs: compare a*a with 2*b*b.
        d = a * a - 2 * b * b
        if a > 0:
            return 1 if d > 0 else -1
        return -1 if d > 0 else 1

    def __eq__(self, o):
        o = lift(o)
        return self.a == o.a and self.b == o.b

    def __hash__(self):
        return hash((self.a, self.b))

    def __lt__(self, o):
        return (self - o).sign() < 0

    def __le__(self, o):
        return (self - o).sign() <= 0

    def __gt__(self, o):
        return (self - o).sign() > 0

    def __ge__(self, o):
        return (self - o).sign() >= 0

    def __float__(self):
        return float(self.a) + float(self.b) * math.sqrt(2.0)

    def is_integer(self):
        return self.b == 0 and self.a.denominator == 1

    def __repr__(self):
        if self.b == 0:
            return fmt_frac(self.a)
        # b*sqrt(2) = 2b*u
        s = "" if self.a == 0 else fmt_frac(self.a)
        t = fmt_frac(2 * self.b) + "u"
        if t.startswith("1u"):
            t = "u"
        if t.startswith("-1u"):
            t = "-u"
        if not s:
            return t
        return s + ("" if t.startswith("-") else "+") + t


def fmt_frac(f):
    if f.denominator == 1:
        return str(f.numerator)
    if f.denominator in (2, 4, 8):
        return repr(float(f)).rstrip("0")
    return "%d/%d" % (f.numerator, f.denominator)


def lift(v):
    return v if isinstance(v, R2) else R2(v)


U = R2(0, Fraction(1, 2))  # sqrt(2)/2
ZERO = R2()


def parse_number(text):
    text = text.strip().replace(" ", "")
    if not text:
        raise ValueError("empty number")
    total = R2()
    for sign, num, unit in re.findall(r"([+-]?)([0-9./]*)(u?)", text):
        if not num and not unit:
            continue
        value = Fraction(num) if num else Fraction(1)
        if sign == "-":
            value = -value
        total = total + (value * U if unit else R2(value))
    if not re.fullmatch(r"([+-]?[0-9./]*u?)+", text):
        raise ValueError("bad number " + text)
    return total


# Kinds, in PieceKind order, with their vertices in the shape's own frame.
KINDS = ["LargeTriangle", "MediumTriangle", "Square", "Parallelogram", "SmallTriangle"]
KIND_WORDS = {"large": 0, "medium": 1, "square": 2, "para": 3, "small": 4}
KIND_NEEDED = {0: 2, 1: 1, 2: 1, 3: 1, 4: 2}
SHAPES = [
    [(R2(0), R2(0)), (R2(2), R2(0)), (R2(0), R2(2))],
    [(R2(0), R2(0)), (2 * U, R2(0)), (R2(0), 2 * U)],
    [(R2(0), R2(0)), (R2(1), R2(0)), (R2(1), R2(1)), (R2(0), R2(1))],
    [(R2(0), U), (U, R2(0)), (U, 2 * U), (R2(0), 3 * U)],
    [(R2(0), R2(0)), (R2(1), R2(0)), (R2(0), R2(1))],
]
# sin and cos of k * 45 degrees, exactly.
SIN = [R2(0), U, R2(1), U, R2(0), -U, R2(-1), -U]
COS = [R2(1), U, R2(0), -U, R2(-1), -U, R2(0), U]

GROUPS = ["Free", "Alpha", "Digit", "Human", "Animal", "Other shape"]
GROUP_STRINGS = [309, 310, 311, 313, 312, 314]


def centre_of(points):
    n = len(points)
    return (sum((p[0] for p in points), R2()) / n, sum((p[1] for p in points), R2()) / n)


def place(kind, k, flipped, centre):
    """The corners of a piece turned by k * 45 degrees (counter-clockwise on
    screen) about its centre, as the game draws it."""
    shape = SHAPES[kind]
    c = centre_of(shape)
    s, co = SIN[k % 8], COS[k % 8]
    out = []
    for vx, vy in shape:
        dx, dy = vx - c[0], vy - c[1]
        if flipped:
            dx = -dx
        out.append((centre[0] + dx * co + dy * s, centre[1] + dy * co - dx * s))
    return out


def identify(kind, points):
    """Finds angle step and flip that put the kind's shape on these corners."""
    if len(points) != len(SHAPES[kind]):
        return None
    want = set(points)
    if len(want) != len(points):
        return None
    c = centre_of(points)
    for flipped in ((0, 1) if kind == 3 else (0,)):
        for k in range(8):
            if set(place(kind, k, flipped, c)) == want:
                return k, flipped
    return None


class Piece:
    def __init__(self, kind, flipped, x, y, angle, corners=None):
        self.kind, self.flipped, self.x, self.y, self.angle = kind, flipped, x, y, angle
        self.corners = corners  # exact corners, or None for raw rows


class FigureRec:
    def __init__(self, group, name, line):
        self.group, self.name, self.line = group, name, line
        self.pieces = []
        self.raw = False


def parse_point(text):
    parts = text.split(",")
    if len(parts) != 2:
        raise ValueError("bad point " + text)
    return (parse_number(parts[0]), parse_number(parts[1]))


def read_figures(path):
    figures = []
    current = None
    with open(path) as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            words = text.split()
            where = "%s:%d" % (os.path.basename(path), number)
            try:
                if words[0] == "figure":
                    m = re.fullmatch(r'figure\s+(.+?)\s+"([^"]*)"(\s+raw)?', text)
                    if not m or m.group(1) not in GROUPS:
                        raise ValueError("expected: figure GROUP \"name\" [raw]")
                    current = FigureRec(GROUPS.index(m.group(1)), m.group(2), where)
                    current.raw = bool(m.group(3))
                    figures.append(current)
                    continue
                if current is None:
                    raise ValueError("piece outside a figure")
                if words[0] not in KIND_WORDS:
                    raise ValueError("unknown kind " + words[0])
                kind = KIND_WORDS[words[0]]
                if current.raw:
                    # kind flipped x y angle, as stored
                    flipped = int(words[1])
                    current.pieces.append(Piece(kind, flipped, float(words[2]), float(words[3]), int(words[4])))
                else:
                    pts = [parse_point(w) for w in words[1:]]
                    found = identify(kind, pts)
                    if found is None:
                        raise ValueError("corners do not form a %s at a multiple of 45 degrees" % KINDS[kind])
                    k, flipped = found
                    current.pieces.append(Piece(kind, flipped, None, None, k * 8192, pts))
            except (ValueError, IndexError, ZeroDivisionError) as e:
                sys.exit("%s: %s" % (where, e))
    return figures


def read_library(folder):
    figures = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt"):
            figures += read_figures(os.path.join(folder, name))
    return figures


# Play field: 240 x 268 pixels at 34 pixels a unit; positions in the data
# must lie in these ranges.
MAX_WIDTH = Fraction(7)
MAX_HEIGHT = Fraction(78, 10)
X_RANGE = (0.18, 7.40)
Y_RANGE = (0.30, 7.65)
FIELD_CENTRE = (Fraction(353, 100), Fraction(394, 100))


def bounds(pieces):
    xs = [p[0] for pc in pieces for p in pc.corners]
    ys = [p[1] for pc in pieces for p in pc.corners]
    return min(xs), min(ys), max(xs), max(ys)


def settle(fig):
    """Moves an exact figure into the middle of the play field and computes
    the reference centres. The shift is in whole units: a corner whose pixel
    lies half-way between two pixels would be rounded one way for one piece
    and the other way for its neighbour, leaving a seam in the silhouette."""
    x0, y0, x1, y1 = bounds(fig.pieces)
    sx = Fraction(round(FIELD_CENTRE[0] - float((x0 + x1) / 2)))
    sy = Fraction(round(FIELD_CENTRE[1] - float((y0 + y1) / 2)))
    for pc in fig.pieces:
        pc.corners = [(p[0] + sx, p[1] + sy) for p in pc.corners]
        c = centre_of(pc.corners)
        pc.x, pc.y = float(c[0]), float(c[1])


AXES = [lambda p: p[0], lambda p: p[1], lambda p: p[0] + p[1], lambda p: p[0] - p[1]]


def overlap(a, b):
    for f in AXES:
        va = [f(p) for p in a]
        vb = [f(p) for p in b]
        if max(va) <= min(vb) or max(vb) <= min(va):
            return False
    return True


def sub(p, q):
    return (p[0] - q[0], p[1] - q[1])


def touch(a, b):
    """Two pieces that do not overlap touch, along an edge or at a single
    point, when none of the four axes leaves a gap between them."""
    for f in AXES:
        va = [f(p) for p in a]
        vb = [f(p) for p in b]
        if max(va) < min(vb) or max(vb) < min(va):
            return False
    return True


def silhouette_keys(fig, step=0.05):
    """The covered area sampled on a fine grid, once for each of the eight
    turns and their mirror images, each moved to the origin: two figures
    with the same silhouette share a key whatever their pieces. A key holds,
    row by row, the runs of covered samples."""
    polys = [float_corners(pc) for pc in fig.pieces]
    keys = set()
    for k in range(8):
        t = k * math.pi / 4
        s, c = math.sin(t), math.cos(t)
        for mirror in (1, -1):
            turned = [[(x * mirror * c + y * s, y * c - x * mirror * s) for x, y in poly] for poly in polys]
            mx = min(p[0] for poly in turned for p in poly)
            my = min(p[1] for poly in turned for p in poly)
            rows = {}
            for poly in turned:
                poly = [(x - mx, y - my) for x, y in poly]
                n = len(poly)
                y0, y1 = min(p[1] for p in poly), max(p[1] for p in poly)
                for j in range(int(y0 / step) - 1, int(y1 / step) + 2):
                    # Off-centre samples never fall on an edge.
                    ys = (j + 0.61) * step
                    xs = []
                    for i in range(n):
                        (ax, ay), (bx, by) = poly[i], poly[(i + 1) % n]
                        if (ay <= ys) != (by <= ys):
                            xs.append(ax + (ys - ay) * (bx - ax) / (by - ay))
                    if len(xs) < 2:
                        continue
                    first = math.ceil(min(xs) / step - 0.37)
                    last = math.floor(max(xs) / step - 0.37)
                    if first <= last:
                        rows.setdefault(j, []).append((first, last))
            key = []
            for j in sorted(rows):
                runs = sorted(rows[j])
                merged = [list(runs[0])]
                for a, b in runs[1:]:
                    if a <= merged[-1][1] + 1:
                        merged[-1][1] = max(merged[-1][1], b)
                    else:
                        merged.append([a, b])
                key.append((j, tuple(tuple(r) for r in merged)))
            keys.add(tuple(key))
    return keys


def float_corners(pc):
    shape = SHAPES[pc.kind]
    c = centre_of(shape)
    t = pc.angle * 2 * math.pi / 65536
    s, co = math.sin(t), math.cos(t)
    out = []
    for vx, vy in shape:
        dx, dy = float(vx - c[0]), float(vy - c[1])
        if pc.flipped:
            dx = -dx
        out.append((pc.x + dx * co + dy * s, pc.y + dy * co - dx * s))
    return out


def float_overlap(a, b, eps=1e-3):
    for poly in (a, b):
        n = len(poly)
        for i in range(n):
            ex, ey = poly[(i + 1) % n][0] - poly[i][0], poly[(i + 1) % n][1] - poly[i][1]
            nx, ny = -ey, ex
            va = [p[0] * nx + p[1] * ny for p in a]
            vb = [p[0] * nx + p[1] * ny for p in b]
            L = math.hypot(nx, ny)
            if max(va) <= min(vb) + eps * L or max(vb) <= min(va) + eps * L:
                return False
    return True


def check(figures):
    errors = []
    seen = {}
    for fig in figures:
        where = "%s (%s \"%s\")" % (fig.line, GROUPS[fig.group], fig.name)

        def err(msg):
            errors.append("%s: %s" % (where, msg))

        if len(fig.pieces) != 7:
            err("has %d pieces, not 7" % len(fig.pieces))
            continue
        counts = {}
        for pc in fig.pieces:
            counts[pc.kind] = counts.get(pc.kind, 0) + 1
            if pc.flipped and pc.kind != 3:
                err("a %s is flipped" % KINDS[pc.kind])
            if pc.angle % 2048 or not 0 <= pc.angle <= 65536:
                err("angle %d" % pc.angle)
        if counts != KIND_NEEDED:
            err("wrong kinds %s" % counts)
        if not fig.raw:
            # Corners of the form (p + q*sqrt2)/4 with p even: the C++ checks
            # decide on this lattice, and a rational part in halves keeps
            # every corner off the half-way point between two pixels at play
            # size, where neighbouring pieces could round apart.
            off = [c for pc in fig.pieces for pt in pc.corners for c in pt
                   if (2 * c.a).denominator != 1 or (4 * c.b).denominator != 1]
            if off:
                err("a corner coordinate %r is off the lattice: use halves, and multiples of u/2" % off[0])
            settle(fig)
            x0, y0, x1, y1 = bounds(fig.pieces)
            if x1 - x0 > R2(MAX_WIDTH) or y1 - y0 > R2(MAX_HEIGHT):
                err("too big for the play field: %.2f x %.2f" % (float(x1 - x0), float(y1 - y0)))
            for i in range(7):
                for j in range(i + 1, 7):
                    if overlap(fig.pieces[i].corners, fig.pieces[j].corners):
                        err("pieces %d and %d overlap" % (i + 1, j + 1))
            reach = {0}
            todo = [0]
            while todo:
                i = todo.pop()
                for j in range(7):
                    if j not in reach and touch(fig.pieces[i].corners, fig.pieces[j].corners):
                        reach.add(j)
                        todo.append(j)
            if len(reach) != 7:
                err("pieces %s do not hang together with piece 1" % sorted(j + 1 for j in set(range(7)) - reach))
        elif all(pc.angle % 8192 == 0 for pc in fig.pieces):
            polys = [float_corners(pc) for pc in fig.pieces]
            for i in range(7):
                for j in range(i + 1, 7):
                    if float_overlap(polys[i], polys[j]):
                        err("pieces %d and %d overlap" % (i + 1, j + 1))
        keys = silhouette_keys(fig)
        for key in keys:
            other = seen.get(key)
            if other and other is not fig:
                err("has the silhouette of %s \"%s\", moved, turned or mirrored" % (GROUPS[other.group], other.name))
                break
        for key in keys:
            seen[key] = fig
        for pc in fig.pieces:
            if not (X_RANGE[0] <= pc.x <= X_RANGE[1] and Y_RANGE[0] <= pc.y <= Y_RANGE[1]):
                err("a %s lies at %.3f, %.3f, outside the stored range" % (KINDS[pc.kind], pc.x, pc.y))
    names = {}
    for fig in figures:
        other = names.setdefault((fig.group, fig.name), fig)
        if other is not fig:
            errors.append("%s: the name \"%s\" is taken by %s in %s" % (fig.line, fig.name, other.line, GROUPS[fig.group]))
    for g in range(6):
        if not any(f.group == g and all(pc.angle % 8192 == 0 for pc in f.pieces) for f in figures):
            errors.append("group %s keeps no figure" % GROUPS[g])
    order = [f.group for f in figures]
    if order != sorted(order):
        errors.append("figures are not listed group after group")
    return errors


START_LAYOUT = [
    (4, 0, 6.04, 1.54, 8192), (4, 0, 6.77, 2.27, 8192), (0, 0, 5.56, 0.54, 24576), (0, 0, 6.33, 7.15, 32768),
    (1, 0, 0.53, 0.53, 0), (2, 0, 0.56, 7.33, 0), (3, 0, 6.64, 1.17, 32768)]
DEMO_FIGURE = [
    (4, 0, 4.128235, 3.216471, 24576), (4, 0, 2.947059, 4.387059, 40960), (0, 0, 4.354118, 4.422353, 8192),
    (0, 0, 3.418235, 5.355882, 57344), (1, 0, 2.471176, 3.441765, 0), (2, 0, 3.412941, 3.682941, 8192),
    (3, 0, 2.345882, 4.758235, 32768)]


def cpp_number(v):
    text = "%.17g" % v
    # Shortest text that reads back as the same double, for readability.
    for digits in range(1, 18):
        t = "%.*g" % (digits, v)
        if float(t) == v:
            text = t
            break
    if "." not in text and "e" not in text:
        text += ".0"
    return text


def cpp_piece(kind, flipped, x, y, angle):
    return "{%d, {0}, %s, %s, %d, %s}" % (flipped, cpp_number(x), cpp_number(y), angle, KINDS[kind])


def cpp_figure(rows, indent="    "):
    inner = (",\n" + indent + "  ").join(cpp_piece(*r) for r in rows)
    return indent + "{{" + inner + "}}"


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def generate(figures, output=OUTPUT):
    lines = [
        "// Generated by tools/figures/velquin_figures.py from tools/figures/library/;",
        "// edit those and run the tool again instead of editing this file.",
        "#include \"core/figure_data.h\"",
        "",
        "// Piece rows: {flipped, {0}, x, y, angle, kind}, x and y the reference centre in units.",
        "const Figure StartLayout = " + cpp_figure(START_LAYOUT, "").strip() + ";",
        "",
        "const Figure DemoFigure = " + cpp_figure(DEMO_FIGURE, "").strip() + ";",
        "",
        "const Figure FigureData[] = {",
    ]
    # A draft may hold figures the checks stopped at before placing them:
    # place them now, and leave out those that are not seven pieces.
    figures = [f for f in figures if len(f.pieces) == 7]
    for fig in figures:
        if any(pc.x is None for pc in fig.pieces):
            settle(fig)
    counts = [0] * 6
    for fig in figures:
        counts[fig.group] += 1
        lines.append("    // %s %d: %s" % (GROUPS[fig.group], counts[fig.group], fig.name))
        rows = [(pc.kind, pc.flipped, pc.x, pc.y, pc.angle) for pc in fig.pieces]
        lines.append(cpp_figure(rows) + ",")
    lines += [
        "};",
        "",
        "// The authors' names of the figures, for tools and tests; the game titles",
        "// figures by group and number.",
        "const char* const FigureDataNames[] = {",
    ]
    lines += ["    %s," % cpp_string(fig.name) for fig in figures]
    lines += [
        "};",
        "",
        "const int FigureGroupCounts[6] = {%s};" % ", ".join(str(c) for c in counts),
        "const int FigureGroupNameStrings[6] = {%s};" % ", ".join(str(s) for s in GROUP_STRINGS),
        "const int FigureDataCount = sizeof(FigureData) / sizeof(FigureData[0]);",
        "",
    ]
    with open(output, "w") as f:
        f.write("\n".join(lines))
    return counts


# The solver works on the unit grid: a silhouette drawn with one character a
# cell, '#' full, '.' or ' ' empty, and the half cells 7 9 1 3 named after
# the corner they fill (as on a numeric keypad).
CELL_QUARTERS = {"#": "NESW", "7": "NW", "9": "NE", "1": "SW", "3": "SE", ".": "", " ": ""}
QUARTER_POINT = {"N": (0.5, 0.2), "E": (0.8, 0.5), "S": (0.5, 0.8), "W": (0.2, 0.5)}


def inside(poly, p):
    n = len(poly)
    sgn = 0
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        c = (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])
        if c != 0:
            if sgn == 0:
                sgn = 1 if c > 0 else -1
            elif (c > 0) != (sgn > 0):
                return False
    return True


def grid_orientations(kind):
    result = []
    seen = set()
    for flipped in ((0, 1) if kind == 3 else (0,)):
        for k in range(8):
            pts = place(kind, k, flipped, (R2(0), R2(0)))
            base = pts[0]
            rel = [sub(p, base) for p in pts]
            if all(v.is_integer() for q in rel for v in q):
                ints = [(int(q[0].a), int(q[1].a)) for q in rel]
                key = frozenset(ints)
                if key not in seen:
                    seen.add(key)
                    result.append(ints)
    return result


def solve_art(rows, scale=1):
    """scale 2: the drawing's cells are half units, so pieces may stand half
    a unit apart."""
    want = set()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            for q in CELL_QUARTERS[ch]:
                want.add((x, y, q))
    w = max(len(r) for r in rows)
    h = len(rows)
    placements = {}
    for kind in range(5):
        lst = []
        for ints in grid_orientations(kind):
            for ty in range(-2 * scale, h + 2 * scale):
                for tx in range(-2 * scale, w + 2 * scale):
                    poly = [(tx + a * scale, ty + b * scale) for a, b in ints]
                    x0 = min(p[0] for p in poly)
                    y0 = min(p[1] for p in poly)
                    x1 = max(p[0] for p in poly)
                    y1 = max(p[1] for p in poly)
                    cover = set()
                    for cy in range(y0, y1):
                        for cx in range(x0, x1):
                            for q, (qx, qy) in QUARTER_POINT.items():
                                if inside(poly, (cx + qx, cy + qy)):
                                    cover.add((cx, cy, q))
                    if cover and cover <= want:
                        lst.append((frozenset(cover), poly))
        placements[kind] = lst
    order = sorted(want, key=lambda t: (t[1], t[0], "NWES".index(t[2])))
    left = dict(KIND_NEEDED)
    chosen = []

    def rec(covered):
        if len(covered) == len(want):
            return not any(left.values())
        first = next(t for t in order if t not in covered)
        for kind in range(5):
            if not left[kind]:
                continue
            for cover, poly in placements[kind]:
                if first in cover and not (cover & covered):
                    left[kind] -= 1
                    chosen.append((kind, poly))
                    if rec(covered | cover):
                        return True
                    chosen.pop()
                    left[kind] += 1
        return False

    return chosen if rec(frozenset()) else None


def solve(path):
    """Blocks: a line 'art GROUP "name" [half] [turn]' then the drawing;
    'half' reads its cells as half units, 'turn' turns the solution by 45
    degrees."""
    blocks = []
    with open(path) as f:
        for line in f:
            if line.startswith("art "):
                blocks.append([line.strip(), []])
            elif blocks and line.strip():
                blocks[-1][1].append(line.rstrip("\n"))
    words = {v: k for k, v in KIND_WORDS.items()}
    for head, rows in blocks:
        m = re.fullmatch(r'art\s+(.+?)\s+"([^"]*)"(\s+half)?(\s+turn)?', head)
        if not m:
            print("# cannot read", head)
            continue
        scale = 2 if m.group(3) else 1
        sol = solve_art(rows, scale)
        if sol is None:
            print("# no cover found for", head)
            continue
        print('figure %s "%s"' % (m.group(1), m.group(2)))
        for kind, poly in sol:
            pts = []
            for x, y in poly:
                if m.group(4):
                    pts.append("%r,%r" % (R2(x - y) * U / scale, R2(x + y) * U / scale))
                else:
                    pts.append("%r,%r" % (R2(Fraction(x, scale)), R2(Fraction(y, scale))))
            print("  %-6s %s" % (words[kind], "  ".join(pts)))
        print()


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "solve":
        solve(sys.argv[2])
        return
    figures = read_library(LIBRARY)
    errors = check(figures)
    for e in errors:
        print(e)
    cmd = sys.argv[1] if len(sys.argv) > 1 else "check"
    draft = "--draft" in sys.argv
    args = [a for a in sys.argv[2:] if a != "--draft"]
    if errors and not (draft and cmd == "generate"):
        sys.exit(1)
    if cmd == "generate":
        output = args[0] if args else OUTPUT
        counts = generate(figures, output)
        print("wrote %s: %s%s" % (output, counts, " (a draft with %d problems: do not commit it)" % len(errors)
                                  if errors else ""))
    elif cmd == "check":
        print("%d figures, all valid" % len(figures))


if __name__ == "__main__":
    main()
