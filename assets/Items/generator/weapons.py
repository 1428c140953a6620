from parts import *

PPU = 170
W = {}  # id -> function returning (Pic, trail)


def weapon(wid):
    def deco(f):
        W[wid] = f
        return f
    return deco


def new():
    return Pic(PPU)


# ============================ Fists ======================================================
# Fist items sit on the fist (the hand circle of radius 0.064 is drawn over them); the striking
# side is -y, the forearm +y.

FIST_TRAIL = ((0.0, -0.085), (0.0, 0.02))


@weapon("fist0")
def fist0():
    p = new()
    return p, FIST_TRAIL, (-0.07, -0.1, 0.07, 0.07)


def cuff(p, color, band=None, h0=0.03, h1=0.15, w0=0.07, w1=0.062):
    pts = [(-w0, h0), (-w1, h1), (w1, h1), (w0, h0)]
    p.poly(pts, fill=color)
    p.poly([(-w0 * 0.2, h0), (-w1 * 0.2, h1), (w1 * 0.7, h1), (w0 * 0.7, h0)], fill=lighter(color, 0.2))
    if band:
        p.poly([(-w0 * 1.02, h1 - 0.035), (-w1 * 1.02, h1), (w1 * 1.02, h1), (w0 * 1.02, h1 - 0.035)], fill=band)
    p.poly(pts, stroke=OUTLINE, sw=SW, rnd=True)


@weapon("fist1")
def fist1():  # Wrapped Knuckles
    p = new()
    cuff(p, CLOTH_WHITE, h0=0.0, h1=0.13, w0=0.074, w1=0.064)
    for y in (0.03, 0.065, 0.1):
        p.line([(-0.066, y - 0.012), (0.066, y + 0.012)], 1.6, "#B9B2A3")
    p.circle((0, -0.005), 0.078, fill=CLOTH_WHITE)
    p.line([(-0.07, -0.03), (0.07, 0.0)], 1.6, "#B9B2A3")
    p.line([(-0.06, -0.06), (0.065, -0.035)], 1.6, "#B9B2A3")
    p.circle((0, -0.005), 0.078, stroke=OUTLINE, sw=SW)
    p.line([(0.05, 0.11), (0.1, 0.16), (0.085, 0.2)], 2.2, CLOTH_WHITE)
    return p, FIST_TRAIL


@weapon("fist2")
def fist2():  # Leather Gloves
    p = new()
    cuff(p, "#7A4A2A", band="#4E2C17", h0=0.02, h1=0.16, w0=0.08, w1=0.078)
    p.circle((0, -0.008), 0.082, fill="#8C5632")
    p.circle((0.02, 0.012), 0.045, fill="#A66C42")
    for x in (-0.045, -0.015, 0.015, 0.045):
        p.line([(x, -0.07), (x, -0.05)], 1.6, "#4E2C17")
    p.circle((0, -0.008), 0.082, stroke=OUTLINE, sw=SW)
    return p, FIST_TRAIL


@weapon("fist3")
def fist3():  # Iron Knuckles: a knuckle duster over the fingers
    p = new()
    scallops = [(-0.095, -0.048)]
    for x in (-0.066, -0.022, 0.022, 0.066):
        scallops += arc((x, -0.098), 0.022, 180, 360, 4)
    scallops += [(0.095, -0.048)]
    p.poly(scallops, fill=IRON, stroke=OUTLINE, sw=SW)
    p.rect((-0.09, -0.062), (0.09, -0.052), 0.004, fill="#8B939F")
    for x in (-0.066, -0.022, 0.022, 0.066):
        p.circle((x + 0.006, -0.1), 0.008, fill="#C3CAD4")
    return p, ((0.0, -0.12), (0.0, 0.0))


@weapon("fist4")
def fist4():  # Tiger Claws: three curved claws from the knuckles
    p = new()
    cuff(p, "#E08A1E", band="#23242B", h0=0.0, h1=0.12, w0=0.072, w1=0.066)
    p.line([(-0.06 + k * 0.02, 0.02 if k % 2 == 0 else 0.11) for k in range(7)], 2.6, "#23242B", rnd=False)
    for dx in (-0.045, 0.0, 0.045):
        claw = cubic((dx - 0.014, -0.04), (dx - 0.02, -0.12), (dx + 0.01, -0.2), (dx + 0.045, -0.24), 5) + \
               list(reversed(cubic((dx + 0.014, -0.04), (dx + 0.008, -0.11), (dx + 0.025, -0.18), (dx + 0.045, -0.24), 5)))
        p.poly(claw, fill="#D9DEE6", stroke=OUTLINE, sw=2.0)
    p.rect((-0.085, -0.07), (0.085, -0.03), 0.015, fill=IRON, stroke=OUTLINE, sw=SW)
    return p, ((0.03, -0.24), (-0.03, -0.04))


@weapon("fist5")
def fist5():  # Tekko: an iron bar across the knuckles with three points
    p = new()
    bar = [(-0.1, -0.045), (-0.085, -0.09), (0.085, -0.09), (0.1, -0.045), (0.07, -0.03), (-0.07, -0.03)]
    for x in (-0.06, 0.0, 0.06):
        spike = [(x - 0.018, -0.085), (x, -0.14), (x + 0.018, -0.085)]
        p.poly(spike, fill="#9AA3AF")
        p.poly([(x - 0.006, -0.088), (x, -0.13), (x + 0.012, -0.088)], fill="#D4DAE2")
        p.poly(spike, stroke=OUTLINE, sw=2.0, rnd=True)
    p.poly(bar, fill="#6F7784")
    p.poly([(-0.085, -0.05), (0.085, -0.05), (0.07, -0.037), (-0.07, -0.037)], fill="#A8B0BC")
    p.poly(bar, stroke=OUTLINE, sw=SW, rnd=True)
    p.line([(-0.092, -0.045), (-0.1, 0.03), (-0.06, 0.08)], 3.2, CLOTH_RED)
    return p, ((0.0, -0.14), (0.0, 0.0))


@weapon("fist6")
def fist6():  # Paper Fists: newspaper wrapped round the fist and the wrist
    p = new()
    paper, paper_hi, ink = "#E9E4D4", "#F7F3E8", "#8D8A80"
    wrap = [(-0.075, 0.0), (-0.07, 0.15), (0.07, 0.16), (0.078, 0.0)]
    p.poly(wrap, fill=paper, stroke=OUTLINE, sw=SW, rnd=True)
    p.line([(-0.06, 0.05), (0.06, 0.07)], 1.4, ink, rnd=False)
    p.line([(-0.06, 0.09), (0.06, 0.11)], 1.4, ink, rnd=False)
    p.poly([(-0.075, 0.13), (-0.1, 0.19), (-0.05, 0.16)], fill=paper_hi, stroke=OUTLINE, sw=1.8, rnd=True)
    p.circle((0.0, -0.012), 0.086, fill=paper, stroke=OUTLINE, sw=SW)
    p.circle((0.02, 0.01), 0.05, fill=paper_hi)
    p.rect((-0.05, -0.07), (0.0, -0.035), 0.004, fill=ink)
    p.line([(0.01, -0.045), (0.055, -0.04)], 1.4, ink, rnd=False)
    p.line([(0.01, -0.065), (0.05, -0.06)], 1.4, ink, rnd=False)
    p.line([(-0.07, 0.015), (0.075, 0.03)], 2.0, "#C9433A", rnd=False)
    return p, FIST_TRAIL


@weapon("fist7")
def fist7():  # Dragon Gauntlets
    p = new()
    red, dark = "#B81E25", "#6E0E14"
    arm = [(-0.08, 0.0), (-0.075, 0.2), (0.075, 0.2), (0.09, 0.0)]
    p.poly(arm, fill=red, stroke=OUTLINE, sw=SW, rnd=True)
    for y in (0.06, 0.11, 0.16):
        p.line([(-0.065 + 0.026 * k, y + (0.012 if k % 2 else 0.0)) for k in range(6)], 1.6, dark, rnd=False)
    p.poly([(-0.1, 0.26), (-0.085, 0.18), (0.085, 0.18), (0.1, 0.26), (0.05, 0.215), (-0.05, 0.215)], fill=GOLD,
           stroke=OUTLINE, sw=2.0, rnd=True)
    p.circle((0, -0.01), 0.088, fill=red, stroke=OUTLINE, sw=SW)
    p.circle((0.02, 0.01), 0.05, fill="#E04048")
    spikes = [(-0.068, -0.07), (-0.05, -0.125), (-0.034, -0.08), (-0.017, -0.13), (0.0, -0.085), (0.017, -0.13),
              (0.034, -0.08), (0.05, -0.125), (0.068, -0.07)]
    p.poly(spikes, fill=GOLD, stroke=OUTLINE, sw=1.8)
    return p, ((0.0, -0.125), (0.0, 0.02))


