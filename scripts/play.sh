#!/usr/bin/env bash
# Builds (installing what is missing) and starts the game in a window. Extra arguments go to
# the game, e.g. scripts/play.sh --bot
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/release/src/app/ronin-rush "$@"
