#!/usr/bin/env bash
# The window's start-up against a raw SDL program, in one run: time to the first presented
# frame and resident memory, under Xvfb with Mesa's software OpenGL.
#
#   bench/startup.sh [RUNS] [GAME_BINARY]      (defaults: 5 runs, build/release/src/app/ronin-rush)
#
# Both programs get the same preloaded probe (bench/startup/first_frame_probe.c), which notes the
# wall clock when the first SDL_RenderPresent returns and the resident memory then and after 60
# presents, where it ends the process. The raw program (bench/startup/raw_sdl_frame.c) opens
# the same kind of window and renderer and draws one 256x256 texture. Runs alternate between the
# two; the figures are medians. The game starts from a data folder that has been played once (a
# returning player), with SDL's dummy audio driver (Xvfb machines have no sound card).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
runs="${1:-5}"
game="${2:-$here/../build/release/src/app/ronin-rush}"
[[ -x "$game" ]] || { echo "startup.sh: no game binary at $game (build first)" >&2; exit 1; }
for tool in gcc pkg-config; do
    command -v "$tool" >/dev/null || { echo "startup.sh: needs $tool (apt-get install -y xvfb gcc libsdl2-dev)" >&2; exit 1; }
done

# shellcheck source=bench/xvfb.sh
source "$here/xvfb.sh"
start_private_display startup

gcc -O2 -shared -fPIC -o "$work/probe.so" "$here/startup/first_frame_probe.c" -ldl
# shellcheck disable=SC2046
gcc -O2 -o "$work/raw_sdl_frame" "$here/startup/raw_sdl_frame.c" $(pkg-config --cflags --libs sdl2)

export SDL_AUDIODRIVER=dummy

# A data folder played once, copied fresh for every run.
mkdir -p "$work/template"
"$game" --data-dir "$work/template" --seconds 2 >/dev/null 2>&1 || true
rm -f "$work/template"/*.lock "$work/template"/.lock 2>/dev/null || true

# One run: prints "<ms to first frame> <first-frame RSS kB> <RSS kB after 60 frames>".
measure() {
    local out="$work/probe.out"
    rm -f "$out"
    local start=$EPOCHREALTIME
    BENCH_PROBE_OUT="$out" LD_PRELOAD="$work/probe.so" "$@" >/dev/null 2>&1 || true
    local first rss1 rss
    first=$(sed -n 's/.*first_frame_at=\([0-9.]*\).*/\1/p' "$out")
    rss1=$(sed -n 's/.*first_frame_rss_kb=\([0-9]*\).*/\1/p' "$out")
    rss=$(sed -n 's/^rss_kb=\([0-9]*\).*/\1/p' "$out")
    [[ -n "$first" && -n "$rss" ]] || { echo "startup.sh: no frame from $1" >&2; return 1; }
    awk -v a="$start" -v b="$first" -v r1="$rss1" -v r="$rss" 'BEGIN { printf "%.1f %d %d\n", (b - a) * 1000, r1, r }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/raw.txt"
: > "$work/game.txt"
measure "$work/raw_sdl_frame" >/dev/null # warm the file cache
for i in $(seq "$runs"); do
    measure "$work/raw_sdl_frame" >> "$work/raw.txt"
    rm -rf "$work/data" && cp -r "$work/template" "$work/data"
    measure "$game" --data-dir "$work/data" >> "$work/game.txt"
done

col() { awk -v c="$2" '{ print $c }' "$1" | median; }
raw_ms=$(col "$work/raw.txt" 1); game_ms=$(col "$work/game.txt" 1)
raw_rss1=$(col "$work/raw.txt" 2); game_rss1=$(col "$work/game.txt" 2)
raw_rss=$(col "$work/raw.txt" 3); game_rss=$(col "$work/game.txt" 3)

echo "start-up under Xvfb ($DISPLAY), Mesa software OpenGL, medians of $runs runs each"
echo "runs (ms to first frame, RSS kB at it, RSS kB after 60 frames):"
paste -d' ' <(sed 's/^/  raw /' "$work/raw.txt") <(sed 's/^/ | game /' "$work/game.txt")
awk -v rm="$raw_ms" -v gm="$game_ms" -v r1="$raw_rss1" -v g1="$game_rss1" -v r="$raw_rss" -v g="$game_rss" 'BEGIN {
    printf "%-34s %10s %10s %10s\n", "", "raw SDL", "game", "game/raw"
    printf "%-34s %10.1f %10.1f %9.2fx\n", "first frame (ms from exec)", rm, gm, gm / rm
    printf "%-34s %10.1f %10.1f %9.2fx   (+%.1f MB)\n", "resident at first frame (MB)", r1 / 1024, g1 / 1024, g1 / r1, (g1 - r1) / 1024
    printf "%-34s %10.1f %10.1f %9.2fx   (+%.1f MB)\n", "resident after 60 frames (MB)", r / 1024, g / 1024, g / r, (g - r) / 1024
    printf "targets: first frame within 1.10x; resident within +30 MB of the raw window\n"
}'