@weapon("fist8")
def fist8():  # Thunder Palms
    p = new()
    blue = "#2F6FD8"
    cuff(p, blue, band="#F5D33A", h0=0.0, h1=0.14, w0=0.076, w1=0.07)
    p.circle((0, -0.008), 0.085, fill=blue)
    p.circle((0.02, 0.012), 0.048, fill="#5C95F0")
    bolt = [(-0.01, 0.07), (0.03, 0.07), (0.0, 0.0), (0.035, 0.0), (-0.03, -0.08), (-0.005, -0.015), (-0.04, -0.015)]
    p.poly(bolt, fill="#F5D33A")
    p.poly(bolt, stroke=OUTLINE, sw=1.8, rnd=True)
    p.circle((0, -0.008), 0.085, stroke=OUTLINE, sw=SW)
    for a in (-60, -90, -120):
        r0, r1 = 0.1, 0.14
        x0, y0 = r0 * math.cos(math.radians(a)), r0 * math.sin(math.radians(a))
        x1, y1 = r1 * math.cos(math.radians(a + 8)), r1 * math.sin(math.radians(a + 8))
        p.line([(x0, y0), ((x0 + x1) / 2 + 0.01, (y0 + y1) / 2), (x1, y1)], 2.0, "#8FD3FF")
    return p, ((0.0, -0.14), (0.0, 0.02))


@weapon("fist9")
def fist9():  # Fists of the Void
    p = new()
    p.circle((0, -0.01), 0.13, fill="#5B2A9A55")
    p.circle((0, -0.01), 0.105, fill="#7A3CC766")
    p.circle((0, -0.01), 0.088, fill="#2A1140")
    p.circle((0.02, 0.01), 0.05, fill="#4A2378")
    for a in (30, 150, 270):
        pts = arc((0, -0.01), 0.072, a, a + 80, 6)
        p.line(pts, 2.0, "#C59BFF")
    p.circle((0, -0.01), 0.088, stroke=OUTLINE, sw=SW)
    p.circle((0.03, -0.06), 0.01, fill="#F1E4FF")
    return p, ((0.0, -0.14), (0.0, 0.02))


# ============================ Daggers ====================================================

def dagger_common(p, grip_color, wrap=None, x0=-0.085, x1=0.045, h=0.024):
    if wrap:
        wrapped_grip(p, x0, x1, h, grip_color, wrap, step=0.026)
    else:
        banded_grip(p, x0, x1, h, grip_color, darker(grip_color, 0.35))


@weapon("dagger0")
def dagger0():  # Kunai
    p = new()
    p.circle((-0.125, 0), 0.03, stroke=OUTLINE, sw=6.5)
    p.circle((-0.125, 0), 0.03, stroke="#3A3E47", sw=3.2)
    wrapped_grip(p, -0.1, 0.05, 0.02, "#2A2B31", "#4B4E58", step=0.025)
    back, edge = blade_outline(0.05, 0.36, 0.028, 0.04, tip=0.13, curve=lambda t: 0.0)
    back = [(0.05, 0.016), (0.09, 0.03)] + back[3:]
    edge = [(0.05, -0.016), (0.09, -0.03)] + edge[3:]
    draw_blade(p, back, edge, base="#4A4F5A", hi="#7D8593", lo="#33363E", edge_line="#A9B2C0")
    return p, ((0.35, 0.0), (0.08, 0.0))


@weapon("dagger1")
def dagger1():  # Tanto
    p = new()
    wrapped_grip(p, -0.105, 0.04, 0.024, "#F2EEE4", CLOTH_BLACK, step=0.027)
    tsuba(p, 0.05, 0.045, 0.012, GOLD)
    back, edge = blade_outline(0.062, 0.36, 0.03, 0.028, tip=0.06, style="kissaki",
                               curve=lambda t: 0.006 * t * t)
    draw_blade(p, back, edge, edge_line="#FFFFFF")
    p.line([(0.08, -0.012), (0.14, -0.006), (0.2, -0.014), (0.26, -0.005), (0.31, -0.012)], 1.4, "#F4F8FC")
    return p, ((0.35, 0.0), (0.08, 0.0))


@weapon("dagger2")
def dagger2():  # Sai
    p = new()
    banded_grip(p, -0.1, 0.03, 0.022, "#2C2D33", "#55575F")
    pommel(p, -0.112, 0.022, IRON)
    # the two prongs curving forward
    for s in (1, -1):
        prong = cubic((0.03, 0.0), (0.05, 0.1 * s), (0.1, 0.105 * s), (0.14, 0.07 * s))
        p.line(prong, 8.5, OUTLINE)
        p.line(prong, 4.5, "#A7B0BD")
        p.line(prong[2:], 1.4, "#E4EAF1")
    spike = [(0.03, 0.014), (0.42, 0.005), (0.44, 0.0), (0.42, -0.005), (0.03, -0.014)]
    p.poly(spike, fill=STEEL)
    p.poly([(0.03, 0.014), (0.42, 0.005), (0.44, 0.0), (0.03, 0.002)], fill=STEEL_HI)
    p.poly(spike, stroke=OUTLINE, sw=SW, rnd=True)
    p.rect((0.02, -0.026), (0.045, 0.026), 0.008, fill=IRON, stroke=OUTLINE, sw=2.0)
    return p, ((0.43, 0.0), (0.06, 0.0))


@weapon("dagger3")
def dagger3():  # Kris: a wavy blade
    p = new()
    banded_grip(p, -0.09, 0.035, 0.024, DARKWOOD, "#3A2415")
    p.poly([(-0.09, -0.024), (-0.125, -0.05), (-0.12, 0.02), (-0.09, 0.024)], fill=DARKWOOD, stroke=OUTLINE, sw=SW)
    p.poly([(0.035, -0.035), (0.07, -0.04), (0.07, 0.03), (0.035, 0.03)], fill=GOLD, stroke=OUTLINE, sw=SW)
    wave = lambda t: 0.018 * math.sin(t * math.pi * 5)
    back, edge = blade_outline(0.07, 0.4, 0.032, 0.022, tip=0.07, curve=wave, n=16)
    draw_blade(p, back, edge, base="#9BA3AE", edge_line="#E9EEF4")
    return p, ((0.39, 0.0), (0.09, 0.0))


@weapon("dagger4")
def dagger4():  # Karambit: a hooked claw with a finger ring
    p = new()
    p.circle((-0.115, 0.0), 0.032, stroke=OUTLINE, sw=7)
    p.circle((-0.115, 0.0), 0.032, stroke="#2F3138", sw=3.6)
    banded_grip(p, -0.085, 0.04, 0.024, "#2F3138", "#5D6069")
    outer = cubic((0.04, 0.026), (0.15, 0.04), (0.24, 0.0), (0.28, -0.09))
    inner = cubic((0.04, -0.02), (0.13, -0.01), (0.2, -0.03), (0.28, -0.09))
    back, edge = outer, inner
    draw_blade(p, back, edge, edge_line="#FFFFFF")
    return p, ((0.27, -0.08), (0.06, 0.0))


@weapon("dagger5")
def dagger5():  # Scholar's Knife
    p = new()
    banded_grip(p, -0.1, 0.04, 0.022, "#3C5A8A", "#23375A")
    p.rect((-0.1, -0.022), (-0.08, 0.022), 0.004, fill=GOLD, stroke=OUTLINE, sw=1.8)
    p.rect((0.03, -0.022), (0.048, 0.022), 0.004, fill=GOLD, stroke=OUTLINE, sw=1.8)
    back, edge = blade_outline(0.048, 0.32, 0.018, 0.02, tip=0.1, style="clip")
    draw_blade(p, back, edge, edge_line="#FFFFFF")
    # a quill tucked behind, for the scholar
    quill = cubic((-0.02, 0.03), (0.05, 0.08), (0.12, 0.1), (0.18, 0.14))
    p.line(quill, 2.0, OUTLINE)
    vane = cubic((0.04, 0.06), (0.09, 0.12), (0.14, 0.14), (0.19, 0.145)) + \
           list(reversed(cubic((0.05, 0.055), (0.1, 0.075), (0.15, 0.11), (0.19, 0.145))))
    p.poly(vane, fill="#F1ECE0", stroke=OUTLINE, sw=1.8, rnd=True)
    return p, ((0.31, 0.0), (0.07, 0.0))


