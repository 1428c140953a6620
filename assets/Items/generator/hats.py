from parts import *

# Hat space: the origin is the hat bone on top of the head, +x is where the fighter faces.
# The head is the circle of radius 0.145 centred 0.12 below the origin.
HPPU = 210
HEAD_C = (0.0, -0.12)
HEAD_R = 0.145
H = {}


def hat(hid):
    def deco(f):
        H[hid] = f
        return f
    return deco


def new():
    return Pic(HPPU)


def dome(cx, cy, rx, ry, n=9):
    """The upper half of an ellipse, from the left end over the top to the right end."""
    return [(cx + rx * math.cos(math.pi - math.pi * i / n), cy + ry * math.sin(math.pi - math.pi * i / n))
            for i in range(n + 1)]


@hat("hat0")
def hat0():
    return new(), (-0.16, -0.28, 0.16, 0.06)


@hat("viking")
def viking():
    p = new()
    iron, iron_hi = "#8C96A4", "#C7CFD9"
    horn, horn_lo = "#EFE6CF", "#C9BC98"
    for s in (-1, 1):
        h = cubic((0.1 * s, -0.02), (0.2 * s, 0.0), (0.25 * s, 0.08), (0.22 * s, 0.17)) + \
            cubic((0.22 * s, 0.17), (0.19 * s, 0.09), (0.15 * s, 0.05), (0.09 * s, 0.05))
        p.poly(h, fill=horn, stroke=OUTLINE, sw=SW)
        p.line(cubic((0.13 * s, 0.01), (0.19 * s, 0.03), (0.215 * s, 0.08), (0.215 * s, 0.13)), 2.0, horn_lo,
               rnd=False)
    d = dome(0, -0.07, 0.155, 0.12) + [(0.155, -0.1), (-0.155, -0.1)]
    p.poly(d, fill=iron, stroke=OUTLINE, sw=SW)
    p.poly(dome(0.02, -0.06, 0.1, 0.09, 8), fill=iron_hi)
    p.rect((-0.163, -0.115), (0.163, -0.07), 0.012, fill="#6F5234", stroke=OUTLINE, sw=SW)
    p.rect((-0.003, -0.07), (0.022, 0.05), 0.006, fill="#6F5234", stroke=OUTLINE, sw=2.0)
    for x in (-0.12, -0.06, 0.06, 0.12):
        p.circle((x, -0.092), 0.008, fill="#D8B25A")
    return p


@hat("samurai")
def samurai():
    p = new()
    lac, lac_hi, gold = "#2B2E3A", "#4A4F63", GOLD
    neck = [(-0.05, -0.06), (-0.2, -0.1), (-0.22, -0.16), (-0.14, -0.2), (-0.04, -0.14)]
    p.poly(neck, fill="#A3242B", stroke=OUTLINE, sw=SW, rnd=True)
    p.line([(-0.2, -0.13), (-0.06, -0.1)], 1.8, "#6B141A", rnd=False)
    p.line([(-0.17, -0.17), (-0.05, -0.125)], 1.8, "#6B141A", rnd=False)
    d = dome(0, -0.07, 0.16, 0.14) + [(0.16, -0.08), (-0.16, -0.08)]
    p.poly(d, fill=lac, stroke=OUTLINE, sw=SW)
    p.poly(dome(0.03, -0.06, 0.09, 0.1, 8), fill=lac_hi)
    for x in (-0.09, -0.03, 0.03, 0.09):
        p.line([(x * 1.0, -0.075), (x * 0.6, 0.06)], 1.6, "#15161C", rnd=False)
    p.rect((-0.17, -0.1), (0.17, -0.065), 0.01, fill=gold, stroke=OUTLINE, sw=SW)
    crest = cubic((0.08, 0.02), (0.2, 0.05), (0.26, 0.15), (0.22, 0.26)) + \
            cubic((0.22, 0.26), (0.21, 0.16), (0.16, 0.1), (0.1, 0.07))
    p.poly(crest, fill=gold, stroke=OUTLINE, sw=SW)
    side = [(0.15, -0.09), (0.22, -0.05), (0.21, -0.12), (0.14, -0.12)]
    p.poly(side, fill="#A3242B", stroke=OUTLINE, sw=SW, rnd=True)
    return p


