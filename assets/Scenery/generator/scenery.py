# Draws the scenery pictures (train, trees, poles, clouds, sun and moon) as vector pictures in
# world units (y up), with the same helpers as the item art. Run make.sh, not this file.
import math, os, random, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Items", "generator"))
import lib  # noqa: E402
from lib import Pic, darker, lighter, hexa  # noqa: E402

OUT = sys.argv[1]
INK = "#1B1A22"


def path(name):
    return os.path.join(OUT, name + ".json")


# --- the train ------------------------------------------------------------------------------
# Wagons are 3.08 long (3.3 apart), the roof's top edge at y = 0 where the fighters stand; the
# picture's origin is the right end of its slot.
WAGON_LENGTH = 3.08
WINDOW_W, WINDOW_H, WINDOW_Y = 0.32, 0.26, -0.57


def shift_x(p, dx):
    # Moves every shape along x, so the picture's origin can sit elsewhere than its middle.
    for s in p.shapes:
        if "points" in s:
            s["points"] = [[q[0] + dx, q[1]] for q in s["points"]]
        if "center" in s:
            s["center"] = [s["center"][0] + dx, s["center"][1]]
        if "min" in s:
            s["min"] = [s["min"][0] + dx, s["min"][1]]
            s["max"] = [s["max"][0] + dx, s["max"][1]]


def window_centres(length):
    return [-length / 2 + length * (i + 0.5) / 5 for i in range(5)]


def wheels(p, xs, y, r):
    for x in xs:
        p.circle((x, y), r, fill="#2A2B33")
        p.circle((x, y), r * 0.55, fill="#4A4C58")
        p.circle((x, y), r * 0.18, fill=INK)


def wagon():
    p = Pic(100)
    h = WAGON_LENGTH / 2
    body, roof = "#8E3B36", "#B86A5E"
    # Undercarriage, bogies and wheels.
    p.rect((-h + 0.25, -1.32), (h - 0.25, -1.06), fill="#26252D")
    for bx in (-h + 0.75, h - 0.75):
        p.rect((bx - 0.5, -1.32), (bx + 0.5, -1.14), radius=0.04, fill="#34343E")
    wheels(p, [-h + 0.5, -h + 1.0, h - 1.0, h - 0.5], -1.3, 0.17)
    # Body, skirt, roof with its rim, and a rib line.
    p.rect((-h, -1.1), (h, -0.1), fill=body)
    p.rect((-h, -1.1), (h, -0.96), fill=darker(body, 0.4))
    p.rect((-h, -0.38), (h, -0.3), fill=lighter(body, 0.12))
    p.rect((-h - 0.05, -0.12), (h + 0.05, 0.0), radius=0.03, fill=roof)
    p.rect((-h - 0.05, -0.12), (h + 0.05, -0.08), fill=darker(roof, 0.25))
    # Doors at both ends and the dark window glass (the lamps light it).
    for dx in (-h + 0.12, h - 0.32):
        p.rect((dx, -0.95), (dx + 0.2, -0.42), fill=darker(body, 0.25))
    for cx in window_centres(WAGON_LENGTH):
        p.rect((cx - WINDOW_W / 2 - 0.04, WINDOW_Y - WINDOW_H / 2 - 0.04),
               (cx + WINDOW_W / 2 + 0.04, WINDOW_Y + WINDOW_H / 2 + 0.04), radius=0.03, fill=darker(body, 0.5))
        p.rect((cx - WINDOW_W / 2, WINDOW_Y - WINDOW_H / 2), (cx + WINDOW_W / 2, WINDOW_Y + WINDOW_H / 2),
               radius=0.02, fill="#2B2C3C")
    # The origin is the right end of the wagon's 3.3 slot: the train tracks wagons by the point
    # half a slot to the left of it, the wagon's middle.
    shift_x(p, -1.65)
    p.write(path("Wagon"), extent=(-1.65 - 1.65, -1.5, 0.0, 0.02))