@weapon("dagger6")
def dagger6():  # Broken Bottle
    p = new()
    glass, glass_hi, glass_lo = "#2F8A4ACC", "#7FD39ACC", "#1E5C31DD"
    neck = [(-0.14, 0.02), (-0.02, 0.022), (0.03, 0.05), (0.03, -0.05), (-0.02, -0.022), (-0.14, -0.02)]
    body = [(0.03, 0.05), (0.22, 0.05), (0.25, 0.02), (0.29, 0.045), (0.31, -0.005), (0.27, -0.02), (0.3, -0.05),
            (0.03, -0.05)]
    p.poly(body, fill=glass)
    p.poly(neck, fill=glass)
    p.poly([(0.05, 0.04), (0.21, 0.04), (0.23, 0.028), (0.05, 0.028)], fill=glass_hi)
    p.poly([(-0.12, 0.014), (-0.03, 0.015), (-0.03, 0.007), (-0.12, 0.006)], fill=glass_hi)
    p.poly([(0.05, -0.04), (0.27, -0.04), (0.27, -0.05), (0.05, -0.05)], fill=glass_lo)
    p.rect((-0.15, -0.026), (-0.128, 0.026), 0.006, fill="#2B6B3E")
    p.rect((0.07, -0.03), (0.16, 0.02), 0.004, fill="#E8D9A8")
    p.rect((0.085, -0.018), (0.145, 0.008), 0.0, fill="#C0392B")
    p.poly(neck, stroke=OUTLINE, sw=SW, rnd=True)
    p.poly(body, stroke=OUTLINE, sw=SW, rnd=True)
    p.rect((-0.15, -0.026), (-0.128, 0.026), 0.006, stroke=OUTLINE, sw=2.0)
    return p, ((0.3, 0.0), (0.05, 0.0))


@weapon("dagger7")
def dagger7():  # Laurel Blade: a leaf-shaped blade
    p = new()
    banded_grip(p, -0.09, 0.04, 0.024, "#2D6B3A", "#1B4424")
    pommel(p, -0.105, 0.024, GOLD)
    cross_guard(p, 0.045, 0.06, 0.012, GOLD, curl=0.02)
    back = [(0.058, 0.012)] + cubic((0.07, 0.02), (0.16, 0.075), (0.3, 0.05), (0.42, 0.0))
    edge = [(0.058, -0.012)] + cubic((0.07, -0.02), (0.16, -0.075), (0.3, -0.05), (0.42, 0.0))
    draw_blade(p, back, edge, base="#C9B24A", hi="#F2E08A")
    p.line([(0.08, 0.0), (0.14, 0.025), (0.2, 0.0), (0.26, 0.022), (0.32, 0.0), (0.38, 0.0)], 1.2, "#8A741F",
           rnd=False)
    return p, ((0.41, 0.0), (0.08, 0.0))


@weapon("dagger8")
def dagger8():  # Viper Fang
    p = new()
    banded_grip(p, -0.09, 0.04, 0.024, "#2E5F2F", "#173A18")
    p.circle((-0.1, 0.0), 0.026, fill="#3E7D3F", stroke=OUTLINE, sw=SW)
    p.circle((-0.1, 0.0), 0.008, fill="#F2D23A")
    back = cubic((0.045, 0.035), (0.16, 0.05), (0.28, 0.03), (0.38, -0.06))
    edge = cubic((0.045, -0.03), (0.15, -0.02), (0.26, -0.03), (0.38, -0.06))
    draw_blade(p, back, edge, base="#E8E4D2", hi="#FFFFFF", lo="#B9B39A")
    p.line(cubic((0.08, 0.005), (0.18, 0.01), (0.28, -0.005), (0.35, -0.045)), 2.0, "#4DBB4E")
    p.rect((0.03, -0.04), (0.05, 0.04), 0.006, fill="#3E7D3F", stroke=OUTLINE, sw=2.0)
    return p, ((0.37, -0.05), (0.07, 0.0))


@weapon("dagger9")
def dagger9():  # Moon Shard: a crescent crystal
    p = new()
    banded_grip(p, -0.09, 0.04, 0.024, "#2A3350", "#485680")
    pommel(p, -0.105, 0.024, "#C9D8F2")
    outer = [(0.04, 0.03)] + cubic((0.06, 0.06), (0.2, 0.11), (0.34, 0.07), (0.42, -0.02))
    inner = [(0.04, -0.03)] + cubic((0.08, -0.02), (0.2, 0.03), (0.32, 0.02), (0.42, -0.02))
    p.poly(outer + list(reversed(inner)), fill="#9FC4FF66")
    draw_blade(p, outer, inner, base="#B9D3FF", hi="#EAF2FF", lo="#7E9FD9", edge_line="#FFFFFF", hi_frac=0.5)
    for c in ((0.16, 0.05), (0.27, 0.055)):
        p.poly([(c[0], c[1] + 0.012), (c[0] + 0.004, c[1] + 0.003), (c[0] + 0.013, c[1]), (c[0] + 0.004, c[1] - 0.003),
                (c[0], c[1] - 0.012), (c[0] - 0.004, c[1] - 0.003), (c[0] - 0.013, c[1]), (c[0] - 0.004, c[1] + 0.003)],
               fill="#FFFFFF")
    p.rect((0.03, -0.036), (0.05, 0.036), 0.006, fill="#C9D8F2", stroke=OUTLINE, sw=2.0)
    return p, ((0.41, -0.01), (0.07, 0.0))


# ============================ Axes =======================================================
# One-handed: the haft runs along +x from behind the hand; the head sits at the far end,
# its edge on -y.

def haft(p, x0, x1, h, color=WOOD, y=0.0):
    shaft(p, x0, x1, h, color, y)


@weapon("axe0")
def axe0():  # Hatchet
    p = new()
    haft(p, -0.12, 0.5, 0.022)
    banded_grip(p, -0.1, 0.06, 0.026, LEATHER, "#3E2313")
    head = [(0.41, 0.045), (0.5, 0.045), (0.5, -0.02)] + cubic((0.52, -0.05), (0.57, -0.08), (0.58, -0.12), (0.57, -0.17)) + \
           cubic((0.57, -0.17), (0.52, -0.16), (0.47, -0.15), (0.43, -0.165)) + [(0.43, -0.08), (0.41, -0.03)]
    p.poly(head, fill=STEEL, stroke=OUTLINE, sw=SW)
    p.poly([(0.412, 0.04), (0.498, 0.04), (0.498, -0.015), (0.412, -0.015)], fill="#6C7584")
    p.poly(cubic((0.52, -0.06), (0.555, -0.085), (0.565, -0.12), (0.558, -0.16)) + [(0.535, -0.155), (0.535, -0.08)],
           fill=STEEL_HI)
    return p, ((0.56, -0.165), (0.46, 0.03))


@weapon("axe1")
def axe1():  # Masakari: a broad Japanese axe
    p = new()
    haft(p, -0.13, 0.56, 0.024, DARKWOOD)
    wrapped_grip(p, -0.11, 0.07, 0.027, "#2A2B31", CLOTH_RED, step=0.03)
    head = [(0.42, 0.055), (0.54, 0.055), (0.54, -0.03)] + \
           cubic((0.54, -0.03), (0.62, -0.08), (0.62, -0.2), (0.56, -0.24)) + \
           cubic((0.56, -0.24), (0.5, -0.22), (0.42, -0.21), (0.38, -0.24)) + \
           cubic((0.38, -0.24), (0.36, -0.15), (0.4, -0.07), (0.42, -0.03))
    p.poly(head, fill=STEEL)
    p.poly([(0.42, 0.055), (0.54, 0.055), (0.54, -0.03), (0.42, -0.03)], fill="#59606C")
    p.poly(cubic((0.56, -0.05), (0.6, -0.1), (0.6, -0.2), (0.56, -0.235)) + [(0.53, -0.2), (0.53, -0.07)],
           fill=STEEL_HI)
    p.circle((0.48, -0.1), 0.018, fill="#59606C")
    p.poly(head, stroke=OUTLINE, sw=SW, rnd=True)
    p.circle((0.48, -0.1), 0.018, stroke=OUTLINE, sw=2.0)
    return p, ((0.58, -0.2), (0.5, 0.04))


