#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a fixed time from its seed corpus, and fails on
# the first crash, sanitizer report, leak, time-out or broken property.
#   tests/fuzz/run_fuzzers.sh [seconds per target (default 18)] [fuzz build folder (default build/fuzz)]
# What a target finds is kept in <build>/findings/.
set -euo pipefail

cd "$(dirname "$0")/../.."
seconds="${1:-18}"
build="${2:-build/fuzz}"
targets=(
    dossier_reader_fuzz
    text_file_fuzz
    maze_book_fuzz
    screen_image_fuzz
    music_string_fuzz
    number_from_text_fuzz
    key_decoder_fuzz
)

# The targets write their inputs to files: a folder in memory where there is one.
scratch_root=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch_root=/dev/shm
fi
scratch="$(mktemp -d "$scratch_root/orvanel-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
findings="$build/findings"
mkdir -p "$findings"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

failed=0
printf '%-24s %10s %8s  %s\n' target runs seconds result
for target in "${targets[@]}"; do
    work="$scratch/$target"
    mkdir -p "$work/corpus" "$work/tmp"
    log="$work/log"
    status=0
    TMPDIR="$work/tmp" "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
        "$work/corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    if [ "$status" -eq 0 ]; then
        result=ok
    else
        result="FAILED (exit $status)"
        failed=1
    fi
    printf '%-24s %10s %8s  %s\n' "$target" "${runs:-?}" "$seconds" "$result"
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log"
    fi
done
exit "$failed"
