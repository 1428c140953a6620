from parts import *

BPPU = 200
B = {}

def belt(name):
    def deco(f):
        B[name] = f
        return f
    return deco

# Belt pictures are drawn in light greys so the belt colour can tint them; the ink stays dark.
BW, BS = "#FFFFFF", "#D4D4D4"

def gift_shapes(p, stripe):
    # A belt tied in a knot, its two tails hanging down, as it is handed over.
    tails = [
        [(-0.03, -0.02), (-0.17, -0.36), (-0.09, -0.39), (0.02, -0.06)],
        [(0.03, -0.02), (0.19, -0.35), (0.11, -0.39), (-0.01, -0.06)],
    ]
    if not stripe:
        band = [(-0.34, 0.06), (0.34, 0.06), (0.34, -0.03), (-0.34, -0.03)]
        p.poly(band, fill=BW, stroke=OUTLINE, sw=3.0)
        p.rect((-0.335, 0.03), (0.335, 0.05), 0.0, fill=BS)
        for t in tails:
            p.poly(t, fill=BW, stroke=OUTLINE, sw=3.0, rnd=True)
        p.line([(-0.05, -0.06), (-0.15, -0.33)], 2.0, BS, rnd=False)
        p.line([(0.05, -0.06), (0.16, -0.32)], 2.0, BS, rnd=False)
        p.rect((-0.065, -0.055), (0.065, 0.08), 0.02, fill=BW, stroke=OUTLINE, sw=3.0)
        p.rect((-0.045, 0.03), (0.045, 0.065), 0.01, fill=BS)
    else:
        # the black bands near the tail ends, on the same canvas as the belt
        p.poly([(-0.145, -0.305), (-0.08, -0.33), (-0.069, -0.3), (-0.133, -0.277)], fill="#FFFFFF")
        p.poly([(0.163, -0.29), (0.1, -0.322), (0.088, -0.295), (0.15, -0.263)], fill="#FFFFFF")
    return p

EXTENT_GIFT = (-0.36, -0.41, 0.36, 0.1)

@belt("Belt")
def gift():
    return gift_shapes(Pic(BPPU), False), EXTENT_GIFT

@belt("BeltStripe")
def gift_stripe():
    return gift_shapes(Pic(BPPU), True), EXTENT_GIFT

# Worn: on the belt bone at the waist, +x where the fighter faces; the knot sits in front.
def worn_shapes(p, stripe):
    tails = [[(0.07, -0.01), (0.135, -0.15), (0.105, -0.16), (0.055, -0.02)],
             [(0.085, -0.01), (0.175, -0.13), (0.15, -0.148), (0.07, -0.025)]]
    if not stripe:
        p.rect((-0.11, -0.03), (0.11, 0.025), 0.012, fill=BW, stroke=OUTLINE, sw=2.4)
        p.rect((-0.105, 0.003), (0.105, 0.018), 0.004, fill=BS)
        for t in tails:
            p.poly(t, fill=BW, stroke=OUTLINE, sw=2.2, rnd=True)
        p.rect((0.05, -0.035), (0.11, 0.03), 0.012, fill=BW, stroke=OUTLINE, sw=2.4)
    else:
        p.poly([(0.123, -0.125), (0.137, -0.155), (0.108, -0.16), (0.097, -0.131)], fill="#FFFFFF")
        p.poly([(0.157, -0.107), (0.175, -0.13), (0.152, -0.147), (0.137, -0.122)], fill="#FFFFFF")
    return p

EXTENT_WORN = (-0.125, -0.175, 0.19, 0.04)

@belt("BeltWorn")
def worn():
    return worn_shapes(Pic(BPPU), False), EXTENT_WORN

@belt("BeltWornStripe")
def worn_stripe():
    return worn_shapes(Pic(BPPU), True), EXTENT_WORN