def lamp():
    # A lit window pane with a soft glow around it; its pivot is the window's centre.
    p = Pic(100)
    p.rect((-0.3, -0.24), (0.3, 0.24), radius=0.2, fill="#FFC46618")
    p.rect((-0.22, -0.19), (0.22, 0.19), radius=0.12, fill="#FFC46638")
    p.rect((-WINDOW_W / 2, -WINDOW_H / 2), (WINDOW_W / 2, WINDOW_H / 2), radius=0.02, fill="#FFD48A")
    p.rect((-WINDOW_W / 2, -WINDOW_H / 2), (WINDOW_W / 2, -WINDOW_H / 2 + 0.08), fill="#F0A850")
    p.write(path("WagonLamp"))


def locomotive():
    # Faces +x (the way the train travels); its roof line meets the wagons' at y = 0.
    p = Pic(100)
    steel, trim = "#3B4150", "#B8402E"
    L = 4.2
    h = L / 2
    p.rect((-h + 0.2, -1.32), (h - 0.1, -1.04), fill="#222229")
    # Cow-catcher.
    p.poly([(h - 0.1, -1.04), (h + 0.45, -1.4), (h - 0.1, -1.4)], fill="#5A5E6C")
    # Cab at the back, boiler in front, chimney, dome and lamp.
    p.rect((-h, -1.1), (-h + 1.5, 0.05), radius=0.04, fill=steel)
    p.rect((-h - 0.08, 0.0), (-h + 1.6, 0.14), radius=0.04, fill=darker(steel, 0.3))
    p.rect((-h + 0.35, -0.62), (-h + 1.15, -0.25), radius=0.04, fill="#2B2C3C")
    p.rect((-h + 1.5, -1.05), (h - 0.15, -0.2), radius=0.32, fill=lighter(steel, 0.1))
    for x in (-h + 2.1, -h + 2.8, -h + 3.5):
        p.rect((x, -1.05), (x + 0.07, -0.2), fill=darker(steel, 0.25))
    p.rect((h - 0.75, -0.2), (h - 0.45, 0.35), fill=darker(steel, 0.2))
    p.rect((h - 0.85, 0.3), (h - 0.35, 0.42), radius=0.03, fill=darker(steel, 0.35))
    p.circle((-h + 2.6, -0.2), 0.2, fill=lighter(steel, 0.2))
    p.circle((h - 0.12, -0.55), 0.12, fill="#FFE2A0")
    p.rect((-h, -1.1), (h - 0.15, -0.98), fill=trim)
    wheels(p, [-h + 0.5, -h + 1.1], -1.3, 0.17)
    wheels(p, [-h + 1.9, -h + 2.75, -h + 3.6], -1.2, 0.27)
    p.line([(-h + 1.9, -1.2), (-h + 3.6, -1.2)], 4, "#8A8E9A")
    p.write(path("Locomotive"))


# --- trees, poles and clouds ----------------------------------------------------------------
def pine(name, height, width, green, seed):
    rnd = random.Random(seed)
    p = Pic(40)
    p.rect((-0.08, 0.0), (0.08, height * 0.3), fill="#4E3A2C")
    tiers = 4
    for i in range(tiers):
        y0 = height * (0.16 + 0.2 * i)
        w = width * (1.0 - 0.2 * i) * 0.5
        top = y0 + height * 0.36
        shade = darker(green, 0.12 * (tiers - i - 1) / tiers + rnd.uniform(0.0, 0.05))
        p.poly([(-w, y0), (w, y0), (0.02 * rnd.uniform(-1, 1), top)], fill=shade)
        p.poly([(0.0, y0), (w, y0), (0.0, top)], fill=darker(shade, 0.18))
    p.write(path(name))


def broadleaf(name, height, green, seed):
    rnd = random.Random(seed)
    p = Pic(40)
    p.poly([(-0.1, 0.0), (0.1, 0.0), (0.06, height * 0.55), (-0.06, height * 0.55)], fill="#5A4230")
    crown = height * 0.62
    r = height * 0.26
    for i in range(6):
        a = i / 6 * math.tau
        p.circle((math.cos(a) * r * 0.7, crown + math.sin(a) * r * 0.5), r * rnd.uniform(0.6, 0.8),
                 fill=darker(green, 0.1 + 0.1 * (math.sin(a) < 0)))
    p.circle((0, crown + r * 0.2), r * 0.75, fill=lighter(green, 0.06))
    p.write(path(name))


