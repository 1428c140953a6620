import json, math, os, sys
from lib import compact_json
out = sys.argv[1]
# A soft round glow: rings of low alpha, brightest in the middle. White, tinted by its renderer.
shapes = []
N = 7
for i in range(N):
    r = 48 - i * 6.5
    shapes.append({"type": "circle", "center": [50, 50], "radius": round(r, 1), "fill": "#FFFFFF%02X" % int(255 * 0.1)})
glow = {"width": 100, "height": 100, "pivot": [0.5, 0.5], "pixelsPerUnit": 160, "shapes": shapes}
open(os.path.join(out, "WeaponGlow.json"), "w").write(compact_json(glow))
# Rays behind a gift: twelve soft wedges and a bright core.
shapes = []
C, R = 200, 198
for k in range(12):
    a0 = math.radians(k * 30 - 6)
    a1 = math.radians(k * 30 + 6)
    shapes.append({"type": "polygon", "points": [[C, C], [round(C + R * math.cos(a0), 1), round(C + R * math.sin(a0), 1)],
                                                [round(C + R * math.cos(a1), 1), round(C + R * math.sin(a1), 1)]],
                   "fill": "#FFFFFF55"})
for r, a in ((120, 0x30), (80, 0x40), (50, 0x50)):
    shapes.append({"type": "circle", "center": [C, C], "radius": r, "fill": "#FFFFFF%02X" % a})
rays = {"width": 400, "height": 400, "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "shapes": shapes}
open(os.path.join(out, "GiftRays.json"), "w").write(compact_json(rays))