@hat("goku")
def goku():
    p = new()
    hair, hair_hi = "#1C1C24", "#3A3A4A"
    spikes = [(0.15, -0.1), (0.17, -0.02), (0.25, 0.02), (0.15, 0.05), (0.2, 0.14), (0.08, 0.1), (0.07, 0.24),
              (-0.01, 0.12), (-0.08, 0.25), (-0.09, 0.11), (-0.2, 0.19), (-0.15, 0.06), (-0.27, 0.06), (-0.16, -0.01),
              (-0.24, -0.09), (-0.15, -0.1), (-0.16, -0.18), (-0.1, -0.12), (0.0, -0.07), (0.1, -0.03)]
    p.poly(spikes, fill=hair, stroke=OUTLINE, sw=SW)
    p.poly([(0.06, 0.06), (0.07, 0.2), (0.01, 0.08), (-0.07, 0.2), (-0.05, 0.06)], fill=hair_hi)
    p.poly([(0.09, -0.02), (0.14, 0.04), (0.18, 0.12), (0.05, 0.05)], fill=hair_hi)
    return p


@hat("paperbag")
def paperbag():
    p = new()
    bag, bag_hi, bag_lo = "#C79A5B", "#DDB77D", "#A67C42"
    top = [(-0.17, 0.07), (-0.12, 0.05), (-0.08, 0.08), (-0.03, 0.05), (0.02, 0.085), (0.07, 0.05), (0.12, 0.08),
           (0.175, 0.06)]
    body = top + [(0.18, -0.29), (-0.175, -0.3)]
    p.poly(body, fill=bag, stroke=OUTLINE, sw=SW)
    p.poly([(0.02, 0.06), (0.07, 0.035), (0.12, 0.06), (0.165, 0.045), (0.168, -0.28), (0.06, -0.285)], fill=bag_hi)
    p.poly([(-0.165, 0.05), (-0.12, 0.035), (-0.1, -0.29), (-0.163, -0.29)], fill=bag_lo)
    p.line([(-0.1, -0.22), (0.16, -0.21)], 1.6, bag_lo, rnd=False)
    p.rect((0.07, -0.11), (0.11, -0.06), 0.02, fill="#15161C")
    p.rect((0.13, -0.11), (0.165, -0.06), 0.018, fill="#15161C")
    p.line([(0.08, -0.17), (0.12, -0.18), (0.16, -0.165)], 2.2, "#15161C", rnd=True)
    return p


@hat("graduate")
def graduate():
    p = new()
    black, black_hi = "#22232B", "#3E4150"
    cap = dome(0, -0.06, 0.15, 0.08, 8) + [(0.15, -0.075), (-0.15, -0.075)]
    p.poly(cap, fill=black, stroke=OUTLINE, sw=SW)
    board = [(-0.22, 0.03), (0.02, 0.09), (0.24, 0.04), (0.0, -0.02)]
    p.poly(board, fill=black, stroke=OUTLINE, sw=SW, rnd=True)
    p.poly([(-0.17, 0.035), (0.02, 0.08), (0.18, 0.045), (0.0, 0.0)], fill=black_hi)
    p.circle((0.01, 0.035), 0.012, fill=GOLD)
    p.line([(0.01, 0.035), (-0.12, 0.03), (-0.17, -0.06)], 2.2, GOLD, rnd=False)
    p.poly([(-0.185, -0.06), (-0.155, -0.06), (-0.15, -0.12), (-0.19, -0.12)], fill=GOLD, stroke=OUTLINE, sw=1.6)
    return p


@hat("beertime")
def beertime():
    p = new()
    red, red_hi = "#C8262E", "#E85058"
    for s, dx in ((-1, -0.17), (1, 0.17)):
        can = (dx - 0.045, -0.07), (dx + 0.045, 0.07)
        p.rect(can[0], can[1], 0.015, fill="#E9C34A", stroke=OUTLINE, sw=SW)
        p.rect((dx - 0.045, -0.02), (dx + 0.045, 0.03), 0.0, fill="#FFFFFF")
        p.rect((dx - 0.02, -0.01), (dx + 0.02, 0.02), 0.0, fill=red)
    d = dome(0, -0.07, 0.15, 0.12) + [(0.15, -0.09), (-0.15, -0.09)]
    p.poly(d, fill=red, stroke=OUTLINE, sw=SW)
    p.poly(dome(0.02, -0.06, 0.09, 0.09, 8), fill=red_hi)
    p.line([(0.17, -0.06), (0.2, -0.14), (0.16, -0.2), (0.13, -0.2)], 2.8, "#FFFFFF", rnd=False)
    p.line([(0.17, -0.06), (0.2, -0.14), (0.16, -0.2), (0.13, -0.2)], 1.2, "#E85058", rnd=False)
    return p


