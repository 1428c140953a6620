#!/bin/sh
# Runs fuzz harnesses one after another for SECONDS each (default 300) from a scratch copy of
# their seeds, and stops at the first finding. Needs clang; builds the `fuzz` preset first.
#
#   scripts/fuzz.sh [seconds] [reader ...]      e.g. scripts/fuzz.sh 120 catalogue skeleton
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-300}
[ $# -gt 0 ] && shift
readers=${*:-$(ls fuzz/corpus)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzzers -- -j4
work=$(mktemp -d /tmp/rr-fuzz-XXXXXX)
echo "fuzz: ${seconds}s each; corpora, logs and findings in $work"
for reader in $readers; do
    cp -r "fuzz/corpus/$reader" "$work/$reader"
    if ! (cd "$work" && "$OLDPWD/build/fuzz/fuzz/fuzz_$reader" -max_total_time="$seconds" -max_len=65536 \
            -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$reader" >"$reader.log" 2>&1); then
        echo "fuzz: $reader found something; see $work/$reader.log and $work/crash-* / timeout-* / oom-*" >&2
        exit 1
    fi
    echo "fuzz: $reader: $(grep -E '^stat::number_of_executed_units' "$work/$reader.log" | awk '{print $2}') inputs, no finding"
done