@weapon("axe2")
def axe2():  # Tomahawk with feathers
    p = new()
    haft(p, -0.12, 0.52, 0.02, "#A4733F")
    bands(p, [0.32], 0.024, "#C0392B", 0.03)
    for i, c in enumerate(("#F2EEE4", "#C0392B")):
        fx = 0.325 + i * 0.02
        p.poly([(fx, -0.02), (fx - 0.03, -0.14), (fx - 0.005, -0.16), (fx + 0.012, -0.03)], fill=c, stroke=OUTLINE,
               sw=1.8, rnd=True)
    banded_grip(p, -0.1, 0.06, 0.024, LEATHER, "#3E2313")
    head = [(0.47, 0.075), (0.5, 0.035), (0.53, 0.035), (0.53, -0.03), (0.58, -0.1), (0.56, -0.15), (0.47, -0.13),
            (0.49, -0.03)]
    p.poly(head, fill="#A7AFBB", stroke=OUTLINE, sw=SW, rnd=True)
    p.poly([(0.532, -0.035), (0.572, -0.1), (0.556, -0.14), (0.545, -0.1)], fill=STEEL_HI)
    return p, ((0.55, -0.15), (0.48, 0.03))


@weapon("axe3")
def axe3():  # Bearded Axe
    p = new()
    haft(p, -0.13, 0.58, 0.023)
    banded_grip(p, -0.11, 0.06, 0.026, LEATHER, "#3E2313")
    head = [(0.47, 0.05), (0.56, 0.05), (0.56, -0.02), (0.6, -0.06), (0.63, -0.15), (0.6, -0.26)] + \
           cubic((0.6, -0.26), (0.54, -0.2), (0.48, -0.12), (0.46, -0.05))
    p.poly(head, fill=STEEL)
    p.poly([(0.47, 0.05), (0.56, 0.05), (0.56, -0.02), (0.47, -0.02)], fill="#646C7A")
    p.poly([(0.6, -0.06), (0.63, -0.15), (0.6, -0.26), (0.585, -0.2), (0.6, -0.1)], fill=STEEL_HI)
    p.line([(0.5, -0.06), (0.56, -0.12)], 1.4, "#7C8594")
    p.poly(head, stroke=OUTLINE, sw=SW, rnd=True)
    return p, ((0.61, -0.24), (0.52, 0.04))


@weapon("axe4")
def axe4():  # Battle Axe: double bit
    p = new()
    haft(p, -0.14, 0.62, 0.024, DARKWOOD)
    banded_grip(p, -0.12, 0.07, 0.027, LEATHER, "#3E2313")
    p.poly([(0.62, 0.0), (0.66, 0.04), (0.62, 0.02)], fill=IRON)
    for s in (1, -1):
        wing = [(0.49, 0.02 * s), (0.49, 0.06 * s)] + cubic((0.47, 0.1 * s), (0.4, 0.16 * s), (0.44, 0.25 * s),
                                                            (0.52, 0.26 * s)) + \
               cubic((0.56, 0.24 * s), (0.62, 0.18 * s), (0.65, 0.12 * s), (0.6, 0.06 * s)) + [(0.6, 0.02 * s)]
        p.poly(wing, fill=STEEL)
        p.poly(cubic((0.47, 0.2 * s), (0.46, 0.24 * s), (0.5, 0.255 * s), (0.54, 0.25 * s)) +
               [(0.56, 0.22 * s), (0.49, 0.18 * s)], fill=STEEL_HI)
        p.poly(wing, stroke=OUTLINE, sw=SW, rnd=True)
    p.rect((0.48, -0.045), (0.61, 0.045), 0.012, fill=IRON, stroke=OUTLINE, sw=SW)
    p.circle((0.545, 0.0), 0.014, fill=GOLD, stroke=OUTLINE, sw=1.8)
    return p, ((0.54, -0.26), (0.54, 0.26))


@weapon("axe5")
def axe5():  # Meat Cleaver
    p = new()
    banded_grip(p, -0.1, 0.08, 0.026, "#3A2618", "#241710")
    for x in (-0.06, 0.0, 0.05):
        p.circle((x, 0.0), 0.008, fill="#D6DCE4", stroke=OUTLINE, sw=1.4)
    blade = [(0.08, 0.04), (0.42, 0.05), (0.43, -0.16), (0.1, -0.15), (0.08, -0.02)]
    p.poly(blade, fill=STEEL)
    p.poly([(0.08, 0.04), (0.42, 0.05), (0.42, 0.0), (0.08, -0.005)], fill="#D3DBE4")
    p.poly([(0.1, -0.12), (0.43, -0.13), (0.43, -0.16), (0.1, -0.15)], fill=STEEL_HI)
    p.circle((0.37, 0.0), 0.018, fill="#2B2D33")
    p.poly([(0.2, -0.06), (0.25, -0.04), (0.28, -0.08), (0.22, -0.1)], fill="#9B1B1F88")
    p.poly(blade, stroke=OUTLINE, sw=SW, rnd=True)
    p.circle((0.37, 0.0), 0.018, stroke=OUTLINE, sw=1.8)
    return p, ((0.42, -0.16), (0.12, -0.15))


@weapon("axe6")
def axe6():  # Thunderclap Axe
    p = new()
    haft(p, -0.13, 0.6, 0.024, "#2D3F66")
    banded_grip(p, -0.11, 0.07, 0.027, "#1E2A45", "#F5D33A")
    head = [(0.46, 0.06), (0.58, 0.06), (0.58, -0.02), (0.66, -0.07), (0.66, -0.22), (0.52, -0.25), (0.5, -0.18),
            (0.47, -0.03)]
    p.poly(head, fill="#4F86E8")
    p.poly([(0.58, -0.02), (0.66, -0.07), (0.66, -0.22), (0.62, -0.2), (0.62, -0.08)], fill="#A9CCFF")
    p.poly([(0.46, 0.06), (0.58, 0.06), (0.58, -0.02), (0.47, -0.02)], fill="#2D4F99")
    bolt = [(0.55, -0.04), (0.6, -0.04), (0.56, -0.11), (0.6, -0.11), (0.52, -0.22), (0.55, -0.14), (0.51, -0.14)]
    p.poly(bolt, fill="#F5D33A", stroke=OUTLINE, sw=1.6, rnd=True)
    p.poly(head, stroke=OUTLINE, sw=SW, rnd=True)
    return p, ((0.64, -0.22), (0.52, 0.05))


@weapon("axe7")
def axe7():  # Rose Axe
    p = new()
    haft(p, -0.12, 0.56, 0.022, "#3F6B34")
    banded_grip(p, -0.1, 0.06, 0.025, "#F0A9C0", "#C4577B")
    head = [(0.45, 0.05)] + cubic((0.53, 0.05), (0.66, 0.02), (0.68, -0.14), (0.58, -0.24)) + \
           cubic((0.58, -0.24), (0.55, -0.17), (0.5, -0.1), (0.45, -0.05))
    p.poly(head, fill="#F28DB0")
    p.poly(cubic((0.6, 0.02), (0.66, -0.02), (0.67, -0.14), (0.59, -0.225)) + [(0.6, -0.12)], fill="#FFD1E1")
    p.poly(head, stroke=OUTLINE, sw=SW, rnd=True)
    # the rose on the head
    c = (0.52, -0.04)
    p.circle(c, 0.034, fill="#C0224F")
    p.line(arc(c, 0.02, 0, 300, 8), 1.6, "#7E0F30")
    p.line(arc(c, 0.01, 90, 400, 6), 1.4, "#7E0F30")
    p.circle(c, 0.034, stroke=OUTLINE, sw=1.8)
    return p, ((0.62, -0.2), (0.5, 0.04))


@weapon("axe8")
def axe8():  # Fjord Splitter: a great icy axe
    p = new()
    haft(p, -0.14, 0.66, 0.026, "#6E5038")
    bands(p, [0.2, 0.4], 0.03, IRON, 0.02)
    banded_grip(p, -0.12, 0.07, 0.029, "#3B4A5A", "#253241")
    head = [(0.5, 0.07), (0.63, 0.07), (0.63, -0.02)] + cubic((0.7, -0.04), (0.76, -0.14), (0.74, -0.26),
                                                            (0.68, -0.32)) + \
           [(0.6, -0.27), (0.58, -0.3), (0.53, -0.24), (0.5, -0.1)]
    p.poly(head, fill="#A9D7F0")
    p.poly([(0.5, 0.07), (0.63, 0.07), (0.63, -0.02), (0.52, -0.02)], fill="#4D6A82")
    p.poly(cubic((0.7, -0.06), (0.74, -0.14), (0.73, -0.24), (0.68, -0.3)) + [(0.66, -0.2), (0.67, -0.1)],
           fill="#EAF7FF")
    p.line([(0.56, -0.08), (0.6, -0.16), (0.58, -0.22)], 1.4, "#6FA6C8")
    p.poly(head, stroke=OUTLINE, sw=SW, rnd=True)
    return p, ((0.72, -0.27), (0.57, 0.06))


