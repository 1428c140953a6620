# Writes the weapon, hat and belt pictures into the folder given (Weapons/, Hats/, Belt*.json).
#   python3 build.py OUT [ID-PREFIX ...]
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from belts import B
from hats import H
from weapons import W

out = sys.argv[1]
only = sys.argv[2:]


def wanted(name):
    return not only or any(name.startswith(prefix) for prefix in only)


for wid, draw in W.items():
    if wanted(wid):
        drawn = draw()
        pic, trail = drawn[0], drawn[1]
        pic.write(os.path.join(out, "Weapons", wid + ".json"), trail=trail, extent=drawn[2] if len(drawn) > 2 else None)
for hid, draw in H.items():
    if wanted(hid):
        drawn = draw()
        pic, extent = drawn if isinstance(drawn, tuple) else (drawn, None)
        pic.write(os.path.join(out, "Hats", hid + ".json"), extent=extent)
for name, draw in B.items():
    if wanted(name):
        pic, extent = draw()
        pic.write(os.path.join(out, name + ".json"), extent=extent)
