# Helpers for authoring item pictures in world units (y up, origin at the grip / hat seat),
# written out as the engine's vector-picture JSON (pixels, y down).
import json, math, os

OUTLINE = "#16171D"


def hexa(c, a=None):
    if a is None:
        return c
    return c + "%02X" % int(round(a * 255))


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02X" % int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(c, t=0.35):
    return mix(c, "#FFFFFF", t)


def darker(c, t=0.35):
    return mix(c, "#000000", t)


class Pic:
    def __init__(self, ppu):
        self.ppu = ppu
        self.shapes = []

    # --- shapes, world units -------------------------------------------------------------
    def poly(self, pts, fill=None, stroke=None, sw=None, rnd=False):
        # Round joins cost a lot on long outlines; smooth outlines look the same mitred.
        rnd = rnd and len(pts) <= 10
        clean = []
        for q in pts:
            if not clean or abs(q[0] - clean[-1][0]) > 1e-4 or abs(q[1] - clean[-1][1]) > 1e-4:
                clean.append(q)
        while len(clean) > 3 and abs(clean[0][0] - clean[-1][0]) < 1e-4 and abs(clean[0][1] - clean[-1][1]) < 1e-4:
            clean.pop()
        pts = clean
        s = {"type": "polygon", "points": [list(p) for p in pts]}
        self._paint(s, fill, stroke, sw, rnd)
        self.shapes.append(s)
        return self

    def circle(self, c, r, fill=None, stroke=None, sw=None):
        s = {"type": "circle", "center": list(c), "radius": r}
        self._paint(s, fill, stroke, sw, False)
        self.shapes.append(s)
        return self

    def rect(self, mn, mx, radius=0.0, fill=None, stroke=None, sw=None):
        s = {"type": "rect", "min": list(mn), "max": list(mx)}
        if radius:
            s["radius"] = radius
        self._paint(s, fill, stroke, sw, False)
        self.shapes.append(s)
        return self

    def line(self, pts, width, color, rnd=True):
        s = {"type": "polyline" if len(pts) > 2 else "line", "points": [list(p) for p in pts], "width": width,
             "color": color}
        if rnd and len(pts) <= 4:
            s["round"] = True
        self.shapes.append(s)
        return self

    # Filled and outlined in one go: fill first, outline on top of everything painted after
    # (so shading sits under the ink), unless late=False.
    def ink(self, pts, fill, sw=2.6, rnd=True):
        self.poly(pts, fill=fill)
        self._pending_outline(pts, sw, rnd)
        return self

    def _pending_outline(self, pts, sw, rnd):
        self.poly(pts, stroke=OUTLINE, sw=sw, rnd=rnd)

    def _paint(self, s, fill, stroke, sw, rnd):
        if fill:
            s["fill"] = fill
        if stroke:
            s["stroke"] = stroke
            s["strokeWidth"] = sw if sw is not None else 2.6
        if rnd:
            s["round"] = True

    # --- output ------------------------------------------------------------------------------
    def bounds(self):
        xs, ys = [], []
        for s in self.shapes:
            pad = 0.0
            if "strokeWidth" in s:
                pad = s["strokeWidth"] / self.ppu / 2
            if s.get("type") in ("line", "polyline"):
                pad = s["width"] / self.ppu / 2
            if s["type"] == "circle":
                c, r = s["center"], s["radius"]
                xs += [c[0] - r - pad, c[0] + r + pad]
                ys += [c[1] - r - pad, c[1] + r + pad]
            elif s["type"] == "rect":
                xs += [s["min"][0] - pad, s["max"][0] + pad]
                ys += [s["min"][1] - pad, s["max"][1] + pad]
            else:
                for p in s["points"]:
                    xs += [p[0] - pad, p[0] + pad]
                    ys += [p[1] - pad, p[1] + pad]
        return min(xs), min(ys), max(xs), max(ys)

    def write(self, path, trail=None, extent=None, margin_px=2):
        """trail: ((sx, sy), (ex, ey)) in world units: start at the right/bottom insets, end at the
        left/top insets. extent: (minx, miny, maxx, maxy) to force a canvas (e.g. empty pictures)."""
        ppu = self.ppu
        if extent is None:
            x0, y0, x1, y1 = self.bounds()
        else:
            x0, y0, x1, y1 = extent
        if trail:
            for (tx, ty) in trail:
                x0, x1 = min(x0, tx), max(x1, tx)
                y0, y1 = min(y0, ty), max(y1, ty)
        m = margin_px / ppu
        x0 -= m; y0 -= m; x1 += m; y1 += m
        W = int(math.ceil((x1 - x0) * ppu))
        H = int(math.ceil((y1 - y0) * ppu))
        # Keep the pivot on whole pixels by growing the origin side.
        X = lambda x: round((x - x0) * ppu, 1)
        Y = lambda y: round((y1 - y) * ppu, 1)  # y down

        def conv_pt(p):
            return [X(p[0]), Y(p[1])]

        # An outline drawn over the same shape's fill becomes that shape's own stroke: one shape
        # less to read and fill. Shading drawn between them then sits over the inner half of the ink.
        geo = lambda s: json.dumps({k: s[k] for k in ("type", "points", "center", "radius", "min", "max") if k in s})
        merged = []
        for s in self.shapes:
            if "stroke" in s and "fill" not in s and s["type"] in ("polygon", "circle", "rect"):
                g = geo(s)
                for f in reversed(merged):
                    if "fill" in f and "stroke" not in f and geo(f) == g:
                        f["stroke"], f["strokeWidth"] = s["stroke"], s["strokeWidth"]
                        if s.get("round"):
                            f["round"] = True
                        break
                else:
                    merged.append(dict(s))
                continue
            merged.append(dict(s))
        # A fill with an outline becomes a dark underlay grown by the outline's width and the fill
        # on top: two plain fills cost far less to rasterise than a stroke along the outline.
        if UNDERLAY:
            underlaid = []
            for s in merged:
                if "fill" in s and "stroke" in s and s["type"] in ("polygon", "circle", "rect"):
                    w = s["strokeWidth"] * 0.7 / self.ppu
                    u = {k: v for k, v in s.items() if k not in ("fill", "stroke", "strokeWidth", "round")}
                    u["fill"] = s["stroke"]
                    if s["type"] == "circle":
                        u["radius"] = s["radius"] + w
                    elif s["type"] == "rect":
                        u["min"] = [s["min"][0] - w, s["min"][1] - w]
                        u["max"] = [s["max"][0] + w, s["max"][1] + w]
                        u["radius"] = s.get("radius", 0.0) + w
                    else:
                        grown = offset_polygon(s["points"], w)
                        if grown is None:
                            underlaid.append(s)
                            continue
                        u["points"] = grown
                    f = {k: v for k, v in s.items() if k not in ("stroke", "strokeWidth", "round")}
                    underlaid += [u, f]
                else:
                    underlaid.append(s)
            merged = underlaid
        # Points closer than a fraction of a pixel to the line through their neighbours add nothing.
        for s in merged:
            if s["type"] in ("polygon", "polyline", "line") and len(s["points"]) > 4:
                tol = (0.45 if "stroke" not in s and s["type"] == "polygon" else 0.25) / ppu
                s["points"] = simplify(s["points"], tol, closed=s["type"] == "polygon")
        out = []
        for s in merged:
            s = dict(s)
            if s["type"] == "circle":
                s["center"] = conv_pt(s["center"])
                s["radius"] = round(s["radius"] * ppu, 1)
            elif s["type"] == "rect":
                a, b = conv_pt(s["min"]), conv_pt(s["max"])
                s["min"] = [min(a[0], b[0]), min(a[1], b[1])]
                s["max"] = [max(a[0], b[0]), max(a[1], b[1])]
                if "radius" in s:
                    s["radius"] = round(s["radius"] * ppu, 1)
            else:
                s["points"] = [conv_pt(p) for p in s["points"]]
            out.append(s)
        pivot = [round((0 - x0) * ppu / W, 5), round((0 - y0) * ppu / H, 5)]
        d = {"width": W, "height": H, "pivot": pivot, "pixelsPerUnit": ppu}
        if trail:
            (sx, sy), (ex, ey) = trail
            right = W - (sx - x0) * ppu
            bottom = (sy - y0) * ppu
            left = (ex - x0) * ppu
            top = H - (ey - y0) * ppu
            d["border"] = [round(left, 2), round(bottom, 2), round(right, 2), round(top, 2)]
        d["shapes"] = out
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(compact_json(d))
        return W, H


