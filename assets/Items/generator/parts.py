from lib import *

SW = 2.4  # outline, pixels
STEEL = "#A9B4C2"
STEEL_HI = "#E4EAF1"
STEEL_LO = "#8893A2"
GOLD = "#D9A934"
BRASS = "#C08A2E"
IRON = "#5C6370"
WOOD = "#8A5A33"
DARKWOOD = "#5B3A22"
LEATHER = "#6B3F24"
CLOTH_BLACK = "#23242B"
CLOTH_RED = "#B3262D"
CLOTH_WHITE = "#EDE9DF"


def polygon_of(back, edge):
    back, edge = list(back), list(edge)
    if abs(back[-1][0] - edge[-1][0]) < 1e-6 and abs(back[-1][1] - edge[-1][1]) < 1e-6:
        # a blunt point of a pixel: a knife-sharp mitre would stick out past the tip
        x, y = back[-1]
        back[-1] = (x - 0.004, y + 0.0022)
        edge[-1] = (x - 0.004, y - 0.0022)
    return back + list(reversed(edge))


def lerp_pts(a, b, t):
    return [(pa[0] + (pb[0] - pa[0]) * t, pa[1] + (pb[1] - pa[1]) * t) for pa, pb in zip(a, b)]


def inset_towards(a, b, d):
    """Points of a moved towards the matching points of b by d (world units), at most 45%."""
    out = []
    for pa, pb in zip(a, b):
        dx, dy = pb[0] - pa[0], pb[1] - pa[1]
        L = math.hypot(dx, dy)
        f = min(0.45, d / L) if L > 1e-9 else 0.0
        out.append((pa[0] + dx * f, pa[1] + dy * f))
    return out


INSET = 1.6  # pixels of outline left visible inside a shape
EDGE_LINES = False


def draw_blade(p, back, edge, base=STEEL, hi=None, lo=None, edge_line=None, fuller=None, outline=True, sw=SW,
               hi_frac=0.48, lo_frac=0.0):
    hi = hi or lighter(base, 0.45)
    lo = lo or darker(base, 0.22)
    d = INSET / p.ppu
    poly = polygon_of(back, edge)
    p.poly(poly, fill=base, stroke=OUTLINE if outline else None, sw=sw)
    # the back half catches the light, a bevel along the edge is darker
    b_in = inset_towards(back, edge, d)
    e_in = inset_towards(edge, back, d)
    mid_hi = lerp_pts(back, edge, hi_frac)
    p.poly(b_in + list(reversed(mid_hi)), fill=hi)
    if lo_frac > 0:
        mid_lo = lerp_pts(edge, back, lo_frac)
        p.poly(mid_lo + list(reversed(e_in)), fill=lo)
    if fuller:
        a, b, w, col = fuller
        cen = lerp_pts(back, edge, 0.5)
        n = len(cen)
        seg = cen[int(a * (n - 1)):int(b * (n - 1)) + 1]
        if len(seg) >= 2:
            p.line(seg, w, col)
    if edge_line and EDGE_LINES:
        e = lerp_pts(edge, back, 0.06 + d / max(1e-6, abs(back[0][1] - edge[0][1])))
        e = e[1:-1] if len(e) > 3 else e[:-1]
        if len(e) >= 2:
            p.line(e, 1.2, edge_line)
    return poly


def draw_rect_part(p, x0, x1, h, color, radius=0.0, sw=SW, y=0.0, shade=True):
    p.rect((x0, y - h), (x1, y + h), radius, fill=color, stroke=OUTLINE, sw=sw)
    if shade:
        d = INSET / p.ppu
        p.rect((x0 + d, y + h * 0.2), (x1 - d, y + h - d), max(0.0, radius * 0.6), fill=lighter(color, 0.25))