@hat("masterchef")
def masterchef():
    p = new()
    white, shade = "#F7F5F0", "#D8D4CB"
    puff = [(-0.13, -0.02)] + cubic((-0.2, 0.02), (-0.22, 0.14), (-0.14, 0.2), (-0.07, 0.18)) + \
           cubic((-0.05, 0.26), (0.07, 0.27), (0.08, 0.19), (0.08, 0.19)) + \
           cubic((0.15, 0.22), (0.23, 0.14), (0.2, 0.03), (0.13, -0.02))
    p.poly(puff, fill=white, stroke=OUTLINE, sw=SW)
    p.line(cubic((-0.07, 0.18), (-0.06, 0.12), (-0.04, 0.07), (-0.04, 0.02)), 1.8, shade, rnd=False)
    p.line(cubic((0.08, 0.19), (0.07, 0.12), (0.05, 0.07), (0.05, 0.02)), 1.8, shade, rnd=False)
    p.rect((-0.15, -0.1), (0.15, 0.0), 0.015, fill=white, stroke=OUTLINE, sw=SW)
    p.rect((-0.14, -0.09), (0.14, -0.06), 0.01, fill=shade)
    return p


@hat("tramwick")
def tramwick():
    p = new()
    navy, navy_hi = "#26345C", "#3E5288"
    top = [(-0.16, -0.03), (-0.18, 0.05), (0.14, 0.07), (0.15, -0.03)]
    p.poly(top, fill=navy, stroke=OUTLINE, sw=SW, rnd=True)
    p.poly([(-0.1, 0.0), (-0.12, 0.045), (0.1, 0.06), (0.1, 0.0)], fill=navy_hi)
    p.rect((-0.155, -0.085), (0.15, -0.025), 0.008, fill="#1A2440", stroke=OUTLINE, sw=SW)
    p.line([(-0.15, -0.055), (0.145, -0.055)], 2.0, GOLD, rnd=False)
    visor = [(0.1, -0.085), (0.26, -0.1), (0.25, -0.075), (0.12, -0.06)]
    p.poly(visor, fill="#15161C", stroke=OUTLINE, sw=SW, rnd=True)
    p.circle((0.1, 0.01), 0.022, fill=GOLD, stroke=OUTLINE, sw=1.6)
    return p


@hat("dravik")
def dravik():
    p = new()
    red, red_lo = "#C81E28", "#8E1119"
    for tail in (cubic((-0.14, -0.07), (-0.22, -0.05), (-0.28, -0.1), (-0.34, -0.06)),
                 cubic((-0.14, -0.08), (-0.2, -0.12), (-0.26, -0.16), (-0.31, -0.15))):
        p.line(tail, 8.0, OUTLINE, rnd=False)
        p.line(tail, 4.4, red, rnd=False)
    band = [(-0.15, -0.1), (-0.152, -0.04), (0.15, -0.045), (0.152, -0.105)]
    p.poly(band, fill=red, stroke=OUTLINE, sw=SW, rnd=True)
    p.line([(-0.145, -0.088), (0.145, -0.093)], 1.6, red_lo, rnd=False)
    p.circle((-0.15, -0.075), 0.02, fill=red, stroke=OUTLINE, sw=SW)
    p.rect((0.05, -0.09), (0.1, -0.055), 0.004, fill="#F2F2F2")
    p.circle((0.075, -0.0725), 0.011, fill=red)
    return p


