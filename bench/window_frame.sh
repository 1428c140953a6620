#!/usr/bin/env bash
# bench_window_frame under Xvfb with Mesa's software OpenGL, on four cores (0-3 unless CORES says).
#   bench/window_frame.sh [bench_window_frame options]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bench="$here/../build/release/bench/bench_window_frame"
[[ -x "$bench" ]] || { echo "window_frame.sh: build first ($bench missing)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "window_frame.sh: needs Xvfb (apt-get install -y xvfb)" >&2; exit 1; }
work="$(mktemp -d /tmp/rr-window-XXXXXX)"
xvfb_pid=""
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
exec 3>&-
[[ -s "$work/display" ]] || { echo "window_frame.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")" LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=4 taskset -c "${CORES:-0-3}" "$bench" "$@"