@weapon("axe9")
def axe9():  # Twin Moon Axe
    p = new()
    haft(p, -0.14, 0.62, 0.024, "#3A3448")
    banded_grip(p, -0.12, 0.07, 0.027, "#22202B", "#9E8BD8")
    for s in (1, -1):
        moon = cubic((0.5, 0.03 * s), (0.64, 0.08 * s), (0.7, 0.2 * s), (0.6, 0.3 * s)) + \
               cubic((0.6, 0.3 * s), (0.63, 0.2 * s), (0.6, 0.1 * s), (0.5, 0.06 * s))
        p.poly(moon, fill="#D8D2F5")
        p.poly(cubic((0.55, 0.05 * s), (0.64, 0.1 * s), (0.68, 0.2 * s), (0.61, 0.29 * s)) +
               cubic((0.61, 0.29 * s), (0.62, 0.2 * s), (0.6, 0.12 * s), (0.55, 0.07 * s)), fill="#FFFFFF")
        p.poly(moon, stroke=OUTLINE, sw=SW, rnd=True)
    p.circle((0.55, 0.0), 0.035, fill="#6A5AAE", stroke=OUTLINE, sw=SW)
    p.circle((0.56, 0.008), 0.012, fill="#D8D2F5")
    return p, ((0.66, -0.2), (0.66, 0.2))


# ============================ Spears =====================================================
# Two-handed: the main hand at the origin, the second 0.15 behind it on the shaft.

@weapon("spear0")
def spear0():  # Bamboo Spear
    p = new()
    bam = "#B9A14A"
    p.rect((-0.62, -0.022), (1.05, 0.022), 0.02, fill=bam)
    p.rect((-0.62, 0.004), (1.05, 0.018), 0.006, fill="#D9C56E")
    for x in (-0.45, -0.2, 0.05, 0.3, 0.55, 0.8):
        p.rect((x - 0.008, -0.026), (x + 0.008, 0.026), 0.006, fill="#8C7730")
    p.rect((-0.62, -0.022), (1.05, 0.022), 0.02, stroke=OUTLINE, sw=SW)
    tip = [(1.02, 0.02), (1.2, 0.0), (1.02, -0.02)]
    p.poly(tip, fill="#D9C56E")
    p.poly([(1.02, 0.02), (1.2, 0.0), (1.02, 0.0)], fill="#EFE09A")
    p.poly(tip, stroke=OUTLINE, sw=SW, rnd=True)
    return p, ((1.18, 0.0), (0.9, 0.0))


def spear_shaft(p, x0, x1, color=WOOD, h=0.021):
    shaft(p, x0, x1, h, color)


@weapon("spear1")
def spear1():  # Yari
    p = new()
    spear_shaft(p, -0.66, 1.0, "#3A2A22")
    bands(p, [0.97], 0.026, GOLD, 0.04)
    back, edge = blade_outline(1.0, 1.28, 0.03, 0.03, tip=0.22)
    back = [(1.0, 0.015)] + back[2:]
    edge = [(1.0, -0.015)] + edge[2:]
    draw_blade(p, back, edge, edge_line="#FFFFFF", fuller=(0.2, 0.8, 1.4, "#8893A2"))
    p.rect((-0.68, -0.025), (-0.62, 0.025), 0.01, fill=IRON, stroke=OUTLINE, sw=2.0)
    return p, ((1.27, 0.0), (1.0, 0.0))


@weapon("spear2")
def spear2():  # Trident
    p = new()
    spear_shaft(p, -0.64, 0.95, "#5B4636")
    p.rect((0.9, -0.03), (0.96, 0.03), 0.01, fill=IRON, stroke=OUTLINE, sw=2.0)
    gold, gold_hi = "#D9B85A", "#F2DA8A"
    fork = [(0.95, 0.09), (1.14, 0.088), (1.1, 0.075), (1.1, 0.062), (0.99, 0.062), (0.99, 0.013), (1.2, 0.013),
            (1.24, 0.0), (1.2, -0.013), (0.99, -0.013), (0.99, -0.062), (1.1, -0.062), (1.1, -0.075), (1.14, -0.088),
            (0.95, -0.09)]
    p.poly(fork, fill=gold, stroke=OUTLINE, sw=SW)
    p.poly([(0.96, 0.082), (1.1, 0.081), (1.1, 0.074), (0.96, 0.074)], fill=gold_hi)
    p.poly([(1.0, 0.009), (1.2, 0.009), (1.22, 0.0), (1.0, 0.0)], fill=gold_hi)
    return p, ((1.22, 0.0), (0.98, 0.0))


@weapon("spear3")
def spear3():  # Naginata
    p = new()
    spear_shaft(p, -0.62, 0.95, "#2B1D1A")
    for x in (-0.5, -0.35):
        bands(p, [x], 0.024, GOLD, 0.015)
    tsuba(p, 0.955, 0.04, 0.012, GOLD)
    back, edge = blade_outline(0.97, 1.4, 0.03, 0.045, tip=0.14, style="clip", curve=lambda t: 0.09 * t * t)
    draw_blade(p, back, edge)
    return p, ((1.37, 0.07), (1.0, 0.0))


@weapon("spear4")
def spear4():  # Crescent Spear
    p = new()
    spear_shaft(p, -0.64, 1.02, "#6B2B25")
    back, edge = blade_outline(1.02, 1.26, 0.03, 0.03, tip=0.1)
    draw_blade(p, back, edge, edge_line="#FFFFFF")
    moon = cubic((0.96, 0.13), (1.04, 0.08), (1.04, -0.08), (0.96, -0.13)) + \
           cubic((0.96, -0.13), (1.0, -0.07), (1.0, 0.07), (0.96, 0.13))
    p.poly(moon, fill=STEEL)
    p.poly(cubic((0.97, 0.12), (1.03, 0.07), (1.03, 0.0), (1.02, 0.0)) + [(1.0, 0.0), (0.99, 0.07)], fill=STEEL_HI)
    p.poly(moon, stroke=OUTLINE, sw=SW, rnd=True)
    p.rect((0.99, -0.03), (1.04, 0.03), 0.008, fill=GOLD, stroke=OUTLINE, sw=2.0)
    p.poly([(0.95, -0.02), (0.88, -0.09), (0.9, -0.1), (0.96, -0.03)], fill=CLOTH_RED, stroke=OUTLINE, sw=1.6,
           rnd=True)
    return p, ((1.25, 0.0), (1.0, 0.0))


@weapon("spear5")
def spear5():  # Bone Spear
    p = new()
    bone, bone_hi, bone_lo = "#E6DEC7", "#FFF9EA", "#B8AE90"
    p.rect((-0.62, -0.024), (1.0, 0.024), 0.022, fill=bone, stroke=OUTLINE, sw=SW)
    p.rect((-0.6, 0.004), (0.98, 0.016), 0.006, fill=bone_hi)
    bands(p, [-0.45, -0.1, 0.3, 0.7], 0.032, bone_lo, 0.03)
    head = [(0.98, 0.03), (1.08, 0.05), (1.28, 0.0), (1.08, -0.05), (0.98, -0.03)]
    p.poly(head, fill=bone, stroke=OUTLINE, sw=SW, rnd=True)
    p.poly([(1.0, 0.022), (1.08, 0.038), (1.24, 0.0), (1.0, 0.0)], fill=bone_hi)
    return p, ((1.26, 0.0), (1.0, 0.0))


@weapon("spear6")
def spear6():  # King's Lance
    p = new()
    spear_shaft(p, -0.62, 0.2, "#7A1F2A")
    cone = [(0.2, 0.04), (1.35, 0.008), (1.38, 0.0), (1.35, -0.008), (0.2, -0.04)]
    p.poly(cone, fill="#E8C75A")
    p.poly([(0.2, 0.04), (1.35, 0.008), (1.38, 0.0), (0.2, 0.005)], fill="#FFE89A")
    for i in range(6):
        x = 0.3 + i * 0.17
        hh = 0.04 - (x - 0.2) / 1.15 * 0.032
        p.line([(x, hh), (x + 0.07, -hh)], 2.2, "#B0452F")
    p.poly(cone, stroke=OUTLINE, sw=SW, rnd=True)
    vam = [(0.14, 0.1), (0.24, 0.06), (0.24, -0.06), (0.14, -0.1)]
    p.poly(vam, fill=GOLD)
    p.poly([(0.14, 0.1), (0.24, 0.06), (0.24, 0.0), (0.14, 0.0)], fill="#F2CF6A")
    p.poly(vam, stroke=OUTLINE, sw=SW, rnd=True)
    return p, ((1.36, 0.0), (0.3, 0.0))


