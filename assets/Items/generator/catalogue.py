import json, sys
names = {}
for line in open(sys.argv[1], encoding='utf-8'):
    k, _, v = line.rstrip('\n').partition(',')
    names[k] = v
cats = [
    ("Fist", "fist", 0.5, False, True, [(7, 6), (9, 4), (6, 9), (12, 7)], [0, 0, 0, 2, 3, 4, 1, 6, 8, 12]),
    ("Dagger", "dagger", 0.55, False, True, [(8, 5), (10, 6), (7, 10), (13, 6)], [0, 0, 0, 1, 2, 2, 3, 13, 5, 9]),
    ("Axe", "axe", 0.7, False, False, [(11, 8), (13, 6), (9, 12), (16, 9)], [0, 0, 1, 3, 3, 4, 11, 12, 14, 10]),
    ("Spear", "spear", 1.2, True, False, [(12, 4), (14, 5), (10, 8), (17, 6)], [0, 1, 2, 4, 5, 7, 10, 6, 11, 15]),
    ("Sword1h", "sword1h", 0.8, False, False, [(10, 6), (12, 7), (8, 11), (15, 8)], [0, 0, 1, 2, 3, 4, 5, 9, 8, 13]),
    ("Sword2h", "sword2h", 1.0, True, False, [(13, 8), (15, 7), (10, 13), (18, 10)], [0, 1, 2, 4, 6, 8, 15, 16, 12, 16]),
]
hats = [("hat0", 0), ("viking", 0), ("samurai", 0), ("goku", 0), ("paperbag", 1), ("graduate", 2), ("beertime", 3),
        ("masterchef", 4), ("tramwick", 5), ("dravik", 6), ("maskofthedead", 7), ("troll", 8), ("sparrow", 9),
        ("theking", 10), ("tallhat", 11), ("hennin", 12), ("laurelon", 13), ("fjordmar", 14), ("emperor", 15),
        ("monklin", 16)]
out = ['{', '  "weaponCategories": [']
cl = []
for cid, cname, reach, two, dual, hv, unlocks in cats:
    c = ['    {',
         '      "id": "%s", "categoryName": "%s", "reach": %s, "twoHanded": %s, "dualWield": %s,' % (
             cid, cname, reach, 'true' if two else 'false', 'true' if dual else 'false'),
         '      "hitVectors": [%s],' % ', '.join('{"x": %d, "y": %d}' % v for v in hv),
         '      "weapons": [']
    wl = []
    for j, u in enumerate(unlocks):
        nm = names['itemWeapon%s%dName' % (cid, j)]
        price = 0 if u == 0 and j == 0 else 100 + 50 * u
        wl.append('        {"EnglishName": %s, "price": %d, "unlockLevel": %d}' % (json.dumps(nm), price, u))
    c.append(',\n'.join(wl))
    c.append('      ]')
    c.append('    }')
    cl.append('\n'.join(c))
out.append(',\n'.join(cl))
out.append('  ],')
out.append('  "hats": [')
hl = []
for k, (hid, u) in enumerate(hats):
    hl.append('    {"EnglishName": %s, "id": "%s", "unlockLevel": %d}' % (json.dumps(names['itemHat%dName' % k]), hid, u))
out.append(',\n'.join(hl))
out.append('  ]')
out.append('}')
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
