#!/bin/sh
# Draws every item picture, the belt and gift pictures and the language icons, and writes the
# catalogue, into the game's assets. Needs only python3. Run from anywhere:
#   assets/Items/generator/make.sh
# Then look at the result: build/release/tools/item_sheet --out build/item_sheet.png
set -e
here="$(cd "$(dirname "$0")" && pwd)"
assets="$(cd "$here/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cd "$here"
python3 build.py "$out"
python3 flags.py "$out/LanguageIcons"
mkdir -p "$assets/Items/Weapons" "$assets/Items/Hats" "$assets/LanguageIcons"
cp "$out"/Weapons/*.json "$assets/Items/Weapons/"
cp "$out"/Hats/*.json "$assets/Items/Hats/"
cp "$out"/Belt.json "$out"/BeltStripe.json "$out"/BeltWorn.json "$out"/BeltWornStripe.json "$assets/Items/"
cp "$out"/LanguageIcons/*.json "$assets/LanguageIcons/"
python3 extras.py "$assets/Items"
python3 catalogue.py "$assets/Languages/english.txt" "$assets/ItemConfig.json"