@weapon("spear7")
def spear7():  # Serpent Spear: a wavy blade
    p = new()
    spear_shaft(p, -0.64, 0.98, "#2E4A2A")
    wave = lambda t: 0.022 * math.sin(t * math.pi * 3.5)
    back, edge = blade_outline(0.98, 1.34, 0.028, 0.022, tip=0.08, curve=wave, n=16)
    draw_blade(p, back, edge, base="#9BB4A0", hi="#D6E8D9", lo="#6E8A73", edge_line="#FFFFFF")
    head = [(0.93, 0.04), (1.0, 0.04), (1.0, -0.04), (0.93, -0.04)]
    p.poly(head, fill="#3B7A3A")
    p.circle((0.965, 0.01), 0.008, fill="#F2D23A")
    p.poly(head, stroke=OUTLINE, sw=2.0, rnd=True)
    return p, ((1.32, 0.0), (1.0, 0.0))


@weapon("spear8")
def spear8():  # Phoenix Lance
    p = new()
    spear_shaft(p, -0.64, 1.0, "#8A2A1A")
    for i, c in enumerate(("#D9361E", "#F5D33A")):
        for s in (1, -1):
            fl = cubic((0.96, 0.015 * s), (0.92, (0.09 - i * 0.03) * s), (0.86 + i * 0.03, (0.12 - i * 0.04) * s),
                       (0.76 + i * 0.06, (0.1 - i * 0.04) * s)) + \
                 cubic((0.76 + i * 0.06, (0.1 - i * 0.04) * s), (0.88, 0.04 * s), (0.92, 0.02 * s), (0.96, 0.0), 4)
            p.poly(fl, fill=c, stroke=OUTLINE if i == 0 else None, sw=1.6)
    back, edge = blade_outline(0.98, 1.3, 0.036, 0.036, tip=0.2)
    draw_blade(p, back, edge, base="#F28A1E", hi="#FFD66B")
    p.rect((0.95, -0.03), (1.0, 0.03), 0.008, fill=GOLD, stroke=OUTLINE, sw=2.0)
    return p, ((1.28, 0.0), (1.0, 0.0))


@weapon("spear9")
def spear9():  # Heaven Piercer
    p = new()
    spear_shaft(p, -0.68, 1.05, "#EDE9DF")
    bands(p, [-0.45, 0.5], 0.025, GOLD, 0.018)
    back, edge = blade_outline(1.05, 1.45, 0.03, 0.034, tip=0.25)
    back = [(1.05, 0.02)] + back[2:]
    edge = [(1.05, -0.02)] + edge[2:]
    draw_blade(p, back, edge, base="#E9EEF6", hi="#FFFFFF", lo="#AFC0D6", edge_line="#FFFFFF")
    for s in (1, -1):
        wing = [(1.04, 0.02 * s), (0.96, 0.11 * s), (0.99, 0.06 * s), (0.93, 0.08 * s), (1.0, 0.025 * s)]
        p.poly(wing, fill=GOLD, stroke=OUTLINE, sw=1.8, rnd=True)
    gem(p, (1.03, 0.0), 0.022, "#4FA3F7")
    return p, ((1.43, 0.0), (1.08, 0.0))


# ============================ One-handed swords ==========================================

def sword1h_hilt(p, grip=LEATHER, band=None, guard=GOLD, pom=GOLD, x0=-0.1, x1=0.06, guard_len=0.08, wrap=None):
    if wrap:
        wrapped_grip(p, x0, x1, 0.024, grip, wrap, step=0.028)
    else:
        banded_grip(p, x0, x1, 0.024, grip, band or darker(grip, 0.4))
    if pom:
        pommel(p, x0 - 0.016, 0.026, pom)
    if guard:
        cross_guard(p, x1 + 0.01, guard_len, 0.014, guard)


@weapon("sword1h0")
def sword1h0():  # Wooden Sword
    p = new()
    wood, hi, lo = "#B07C48", "#D6A56E", "#8A5A33"
    banded_grip(p, -0.1, 0.06, 0.024, "#6B4A2E", "#4A311D")
    cross_guard(p, 0.07, 0.07, 0.016, "#7A5533")
    back, edge = blade_outline(0.085, 0.82, 0.032, 0.03, tip=0.05, style="round")
    draw_blade(p, back, edge, base=wood, hi=hi, lo=lo)
    p.line([(0.2, 0.008), (0.45, 0.01)], 1.1, lo)
    p.line([(0.5, -0.01), (0.72, -0.008)], 1.1, lo)
    return p, ((0.8, 0.0), (0.12, 0.0))


@weapon("sword1h1")
def sword1h1():  # Wakizashi
    p = new()
    wrapped_grip(p, -0.13, 0.06, 0.023, "#F2EEE4", CLOTH_BLACK, step=0.028)
    p.rect((-0.145, -0.024), (-0.128, 0.024), 0.006, fill=GOLD, stroke=OUTLINE, sw=1.8)
    tsuba(p, 0.07, 0.05, 0.013, "#2E3036")
    p.rect((0.083, -0.024), (0.1, 0.024), 0.004, fill=GOLD, stroke=OUTLINE, sw=1.8)
    back, edge = blade_outline(0.1, 0.72, 0.024, 0.021, tip=0.06, style="kissaki", curve=lambda t: 0.03 * t * t)
    draw_blade(p, back, edge, edge_line="#FFFFFF")
    p.line([(0.12, -0.008), (0.25, -0.003), (0.4, -0.006), (0.55, 0.004), (0.66, 0.01)], 1.3, "#F4F8FC")
    return p, ((0.7, 0.03), (0.12, 0.0))


@weapon("sword1h2")
def sword1h2():  # Jian
    p = new()
    banded_grip(p, -0.1, 0.055, 0.022, "#1F3B73", "#122550")
    pommel(p, -0.115, 0.022, GOLD)
    guard = [(0.055, 0.06), (0.08, 0.03), (0.08, -0.03), (0.055, -0.06), (0.065, 0.0)]
    p.poly(guard, fill=GOLD, stroke=OUTLINE, sw=SW, rnd=True)
    back, edge = blade_outline(0.08, 0.86, 0.024, 0.02, tip=0.07)
    draw_blade(p, back, edge, edge_line="#FFFFFF", hi_frac=0.5, lo_frac=0.3)
    p.line([(0.1, 0.0), (0.78, 0.0)], 1.2, "#9AA5B4")
    p.line([(-0.13, 0.0), (-0.17, -0.05), (-0.15, -0.1)], 2.6, CLOTH_RED)
    return p, ((0.84, 0.0), (0.11, 0.0))


@weapon("sword1h3")
def sword1h3():  # Dao
    p = new()
    banded_grip(p, -0.1, 0.05, 0.023, "#3A2618", "#241710")
    pommel(p, -0.113, 0.02, BRASS)
    tsuba(p, 0.06, 0.045, 0.012, BRASS)
    back, edge = blade_outline(0.075, 0.78, 0.024, 0.042, tip=0.1, style="clip", curve=lambda t: 0.03 * t * t)
    draw_blade(p, back, edge, edge_line="#FFFFFF")
    p.line([(0.1, 0.012), (0.6, 0.03)], 1.2, "#8893A2")
    return p, ((0.75, 0.03), (0.1, 0.0))


@weapon("sword1h4")
def sword1h4():  # Scimitar
    p = new()
    banded_grip(p, -0.1, 0.05, 0.023, "#5A2A4A", "#3A1A30")
    p.poly([(-0.1, 0.024), (-0.14, 0.05), (-0.13, -0.01), (-0.1, -0.024)], fill=GOLD, stroke=OUTLINE, sw=SW, rnd=True)
    cross_guard(p, 0.06, 0.065, 0.013, GOLD, curl=0.025)
    back, edge = blade_outline(0.075, 0.8, 0.022, 0.05, tip=0.14, style="clip", curve=lambda t: 0.12 * t ** 2.2)
    draw_blade(p, back, edge, edge_line="#FFFFFF")
    return p, ((0.76, 0.1), (0.1, 0.0))