@hat("maskofthedead")
def maskofthedead():
    p = new()
    hood, hood_hi = "#2A2230", "#433650"
    bone = "#ECE6D6"
    h = [(-0.2, -0.32), (-0.21, -0.08)] + cubic((-0.2, 0.02), (-0.12, 0.1), (0.02, 0.1), (0.12, 0.04)) + \
        [(0.17, -0.06), (0.14, -0.32)]
    p.poly(h, fill=hood, stroke=OUTLINE, sw=SW)
    p.poly([(-0.16, -0.3), (-0.17, -0.08), (-0.12, 0.02), (-0.08, -0.3)], fill=hood_hi)
    mask = [(0.02, 0.0), (0.16, -0.02), (0.19, -0.12), (0.17, -0.22), (0.12, -0.27), (0.05, -0.25), (0.02, -0.12)]
    p.poly(mask, fill=bone, stroke=OUTLINE, sw=SW, rnd=True)
    p.circle((0.08, -0.09), 0.028, fill="#15161C")
    p.circle((0.15, -0.09), 0.024, fill="#15161C")
    p.poly([(0.17, -0.13), (0.185, -0.16), (0.16, -0.16)], fill="#15161C")
    for x in (0.08, 0.11, 0.14):
        p.line([(x, -0.2), (x, -0.235)], 1.6, "#15161C", rnd=False)
    p.line([(0.07, -0.2), (0.16, -0.2)], 1.6, "#15161C", rnd=False)
    return p


@hat("troll")
def troll():
    p = new()
    skin, skin_hi, skin_lo = "#6FA84A", "#95C96B", "#4E7D31"
    hair = [(-0.2, -0.05), (-0.26, 0.06), (-0.18, 0.05), (-0.2, 0.16), (-0.1, 0.08), (-0.06, 0.2), (0.0, 0.08),
            (0.06, 0.17), (0.08, 0.04), (-0.1, -0.06)]
    p.poly(hair, fill="#D9762A", stroke=OUTLINE, sw=SW)
    p.poly(ellipse_pts((-0.16, -0.12), 0.04, 0.06, 10), fill=skin, stroke=OUTLINE, sw=SW)
    head = ellipse_pts((0.0, -0.1), 0.175, 0.17, 18)
    p.poly(head, fill=skin, stroke=OUTLINE, sw=SW)
    p.poly(ellipse_pts((0.04, -0.05), 0.1, 0.09, 12), fill=skin_hi)
    p.poly(ellipse_pts((0.17, -0.12), 0.055, 0.04, 10), fill=skin_lo, stroke=OUTLINE, sw=SW)
    p.circle((0.09, -0.06), 0.02, fill="#FFF2A8", stroke=OUTLINE, sw=1.6)
    p.circle((0.097, -0.06), 0.008, fill="#15161C")
    p.line([(0.05, -0.03), (0.13, -0.025)], 2.6, "#2E4A1C", rnd=False)
    p.line([(0.02, -0.2), (0.14, -0.19)], 2.2, "#2E4A1C", rnd=False)
    p.poly([(0.06, -0.2), (0.075, -0.15), (0.09, -0.2)], fill="#F3EEDC", stroke=OUTLINE, sw=1.4, rnd=True)
    p.poly([(0.11, -0.195), (0.125, -0.145), (0.14, -0.19)], fill="#F3EEDC", stroke=OUTLINE, sw=1.4, rnd=True)
    return p


@hat("sparrow")
def sparrow():
    p = new()
    felt, felt_hi = "#2E2621", "#4B3F37"
    p.line([(-0.15, -0.07), (-0.24, -0.12), (-0.27, -0.2)], 5.5, "#B3262D", rnd=False)
    band = [(-0.155, -0.1), (-0.155, -0.05), (0.15, -0.05), (0.15, -0.1)]
    p.poly(band, fill="#B3262D", stroke=OUTLINE, sw=SW)
    crown = dome(0, -0.06, 0.14, 0.13, 10)
    p.poly(crown, fill=felt, stroke=OUTLINE, sw=SW)
    brim = [(-0.27, 0.0), (-0.2, -0.07), (0.0, -0.05), (0.2, -0.07), (0.28, 0.02), (0.16, -0.01), (0.0, 0.01),
            (-0.16, -0.01)]
    p.poly(brim, fill=felt, stroke=OUTLINE, sw=SW)
    p.poly(dome(0.02, -0.04, 0.08, 0.09, 6), fill=felt_hi)
    p.circle((0.03, 0.02), 0.03, fill="#F2EEE4", stroke=OUTLINE, sw=1.6)
    p.circle((0.02, 0.025), 0.008, fill="#15161C")
    p.circle((0.042, 0.025), 0.008, fill="#15161C")
    p.line([(-0.005, -0.02), (0.065, 0.0)], 2.0, "#F2EEE4", rnd=False)
    p.line([(-0.005, 0.0), (0.065, -0.02)], 2.0, "#F2EEE4", rnd=False)
    p.line([(-0.27, 0.0), (-0.2, -0.03), (0.0, -0.01), (0.2, -0.03), (0.28, 0.02)], 1.6, GOLD, rnd=False)
    return p