UNDERLAY = True


def simplify(pts, tol, closed):
    """Douglas-Peucker on a path (closed polygons keep their first point)."""
    pts = [tuple(p) for p in pts]
    if closed:
        pts = pts + [pts[0]]
    def rec(a, b):
        (x0, y0), (x1, y1) = pts[a], pts[b]
        dx, dy = x1 - x0, y1 - y0
        L = math.hypot(dx, dy)
        best, bi = -1.0, -1
        for i in range(a + 1, b):
            px, py = pts[i]
            d = abs(dy * (px - x0) - dx * (py - y0)) / L if L > 1e-12 else math.hypot(px - x0, py - y0)
            if d > best:
                best, bi = d, i
        if best > tol:
            return rec(a, bi)[:-1] + rec(bi, b)
        return [pts[a], pts[b]]
    out = rec(0, len(pts) - 1)
    if closed:
        out = out[:-1]
        if len(out) < 3:
            return [list(p) for p in pts[:-1]]
    return [list(p) for p in out]



def offset_polygon(pts, d, limit=2.5):
    """The polygon grown outwards by d (mitred corners, cut at limit * d). None when it is not simple
    enough to grow this way."""
    n = len(pts)
    if n < 3:
        return None
    area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1] for i in range(n)) / 2
    if abs(area) < 1e-12:
        return None
    sign = 1.0 if area > 0 else -1.0  # y up: positive area runs counter-clockwise, outwards is to the right
    out = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        def normal(a, b):
            dx, dy = b[0] - a[0], b[1] - a[1]
            L = math.hypot(dx, dy)
            if L < 1e-12:
                return None
            return (dy / L * sign, -dx / L * sign)
        n1, n2 = normal(p0, p1), normal(p1, p2)
        if n1 is None or n2 is None:
            continue
        bx, by = n1[0] + n2[0], n1[1] + n2[1]
        bl = math.hypot(bx, by)
        cos_half = bl / 2
        if bl < 1e-9 or d / max(cos_half, 1e-9) > limit * d:
            # a sharp corner: bevel it with the two edge normals
            out.append((p1[0] + n1[0] * d, p1[1] + n1[1] * d))
            out.append((p1[0] + n2[0] * d, p1[1] + n2[1] * d))
        else:
            k = d / cos_half
            out.append((p1[0] + bx / bl * k, p1[1] + by / bl * k))
    return [list(p) for p in out]


