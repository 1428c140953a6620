# Sourced by the windowed benchmarks: a private Xvfb display with Mesa's software OpenGL, and a
# scratch folder, both removed when the script ends.
#   start_private_display NAME     sets $work and exports DISPLAY and LIBGL_ALWAYS_SOFTWARE
start_private_display() {
    local name="$1"
    command -v Xvfb >/dev/null || { echo "$name: needs Xvfb (apt-get install -y xvfb)" >&2; exit 1; }
    work="$(mktemp -d "/tmp/rr-$name-XXXXXX")"
    xvfb_pid=""
    trap 'if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
    # Xvfb picks a free display number and tells it on fd 3.
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
    exec 3>&-
    [[ -s "$work/display" ]] || { echo "$name: Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY LIBGL_ALWAYS_SOFTWARE=1
}