@weapon("sword1h5")
def sword1h5():  # Ninjato
    p = new()
    wrapped_grip(p, -0.12, 0.05, 0.023, "#2A2B31", "#6B2B8A", step=0.026)
    p.rect((-0.135, -0.024), (-0.118, 0.024), 0.004, fill="#3A3C44", stroke=OUTLINE, sw=1.8)
    p.rect((0.05, -0.06), (0.075, 0.06), 0.01, fill="#3A3C44", stroke=OUTLINE, sw=SW)
    back, edge = blade_outline(0.075, 0.74, 0.024, 0.024, tip=0.06, style="kissaki")
    draw_blade(p, back, edge, base="#7F8894", hi="#B2BAC6", lo="#5B636F", edge_line="#E4EAF1")
    return p, ((0.72, 0.0), (0.1, 0.0))


@weapon("sword1h6")
def sword1h6():  # Rail Blade: cut from a rail, riveted
    p = new()
    banded_grip(p, -0.1, 0.06, 0.026, "#4A4F57", "#2E3238")
    p.rect((-0.125, -0.032), (-0.1, 0.032), 0.004, fill="#8B4A2A", stroke=OUTLINE, sw=SW)
    blade = [(0.06, 0.055), (0.8, 0.045), (0.86, 0.0), (0.8, -0.05), (0.06, -0.055)]
    p.poly(blade, fill="#7B8088")
    p.poly([(0.06, 0.055), (0.8, 0.045), (0.82, 0.03), (0.06, 0.03)], fill="#A8AEB7")
    p.poly([(0.06, -0.03), (0.8, -0.028), (0.86, 0.0), (0.8, -0.05), (0.06, -0.055)], fill="#C6CCD4")
    p.line([(0.1, 0.0), (0.78, 0.0)], 2.0, "#5C6169")
    for x in (0.14, 0.3, 0.46, 0.62):
        p.circle((x, 0.017), 0.009, fill="#8B4A2A")
    p.poly(blade, stroke=OUTLINE, sw=SW, rnd=True)
    p.rect((0.045, -0.07), (0.07, 0.07), 0.006, fill="#8B4A2A", stroke=OUTLINE, sw=SW)
    return p, ((0.83, 0.0), (0.1, 0.0))


@weapon("sword1h7")
def sword1h7():  # Cutlass with a basket guard
    p = new()
    banded_grip(p, -0.1, 0.05, 0.023, "#2A2B31", "#50535C")
    pommel(p, -0.113, 0.02, BRASS)
    back, edge = blade_outline(0.065, 0.74, 0.026, 0.04, tip=0.12, style="clip", curve=lambda t: 0.06 * t * t)
    draw_blade(p, back, edge, edge_line="#FFFFFF")
    basket = cubic((0.06, 0.03), (0.06, -0.1), (-0.06, -0.12), (-0.12, -0.03))
    p.line(basket, 7.5, OUTLINE)
    p.line(basket, 4.0, BRASS)
    p.line(basket[1:8], 1.4, "#F2CF6A")
    p.rect((0.045, -0.055), (0.072, 0.05), 0.01, fill=BRASS, stroke=OUTLINE, sw=SW)
    return p, ((0.72, 0.05), (0.1, 0.0))


@weapon("sword1h8")
def sword1h8():  # Storm Edge
    p = new()
    banded_grip(p, -0.1, 0.06, 0.024, "#1E2A45", "#3B5B9A")
    pommel(p, -0.115, 0.024, "#F5D33A")
    cross_guard(p, 0.07, 0.085, 0.014, "#3B5B9A")
    back, edge = blade_outline(0.085, 0.86, 0.03, 0.026, tip=0.1)
    draw_blade(p, back, edge, base="#6FA8F2", hi="#CFE4FF", lo="#3F78C8", edge_line="#FFFFFF")
    bolt = [(0.15, 0.012), (0.3, 0.0), (0.33, 0.012), (0.5, -0.006), (0.53, 0.006), (0.72, -0.008)]
    p.line(bolt, 1.8, "#F5F9FF")
    gem(p, (0.07, 0.0), 0.02, "#F5D33A")
    return p, ((0.84, 0.0), (0.11, 0.0))


@weapon("sword1h9")
def sword1h9():  # Spirit Blade: ghostly, translucent
    p = new()
    banded_grip(p, -0.1, 0.06, 0.024, "#1C3B44", "#3FA7B5")
    pommel(p, -0.115, 0.024, "#8FF0F0")
    cross_guard(p, 0.07, 0.07, 0.013, "#3FA7B5", curl=0.02)
    back, edge = blade_outline(0.085, 0.9, 0.04, 0.036, tip=0.14)
    p.poly(polygon_of(*blade_outline(0.08, 0.93, 0.055, 0.05, tip=0.16)), fill="#7FF2EE44")
    draw_blade(p, back, edge, base="#8FF0F0AA", hi="#E6FFFFCC", lo="#3FB8C0AA", edge_line="#FFFFFF")
    for x in (0.25, 0.45, 0.65):
        p.circle((x, 0.005), 0.006, fill="#FFFFFFCC")
    return p, ((0.88, 0.0), (0.11, 0.0))


# ============================ Two-handed swords ==========================================
# The main hand at the origin just behind the guard, the second hand 0.15 further back.

@weapon("sword2h0")
def sword2h0():  # Great Bokken
    p = new()
    wood, hi, lo = "#9C6A3C", "#C99560", "#744A26"
    back, edge = blade_outline(-0.3, 1.12, 0.028, 0.032, tip=0.08, style="kissaki", curve=lambda t: 0.03 * t * t)
    draw_blade(p, back, edge, base=wood, hi=hi, lo=lo)
    tsuba(p, 0.08, 0.055, 0.014, "#2A2B31")
    p.line([(0.3, 0.005), (0.7, 0.012)], 1.2, lo)
    return p, ((1.1, 0.04), (0.14, 0.0))


def katana_hilt(p, x0, x1, wrap=CLOTH_BLACK, base="#F2EEE4", tsuba_color="#2E3036", tsuba_x=None):
    wrapped_grip(p, x0, x1, 0.025, base, wrap, step=0.042)
    p.rect((x0 - 0.018, -0.026), (x0 + 0.002, 0.026), 0.006, fill=GOLD, stroke=OUTLINE, sw=1.8)
    tsuba(p, tsuba_x if tsuba_x is not None else x1 + 0.012, 0.058, 0.014, tsuba_color)
    p.rect((x1 + 0.026, -0.026), (x1 + 0.045, 0.026), 0.004, fill=GOLD, stroke=OUTLINE, sw=1.8)


@weapon("sword2h1")
def sword2h1():  # Katana
    p = new()
    katana_hilt(p, -0.27, 0.06)
    back, edge = blade_outline(0.105, 1.08, 0.025, 0.022, tip=0.07, style="kissaki", curve=lambda t: 0.05 * t * t)
    draw_blade(p, back, edge, edge_line="#FFFFFF")
    hamon = [(0.12 + i * 0.06, -0.012 + 0.004 * math.sin(i * 1.7) + 0.05 * ((0.12 + i * 0.06 - 0.105) / 0.975) ** 2)
             for i in range(16)]
    p.line(hamon, 1.3, "#F4F8FC")
    return p, ((1.06, 0.05), (0.14, 0.0))


@weapon("sword2h2")
def sword2h2():  # Nodachi
    p = new()
    katana_hilt(p, -0.3, 0.06, wrap="#5A1A22", tsuba_color=GOLD)
    back, edge = blade_outline(0.105, 1.32, 0.027, 0.024, tip=0.08, style="kissaki", curve=lambda t: 0.07 * t * t)
    draw_blade(p, back, edge, edge_line="#FFFFFF")
    p.line([(0.13, 0.004), (1.2, 0.07)], 1.2, "#8893A2")
    return p, ((1.3, 0.07), (0.14, 0.0))


@weapon("sword2h3")
def sword2h3():  # Zanbato: a broad, heavy blade
    p = new()
    banded_grip(p, -0.32, 0.06, 0.028, "#2A2B31", "#50535C")
    pommel(p, -0.335, 0.028, IRON)
    p.rect((0.06, -0.08), (0.1, 0.08), 0.012, fill=IRON, stroke=OUTLINE, sw=SW)
    back, edge = blade_outline(0.1, 1.3, 0.055, 0.07, tip=0.18, style="clip")
    draw_blade(p, back, edge, base="#A3ADBA", edge_line="#FFFFFF")
    p.line([(0.16, 0.02), (1.05, 0.03)], 2.2, "#7B8594")
    return p, ((1.26, 0.0), (0.16, 0.0))