@hat("theking")
def theking():
    p = new()
    gold, gold_hi, gold_lo = "#E2B43A", "#FFE08A", "#B8871E"
    p.poly(dome(0, -0.06, 0.13, 0.1, 8), fill="#9B1B3A", stroke=OUTLINE, sw=SW)
    crown = [(-0.16, -0.09), (-0.17, 0.06), (-0.1, 0.0), (-0.05, 0.1), (0.0, 0.01), (0.05, 0.1), (0.1, 0.0),
             (0.17, 0.06), (0.16, -0.09)]
    p.poly(crown, fill=gold, stroke=OUTLINE, sw=SW)
    p.poly([(0.02, -0.07), (0.02, 0.0), (0.05, 0.07), (0.09, 0.01), (0.14, 0.04), (0.14, -0.07)], fill=gold_hi)
    p.rect((-0.165, -0.11), (0.165, -0.06), 0.01, fill=gold_lo, stroke=OUTLINE, sw=SW)
    gem(p, (0.0, -0.085), 0.02, "#C0223A")
    gem(p, (-0.09, -0.085), 0.015, "#2F6FD8")
    gem(p, (0.09, -0.085), 0.015, "#2FA84F")
    for x in (-0.17, -0.05, 0.05, 0.17):
        p.circle((x, 0.08 if abs(x) < 0.1 else 0.065), 0.015, fill=gold_lo)
    return p


@hat("tallhat")
def tallhat():
    p = new()
    black, black_hi = "#1D1D24", "#3A3A48"
    crown = [(-0.12, -0.05), (-0.13, 0.24), (0.13, 0.24), (0.12, -0.05)]
    p.poly(crown, fill=black, stroke=OUTLINE, sw=SW, rnd=True)
    p.poly([(0.03, -0.04), (0.035, 0.22), (0.09, 0.22), (0.085, -0.04)], fill=black_hi)
    p.rect((-0.125, -0.04), (0.125, 0.01), 0.0, fill="#8E1B2A")
    p.line([(-0.125, -0.04), (0.125, -0.04)], 1.4, OUTLINE, rnd=False)
    p.line([(-0.125, 0.01), (0.125, 0.01)], 1.4, OUTLINE, rnd=False)
    brim = [(-0.22, -0.09), (-0.2, -0.05), (0.2, -0.05), (0.22, -0.09), (0.0, -0.075)]
    p.poly(brim, fill=black, stroke=OUTLINE, sw=SW, rnd=True)
    return p


@hat("hennin")
def hennin():
    p = new()
    pink, pink_hi = "#E889B8", "#F6B8D6"
    veil = cubic((0.0, 0.36), (-0.15, 0.3), (-0.3, 0.05), (-0.36, -0.25)) + \
           cubic((-0.36, -0.25), (-0.26, -0.1), (-0.16, 0.05), (-0.05, 0.12))
    p.poly(veil, fill="#F5F2FAB0", stroke=OUTLINE, sw=1.8)
    cone = [(-0.13, -0.06), (0.0, 0.4), (0.13, -0.06)]
    p.poly(cone, fill=pink, stroke=OUTLINE, sw=SW, rnd=True)
    p.poly([(0.0, -0.05), (0.0, 0.36), (0.1, -0.05)], fill=pink_hi)
    p.rect((-0.145, -0.1), (0.145, -0.05), 0.015, fill=GOLD, stroke=OUTLINE, sw=SW)
    p.circle((0.0, 0.4), 0.018, fill=GOLD, stroke=OUTLINE, sw=1.6)
    return p


