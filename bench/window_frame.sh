#!/usr/bin/env bash
# bench_window_frame under Xvfb with Mesa's software OpenGL, on four cores (0-3 unless CORES says).
#   bench/window_frame.sh [bench_window_frame options]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bench="$here/../build/release/bench/bench_window_frame"
[[ -x "$bench" ]] || { echo "window_frame.sh: build first ($bench missing)" >&2; exit 1; }
# shellcheck source=bench/xvfb.sh
source "$here/xvfb.sh"
start_private_display window_frame
LP_NUM_THREADS=4 taskset -c "${CORES:-0-3}" "$bench" "$@"
