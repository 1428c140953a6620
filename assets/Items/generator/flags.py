import json, math, os, sys
from lib import compact_json
W, H = 72, 48
R = 5
OUT = "#16171D"

def base(shapes):
    return {"width": W + 4, "height": H + 4, "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "shapes": shapes}

def rect(x0, y0, x1, y1, fill, r=0):
    s = {"type": "rect", "min": [x0 + 2, y0 + 2], "max": [x1 + 2, y1 + 2], "fill": fill}
    if r: s["radius"] = r
    return s

def poly(pts, fill):
    return {"type": "polygon", "points": [[round(x + 2, 1), round(y + 2, 1)] for x, y in pts], "fill": fill}

def star(cx, cy, r, rot=-90, fill="#FFDE00"):
    pts = []
    for i in range(10):
        a = math.radians(rot + i * 36)
        rr = r if i % 2 == 0 else r * 0.4
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill)

def frame():
    return {"type": "rect", "min": [2, 2], "max": [W + 2, H + 2], "radius": R, "stroke": OUT, "strokeWidth": 2.5}

def clipmask():
    # rounded corners: paint the corner cut-outs transparent is not possible; instead flags are
    # drawn inside and the frame's rounded stroke covers the corners.
    return []

def stripes_h(cols):
    n = len(cols); h = H / n
    return [rect(0, i * h, W, (i + 1) * h, c) for i, c in enumerate(cols)]

def stripes_v(cols):
    n = len(cols); w = W / n
    return [rect(i * w, 0, (i + 1) * w, H, c) for i, c in enumerate(cols)]

F = {}
F["spanish"] = [rect(0, 0, W, 12, "#C60B1E"), rect(0, 12, W, 36, "#FFC400"), rect(0, 36, W, H, "#C60B1E"),
                rect(14, 18, 22, 30, "#AD1519", 2)]
F["german"] = stripes_h(["#1C1C1C", "#DD0000", "#FFCE00"])
F["french"] = stripes_v(["#0055A4", "#FFFFFF", "#EF4135"])
F["italian"] = stripes_v(["#009246", "#FFFFFF", "#CE2B37"])
F["russian"] = stripes_h(["#FFFFFF", "#0039A6", "#D52B1E"])
F["dutch"] = stripes_h(["#AE1C28", "#FFFFFF", "#21468B"])
F["chinese"] = [rect(0, 0, W, H, "#DE2910"), star(12, 12, 7.5)] + [
    star(12 + 12 * math.cos(math.radians(a)), 12 + 10 * math.sin(math.radians(a)), 2.6, rot=a + 90)
    for a in (-50, -20, 10, 40)]
F["japanese"] = [rect(0, 0, W, H, "#FFFFFF"), {"type": "circle", "center": [W / 2 + 2, H / 2 + 2], "radius": 13,
                                              "fill": "#BC002D"}]
# The Union flag, simplified: diagonals of white and red, the cross of St George over them.
d = 5.5
def diag(x0, y0, x1, y1, w, col):
    dx, dy = x1 - x0, y1 - y0; L = math.hypot(dx, dy); nx, ny = -dy / L * w / 2, dx / L * w / 2
    return poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], col)
F["english"] = [rect(0, 0, W, H, "#012169", R), diag(3, 2, W - 3, H - 2, 9, "#FFFFFF"), diag(3, H - 2, W - 3, 2, 9, "#FFFFFF"),
                diag(3, 2, W - 3, H - 2, 3, "#C8102E"), diag(3, H - 2, W - 3, 2, 3, "#C8102E"),
                rect(W / 2 - 7, 0, W / 2 + 7, H, "#FFFFFF"), rect(0, H / 2 - 7, W, H / 2 + 7, "#FFFFFF"),
                rect(W / 2 - 4, 0, W / 2 + 4, H, "#C8102E"), rect(0, H / 2 - 4, W, H / 2 + 4, "#C8102E")]
# Taegeuk: the red upper and blue lower halves swirl into each other; the four trigrams in black.
cx, cy, r = W / 2, H / 2, 12
ang = math.radians(-34)  # the swirl's axis is tilted
def arcpts(c, rr, a0, a1, n=14):
    return [(c[0] + rr * math.cos(a0 + (a1 - a0) * i / n), c[1] + rr * math.sin(a0 + (a1 - a0) * i / n)) for i in range(n + 1)]
ux, uy = math.cos(ang), math.sin(ang)
c1 = (cx - ux * r / 2, cy - uy * r / 2); c2 = (cx + ux * r / 2, cy + uy * r / 2)
red = arcpts((cx, cy), r, ang + math.pi, ang + 2 * math.pi) + arcpts(c2, r / 2, ang, ang + math.pi)[1:] + \
      arcpts(c1, r / 2, ang, ang - math.pi)[1:]
tri = []
def trigram(px, py, rot, pattern):
    out = []
    for k, broken in enumerate(pattern):
        off = (k - 1) * 3.6
        c, s = math.cos(rot), math.sin(rot)
        def P(x, y):
            return (px + x * c - y * s, py + x * s + y * c)
        if broken:
            for a, b in ((-6, -0.8), (0.8, 6)):
                out.append(poly([P(a, off - 1.2), P(b, off - 1.2), P(b, off + 1.2), P(a, off + 1.2)], "#1C1C1C"))
        else:
            out.append(poly([P(-6, off - 1.2), P(6, off - 1.2), P(6, off + 1.2), P(-6, off + 1.2)], "#1C1C1C"))
    return out
rot = math.atan2(H, W)
F["korean"] = [rect(0, 0, W, H, "#FFFFFF"), {"type": "circle", "center": [cx + 2, cy + 2], "radius": r, "fill": "#003478"},
               poly(red, "#CD2E3A")] + trigram(13, 10, -rot + math.pi / 2, [0, 0, 0]) + \
              trigram(W - 13, H - 10, -rot + math.pi / 2, [1, 1, 1]) + trigram(W - 13, 10, rot + math.pi / 2, [1, 0, 1]) + \
              trigram(13, H - 10, rot + math.pi / 2, [0, 1, 0])
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
for k, shapes in F.items():
    d = base(shapes + [frame()])
    open(os.path.join(out, k + ".json"), "w").write(compact_json(d))