def bush(name, green):
    p = Pic(40)
    for (x, y, r) in ((-0.45, 0.25, 0.3), (0.0, 0.35, 0.42), (0.45, 0.25, 0.3)):
        p.circle((x, y), r, fill=darker(green, 0.1))
    p.circle((0.05, 0.42), 0.28, fill=green)
    p.rect((-0.75, 0.0), (0.75, 0.12), fill=darker(green, 0.25))
    p.write(path(name))


def pole():
    # A telegraph pole with its cross-arm and insulators.
    p = Pic(40)
    wood = "#5C4634"
    p.rect((-0.07, 0.0), (0.07, 4.0), fill=wood)
    p.rect((-0.55, 3.55), (0.55, 3.68), fill=darker(wood, 0.15))
    p.rect((-0.4, 3.2), (0.4, 3.3), fill=darker(wood, 0.15))
    for x in (-0.45, -0.18, 0.18, 0.45):
        p.rect((x - 0.04, 3.68), (x + 0.04, 3.8), radius=0.02, fill="#B8C4CC")
    p.write(path("Pole"))


def cloud(name, seed, width):
    rnd = random.Random(seed)
    p = Pic(12)
    base = "#EEF1F7"
    puffs = []
    n = 5
    for i in range(n):
        x = -width / 2 + width * (i + 0.5) / n + rnd.uniform(-0.3, 0.3)
        r = width * rnd.uniform(0.12, 0.2) * (1.25 - abs(i - (n - 1) / 2) / n)
        puffs.append((x, r * 0.7, r))
    for (x, y, r) in puffs:
        p.circle((x, y - r * 0.12), r, fill="#C9D1DE")
    for (x, y, r) in puffs:
        p.circle((x, y), r * 0.92, fill=base)
    p.rect((-width / 2 + 0.4, -0.3), (width / 2 - 0.4, 0.4), radius=0.35, fill="#D5DCE7")
    p.write(path(name))


# --- sun and moon on the sky plane ----------------------------------------------------------
def sun():
    p = Pic(16)
    p.circle((0, 0), 3.2, fill="#FFF9E8")
    p.circle((0, 0), 2.6, fill="#FFFDF4")
    p.write(path("Sun"))


def sun_glow():
    # The flare: soft rings and long faint rays (it turns slowly).
    p = Pic(8)
    for r, a in ((14.0, 0.06), (10.0, 0.08), (7.0, 0.12), (5.0, 0.18)):
        p.circle((0, 0), r, fill=hexa("#FFF0C0", a))
    for i in range(12):
        a = i / 12 * math.tau
        w = 0.09
        p.poly([(math.cos(a - w) * 3.5, math.sin(a - w) * 3.5), (math.cos(a) * 17.0, math.sin(a) * 17.0),
                (math.cos(a + w) * 3.5, math.sin(a + w) * 3.5)], fill="#FFF4D00E")
    p.write(path("SunGlow"))


def moon():
    p = Pic(16)
    p.circle((0, 0), 2.6, fill="#F4E8CC")
    for (x, y, r) in ((-0.9, 0.6, 0.55), (0.8, -0.85, 0.75), (0.9, 1.0, 0.3)):
        p.circle((x, y), r, fill="#E0D2AE")
    p.write(path("Moon"))


def moon_glow():
    p = Pic(8)
    for r, a in ((10.0, 0.05), (7.0, 0.07), (4.6, 0.1)):
        p.circle((0, 0), r, fill=hexa("#DCE4FF", a))
    p.write(path("MoonGlow"))


wagon()
lamp()
locomotive()
pine("Pine0", 3.0, 1.5, "#3F6B3A", 1)
pine("Pine1", 2.3, 1.3, "#365F35", 2)
broadleaf("Tree0", 2.7, "#4D7A3C", 3)
bush("Bush0", "#46703A")
pole()
cloud("Cloud0", 4, 12.0)
cloud("Cloud1", 5, 9.0)
cloud("Cloud2", 6, 15.0)
sun()
sun_glow()
moon()
moon_glow()