def compact_json(d):
    # One shape per line: readable diffs, small files.
    head = {k: v for k, v in d.items() if k != "shapes"}
    lines = ["{"]
    for k, v in head.items():
        lines.append('  "%s": %s,' % (k, json.dumps(v)))
    lines.append('  "shapes": [')
    sh = [("    " + json.dumps(s, separators=(", ", ": "))) for s in d["shapes"]]
    lines.append(",\n".join(sh))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


# --- geometry helpers ----------------------------------------------------------------------

def arc(c, r, a0, a1, n=None):
    if n is None:
        n = max(3, int(abs(a1 - a0) / 20) + 1)
    return [(c[0] + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             c[1] + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def ellipse_pts(c, rx, ry, n=14, rot=0.0):
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((c[0] + x * cr - y * sr, c[1] + x * sr + y * cr))
    return pts


def rot_pts(pts, deg, about=(0, 0)):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [(about[0] + (x - about[0]) * c - (y - about[1]) * s, about[1] + (x - about[0]) * s + (y - about[1]) * c)
            for x, y in pts]


def shift(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def mirror_y(pts):
    return [(x, -y) for x, y in pts]


def bezier(p0, p1, p2, n=12):
    out = []
    for i in range(n + 1):
        t = i / n
        a = (1 - t) ** 2
        b = 2 * (1 - t) * t
        c = t * t
        out.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return out


def cubic(p0, p1, p2, p3, n=6):
    out = []
    for i in range(n + 1):
        t = i / n
        a = (1 - t) ** 3
        b = 3 * (1 - t) ** 2 * t
        c = 3 * (1 - t) * t * t
        d = t ** 3
        out.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return out


def blade_outline(x0, x1, w0, w1, tip=0.18, curve=None, style="point", n=6):
    """A blade along +x from x0 (base) to x1 (tip), the edge on -y and the back on +y.
    w0, w1: half widths at the base and where the tip begins; tip: length of the tip part;
    curve(t): y offset of the centreline at t in [0, 1] over the whole length.
    style: "point" (both sides taper), "kissaki" (the edge sweeps up to the back), "clip"
    (the back drops to the point), "round", "square".
    Returns (back, edge): point lists from base to tip; the polygon is back + reversed(edge)."""
    if curve is None:
        curve = lambda t: 0.0
        n = 1
    L = x1 - x0
    tb = max(0.0, 1 - tip / L)
    back, edge = [], []
    for i in range(n + 1):
        t = tb * i / n
        w = w0 + (w1 - w0) * (t / tb if tb > 0 else 1)
        x, c = x0 + L * t, curve(t)
        back.append((x, c + w))
        edge.append((x, c - w))
    m = 3 if style in ("kissaki", "round", "clip") else 2
    for i in range(1, m + 1):
        f = i / m
        t = tb + (1 - tb) * f
        x, c = x0 + L * t, curve(t)
        if style == "point":
            k = (1 - f) ** 0.85
            back.append((x, c + w1 * k))
            edge.append((x, c - w1 * k))
        elif style == "kissaki":
            tipy = 0.45 * w1
            back.append((x, c + w1 - (w1 - tipy) * f ** 2.2))
            edge.append((x, c - w1 + (w1 + tipy) * (1 - (1 - f) ** 1.8)))
        elif style == "clip":
            tipy = -0.35 * w1
            back.append((x, c + w1 - (w1 - tipy) * f ** 1.1))
            edge.append((x, c - w1 + (w1 + tipy) * f ** 2.5))
        elif style == "round":
            a = math.acos(max(-1.0, min(1.0, f)))
            back.append((x, c + w1 * math.sin(a)))
            edge.append((x, c - w1 * math.sin(a)))
        else:  # square
            back.append((x, c + w1))
            edge.append((x, c - w1))
    if style == "square":
        pass
    return back, edge
