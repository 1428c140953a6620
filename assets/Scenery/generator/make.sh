#!/bin/sh
# Draws the scenery pictures into assets/Scenery/. Needs only python3. Run from anywhere:
#   assets/Scenery/generator/make.sh
# Then look at the result: build/release/tools/day_sheet
set -e
here="$(cd "$(dirname "$0")" && pwd)"
python3 "$here/scenery.py" "$here/.."