def wrapped_grip(p, x0, x1, h, base, wrap, step=0.03, y=0.0):
    """A grip with a diamond cord wrap (tsuka-ito): the diamonds as one zigzag band."""
    p.rect((x0, y - h), (x1, y + h), h * 0.5, fill=base, stroke=OUTLINE, sw=SW)
    n = max(1, int(round((x1 - x0) / step)))
    step = (x1 - x0) / n
    d = INSET / p.ppu
    top = [(x0 + d, y)]
    bottom = [(x0 + d, y)]
    for i in range(n):
        xc = x0 + step * (i + 0.5)
        xe = x0 + step * (i + 1) if i < n - 1 else x1 - d
        top += [(xc, y + h * 0.82), (xe, y)]
        bottom += [(xc, y - h * 0.82), (xe, y)]
    p.poly(top + list(reversed(bottom))[1:-1], fill=wrap)


def banded_grip(p, x0, x1, h, base, band, step=0.028, y=0.0, slant=0.012):
    """A grip with a slanted leather or cloth wrap, drawn as one zigzag."""
    p.rect((x0, y - h), (x1, y + h), h * 0.5, fill=base, stroke=OUTLINE, sw=SW)
    d = INSET / p.ppu
    pts = []
    x = x0 + step * 0.5
    k = 0
    while x < x1 - step * 0.3:
        yy = y - h + d if k % 2 == 0 else y + h - d
        pts.append((x + (slant if k % 2 else -slant), yy))
        x += step * 0.5
        k += 1
    if len(pts) >= 2:
        p.line(pts, 1.7, band, rnd=False)


def cross_guard(p, x, half_len, thick, color, curl=0.0, y=0.0):
    """A guard across the blade (along y)."""
    if curl:
        up = [(x - thick, y), (x - thick, y + half_len - thick), (x + curl, y + half_len + thick * 0.6),
              (x + curl + thick * 0.8, y + half_len - thick * 0.2), (x + thick, y + half_len - thick * 1.2),
              (x + thick, y)]
        pts = up + [(px, 2 * y - py) for px, py in reversed(up)]
        p.poly(pts, fill=color, stroke=OUTLINE, sw=SW, rnd=True)
        p.poly([(x - thick * 0.3, y + half_len * 0.8), (x - thick * 0.3, y - half_len * 0.8),
                (x + thick * 0.4, y - half_len * 0.8), (x + thick * 0.4, y + half_len * 0.8)], fill=lighter(color, 0.3))
    else:
        p.rect((x - thick, y - half_len), (x + thick, y + half_len), thick * 0.8, fill=color, stroke=OUTLINE, sw=SW)
        p.rect((x - thick * 0.2, y - half_len * 0.82), (x + thick * 0.55, y + half_len * 0.82), thick * 0.3,
               fill=lighter(color, 0.35))


def tsuba(p, x, ry, rx, color, y=0.0):
    p.rect((x - rx, y - ry), (x + rx, y + ry), min(rx, ry) * 0.95, fill=color, stroke=OUTLINE, sw=SW)
    p.rect((x - rx * 0.3, y - ry * 0.55), (x + rx * 0.45, y + ry * 0.8), rx * 0.4, fill=lighter(color, 0.3))


def pommel(p, x, r, color, y=0.0):
    p.circle((x, y), r, fill=color, stroke=OUTLINE, sw=SW)


def gem(p, c, r, color):
    pts = [(c[0], c[1] + r), (c[0] + r * 0.8, c[1]), (c[0], c[1] - r), (c[0] - r * 0.8, c[1])]
    p.poly(pts, fill=color, stroke=OUTLINE, sw=1.6)
    p.poly([(c[0], c[1] + r * 0.7), (c[0] + r * 0.5, c[1]), (c[0], c[1])], fill=lighter(color, 0.45))


def shaft(p, x0, x1, h, color, y=0.0, grain=True):
    p.rect((x0, y - h), (x1, y + h), h, fill=color, stroke=OUTLINE, sw=SW)
    p.rect((x0 + h, y + h * 0.1), (x1 - h, y + h * 0.62), h * 0.25, fill=lighter(color, 0.25))
    if grain and x1 - x0 < 0.9:
        p.line([(x0 + (x1 - x0) * 0.15, y - h * 0.4), (x0 + (x1 - x0) * 0.7, y - h * 0.4)], 1.1, darker(color, 0.3))


def bands(p, xs, h, color, width=0.02, y=0.0):
    for x in xs:
        p.rect((x - width / 2, y - h), (x + width / 2, y + h), width * 0.3, fill=color, stroke=OUTLINE, sw=1.8)