@weapon("sword2h4")
def sword2h4():  # Claymore
    p = new()
    banded_grip(p, -0.3, 0.06, 0.026, LEATHER, "#3E2313")
    pommel(p, -0.32, 0.032, IRON)
    guard = [(0.06, 0.0), (0.075, 0.14), (0.1, 0.17), (0.11, 0.13), (0.09, 0.0), (0.11, -0.13), (0.1, -0.17),
             (0.075, -0.14)]
    p.poly(guard, fill=IRON)
    for s in (1, -1):
        p.poly([(0.1, 0.15 * s), (0.075, 0.14 * s), (0.075, 0.05 * s), (0.088, 0.05 * s)], fill="#8E96A3")
        p.poly([(0.075, 0.14 * s), (0.05, 0.19 * s), (0.1, 0.17 * s)], fill=IRON)
    p.poly(guard, stroke=OUTLINE, sw=SW, rnd=True)
    back, edge = blade_outline(0.1, 1.28, 0.036, 0.03, tip=0.1)
    draw_blade(p, back, edge, edge_line="#FFFFFF", fuller=(0.02, 0.6, 2.4, "#7C8594"))
    return p, ((1.26, 0.0), (0.15, 0.0))


@weapon("sword2h5")
def sword2h5():  # Troll Cleaver: crude and enormous
    p = new()
    banded_grip(p, -0.3, 0.06, 0.03, "#4F3A22", "#2D2013")
    p.circle((-0.31, 0.0), 0.036, fill="#6B7060", stroke=OUTLINE, sw=SW)
    blade = [(0.06, 0.08), (0.5, 0.1), (1.0, 0.12), (1.22, 0.05), (1.24, -0.08), (1.1, -0.12), (0.9, -0.1),
             (0.8, -0.13), (0.6, -0.11), (0.4, -0.13), (0.2, -0.1), (0.06, -0.08)]
    p.poly(blade, fill="#7D8274")
    p.poly([(0.06, 0.08), (0.5, 0.1), (1.0, 0.12), (1.22, 0.05), (1.1, 0.02), (0.06, 0.0)], fill="#A3A898")
    p.poly([(0.2, -0.1), (0.4, -0.13), (0.6, -0.11), (0.8, -0.13), (0.9, -0.1), (1.1, -0.12), (1.24, -0.08),
            (1.2, -0.07), (0.2, -0.075)], fill="#C5CABB")
    for c in ((0.35, 0.03), (0.75, 0.05), (1.05, -0.02)):
        p.circle(c, 0.014, fill="#5E6357", stroke=OUTLINE, sw=1.4)
    p.poly([(0.55, 0.0), (0.62, 0.04), (0.64, -0.03)], fill="#6E2A1E88")
    p.poly(blade, stroke=OUTLINE, sw=SW, rnd=True)
    p.rect((0.04, -0.1), (0.1, 0.1), 0.01, fill="#4F3A22", stroke=OUTLINE, sw=SW)
    return p, ((1.2, -0.1), (0.2, -0.1))


@weapon("sword2h6")
def sword2h6():  # Imperial Blade
    p = new()
    wrapped_grip(p, -0.28, 0.06, 0.026, "#7A1A1A", GOLD, step=0.03)
    pommel(p, -0.3, 0.03, GOLD)
    guard = [(0.06, 0.0), (0.07, 0.09), (0.11, 0.12), (0.1, 0.05), (0.12, 0.0), (0.1, -0.05), (0.11, -0.12),
             (0.07, -0.09)]
    p.poly(guard, fill=GOLD)
    p.poly([(0.07, 0.09), (0.11, 0.12), (0.1, 0.05), (0.085, 0.02)], fill="#F7DA7A")
    p.poly(guard, stroke=OUTLINE, sw=SW, rnd=True)
    gem(p, (0.09, 0.0), 0.024, "#C0223A")
    back, edge = blade_outline(0.12, 1.24, 0.03, 0.026, tip=0.1)
    draw_blade(p, back, edge, edge_line="#FFFFFF")
    dragon = [(0.2 + i * 0.04, 0.008 * math.sin(i * 1.3)) for i in range(14)]
    p.line(dragon, 2.0, "#C9A227")
    return p, ((1.22, 0.0), (0.16, 0.0))


@weapon("sword2h7")
def sword2h7():  # Blade of Stillness: white jade
    p = new()
    wrapped_grip(p, -0.28, 0.06, 0.025, "#E8E4D6", "#4A7B6A", step=0.03)
    p.rect((-0.3, -0.026), (-0.28, 0.026), 0.006, fill="#9BC9B5", stroke=OUTLINE, sw=1.8)
    tsuba(p, 0.075, 0.06, 0.014, "#9BC9B5")
    back, edge = blade_outline(0.095, 1.26, 0.026, 0.023, tip=0.09, style="kissaki", curve=lambda t: 0.04 * t * t)
    draw_blade(p, back, edge, base="#E8F2EC", hi="#FFFFFF", lo="#B5CFC3", edge_line="#FFFFFF")
    p.line([(0.15, 0.002), (1.1, 0.045)], 1.2, "#9BC9B5")
    p.line([(-0.3, 0.0), (-0.36, -0.05), (-0.34, -0.12), (-0.38, -0.17)], 2.2, "#4A7B6A")
    p.circle((-0.38, -0.17), 0.012, fill="#9BC9B5", stroke=OUTLINE, sw=1.4)
    return p, ((1.24, 0.04), (0.13, 0.0))


@weapon("sword2h8")
def sword2h8():  # Dragon Fang
    p = new()
    banded_grip(p, -0.28, 0.06, 0.027, "#3A0E10", "#8A1E24")
    p.poly([(-0.28, 0.027), (-0.34, 0.05), (-0.36, 0.0), (-0.34, -0.05), (-0.28, -0.027)], fill=GOLD, stroke=OUTLINE,
           sw=SW, rnd=True)
    for s in (1, -1):
        horn = cubic((0.07, 0.02 * s), (0.06, 0.1 * s), (0.1, 0.15 * s), (0.16, 0.16 * s)) + \
               cubic((0.16, 0.16 * s), (0.12, 0.12 * s), (0.11, 0.07 * s), (0.12, 0.02 * s))
        p.poly(horn, fill="#B81E25", stroke=OUTLINE, sw=SW, rnd=True)
    back = cubic((0.11, 0.04), (0.5, 0.07), (0.95, 0.08), (1.28, 0.0))
    edge = cubic((0.11, -0.04), (0.5, -0.05), (0.95, -0.04), (1.28, 0.0))
    draw_blade(p, back, edge, base="#D9342B", hi="#FF8A6B", lo="#9C1A16", edge_line="#FFE3C8")
    for x in (0.3, 0.5, 0.7, 0.9):
        p.poly([(x, 0.03), (x + 0.05, 0.0), (x, -0.02)], fill="#9C1A16")
    p.rect((0.06, -0.04), (0.12, 0.04), 0.012, fill=GOLD, stroke=OUTLINE, sw=SW)
    return p, ((1.26, 0.0), (0.16, 0.0))


@weapon("sword2h9")
def sword2h9():  # Eclipse Blade
    p = new()
    banded_grip(p, -0.28, 0.06, 0.027, "#15151B", "#E0A93A")
    pommel(p, -0.3, 0.03, "#E0A93A")
    ring = ellipse_pts((0.09, 0.0), 0.07, 0.07, 28)
    p.poly(ring, fill="#15151B")
    p.circle((0.09, 0.0), 0.05, fill="#F2C14E")
    p.circle((0.105, 0.012), 0.042, fill="#15151B")
    p.poly(ring, stroke=OUTLINE, sw=SW)
    glow = polygon_of(*blade_outline(0.14, 1.34, 0.05, 0.044, tip=0.14))
    p.poly(glow, fill="#F2C14E55")
    back, edge = blade_outline(0.15, 1.3, 0.034, 0.03, tip=0.12)
    draw_blade(p, back, edge, base="#24242E", hi="#3C3C4C", lo="#15151B", edge_line="#F2C14E")
    p.line([(0.2, 0.0), (1.15, 0.0)], 1.4, "#F2C14E")
    return p, ((1.28, 0.0), (0.2, 0.0))
