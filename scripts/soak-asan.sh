#!/bin/sh
# A short sanitizer soak: the auto-play bot under AddressSanitizer and UndefinedBehaviorSanitizer
# for N wall-clock minutes (default 5), in a fresh data folder, restarted with a new seed each
# time a session ends so saves are re-read under the sanitizers too. Any sanitizer report stops
# it with a non-zero exit; the reports are in the log it names.
#
#   scripts/soak-asan.sh [minutes]
set -eu
cd "$(dirname "$0")/.."
minutes=${1:-5}
case $minutes in ''|*[!0-9]*) echo "soak-asan: minutes must be a whole number" >&2; exit 2 ;; esac

cmake --preset asan >/dev/null
cmake --build --preset asan --target ronin-rush -- -j4

game=build/asan/src/app/ronin-rush
data=$(mktemp -d /tmp/rr-soak-XXXXXX)
log=$data/soak.log
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
end=$(( $(date +%s) + minutes * 60 ))
sessions=0
seed=1
echo "soak-asan: ${minutes} min of the bot under ASan+UBSan; data and log in $data"
while [ "$(date +%s)" -lt "$end" ]; do
    # Ten simulated minutes a session: runs, deaths, exams and saves, then a fresh start.
    if ! "$game" --headless --bot --seconds 600 --seed "$seed" --data-dir "$data/save" >>"$log" 2>&1; then
        echo "soak-asan: session $((sessions + 1)) (seed $seed) failed; see $log" >&2
        grep -m 5 -E "ERROR: AddressSanitizer|runtime error|LeakSanitizer" "$log" >&2 || true
        exit 1
    fi
    sessions=$((sessions + 1))
    seed=$((seed + 1))
done
if grep -q -E "ERROR: AddressSanitizer|runtime error:|LeakSanitizer" "$log"; then
    echo "soak-asan: sanitizer reports in $log" >&2
    exit 1
fi
echo "soak-asan: $sessions sessions, no sanitizer report"