@hat("laurelon")
def laurelon():
    p = new()
    leaf, leaf_hi = "#3E8F3A", "#7CC56C"
    p.line(cubic((-0.16, -0.07), (-0.05, -0.03), (0.06, -0.03), (0.16, -0.07)), 3.2, "#7A5A1E", rnd=False)
    for i in range(9):
        t = i / 8
        x = -0.15 + 0.3 * t
        y = -0.07 + 0.045 * math.sin(math.pi * t)
        ang = 40 if i % 2 == 0 else -40
        lf = rot_pts([(0.0, 0.0), (0.02, 0.014), (0.05, 0.0), (0.02, -0.014)], ang + (1 - 2 * t) * 30)
        lf = shift(lf, x, y)
        p.poly(lf, fill="#2B6B28" if i % 2 else leaf_hi)
    p.poly([(0.16, -0.07), (0.2, -0.05), (0.19, -0.1)], fill=GOLD, stroke=OUTLINE, sw=1.4, rnd=True)
    return p


@hat("fjordmar")
def fjordmar():
    p = new()
    steel, steel_hi = "#A9B4C2", "#DDE4EC"
    for s in (-1, 1):
        wing = [(0.1 * s, -0.02), (0.2 * s, 0.1), (0.17 * s, 0.04), (0.24 * s, 0.14), (0.2 * s, 0.02), (0.26 * s, 0.06),
                (0.16 * s, -0.05)]
        p.poly(wing, fill="#F2F4F7", stroke=OUTLINE, sw=SW)
    d = dome(0, -0.07, 0.155, 0.13) + [(0.155, -0.1), (-0.155, -0.1)]
    p.poly(d, fill=steel, stroke=OUTLINE, sw=SW)
    p.poly(dome(0.03, -0.06, 0.09, 0.1, 8), fill=steel_hi)
    p.rect((-0.16, -0.115), (0.16, -0.075), 0.01, fill="#6D7785", stroke=OUTLINE, sw=SW)
    p.poly([(0.1, -0.08), (0.15, -0.08), (0.15, -0.21), (0.12, -0.23)], fill=steel, stroke=OUTLINE, sw=SW, rnd=True)
    p.line([(0.0, 0.06), (0.0, -0.075)], 2.0, "#6D7785", rnd=False)
    return p


@hat("emperor")
def emperor():
    p = new()
    black = "#1F1F26"
    p.poly(dome(0, -0.07, 0.14, 0.11, 8) + [(0.14, -0.09), (-0.14, -0.09)], fill=black, stroke=OUTLINE, sw=SW)
    p.rect((-0.05, 0.03), (0.05, 0.07), 0.008, fill=GOLD, stroke=OUTLINE, sw=1.6)
    board = [(-0.25, 0.08), (0.25, 0.1), (0.25, 0.125), (-0.25, 0.105)]
    p.poly(board, fill=black, stroke=OUTLINE, sw=SW, rnd=True)
    p.line([(-0.24, 0.1), (0.24, 0.118)], 1.6, "#C0223A", rnd=False)
    for x in (-0.22, 0.22):
        y0 = 0.09 + (x + 0.25) * 0.04
        p.line([(x, y0), (x, y0 - 0.12)], 1.4, "#C9A227", rnd=False)
        for k in range(3):
            p.circle((x, y0 - 0.03 - k * 0.035), 0.011, fill="#C0223A" if k % 2 == 0 else "#2FA84F")
    p.rect((-0.145, -0.11), (0.145, -0.075), 0.008, fill=GOLD, stroke=OUTLINE, sw=SW)
    return p


@hat("monklin")
def monklin():
    p = new()
    straw, straw_hi, straw_lo = "#D9B96A", "#F0D590", "#A88A3E"
    cone = [(-0.3, -0.07), (0.0, 0.12), (0.3, -0.07), (0.0, -0.04)]
    p.poly(cone, fill=straw, stroke=OUTLINE, sw=SW, rnd=True)
    p.poly([(0.0, 0.1), (0.26, -0.06), (0.0, -0.045)], fill=straw_hi)
    for t in (0.3, 0.55, 0.8):
        p.line([(-0.3 * t, 0.12 - 0.19 * t), (0.3 * t, 0.12 - 0.19 * t)], 1.4, straw_lo, rnd=False)
    p.line([(0.0, 0.12), (0.0, -0.04)], 1.4, straw_lo, rnd=False)
    p.line([(0.08, -0.06), (0.1, -0.2), (0.06, -0.24)], 1.6, "#6B4A2E", rnd=False)
    p.circle((0.0, 0.12), 0.014, fill=straw_lo, stroke=OUTLINE, sw=1.4)
    return p
