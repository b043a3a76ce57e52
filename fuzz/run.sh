#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time on its seed corpus,
# all targets at once, and prints the executions of each and in total.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET]
# A crash, leak or sanitizer finding fails the run; its reproducer is written to
# fuzz/crashes/ and belongs in fuzz/corpus/<Name>/ once the fault is mended.
set -euo pipefail
build="$1"
seconds="${2:-60}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$here/crashes"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../.ci/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

targets=()
for target in "$build"/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    targets+=("$target")
done
if [ "${#targets[@]}" -eq 0 ]; then
    echo "No fuzz targets in $build/fuzz (build the target fuzz_all first)."
    exit 1
fi

echo "== ${#targets[@]} fuzz targets, ${seconds}s each, in parallel"
pids=()
for target in "${targets[@]}"; do
    name="$(basename "$target")"
    seeds="$here/corpus/${name#fuzz_}"
    mkdir -p "$work/$name"
    # New inputs go to the throw-away corpus; the committed seeds stay as they are.
    "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="$here/crashes/$name-" -print_final_stats=1 \
        "$work/$name" "$seeds" >"$work/$name.out" 2>"$work/$name.log" &
    pids+=("$!")
done

status=0
total=0
failed=()
summary=()
for i in "${!targets[@]}"; do
    name="$(basename "${targets[$i]}")"
    if ! wait "${pids[$i]}"; then
        status=1
        failed+=("$name")
        echo "-- $name FAILED:"
        tail -n 60 "$work/$name.log"
    fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log" | tail -n 1)"
    rss="$(sed -n 's/^stat::peak_rss_mb: *//p' "$work/$name.log" | tail -n 1)"
    runs="${runs:-0}"
    total=$((total + runs))
    summary+=("$(printf '%-24s %12s executions  peak %5s MB' "$name" "$runs" "${rss:-?}")")
done
echo "== fuzzing figures"
printf '%s\n' "${summary[@]}"
printf '%-24s %12s executions\n' "total" "$total"
if [ "$status" -ne 0 ]; then
    echo "Fuzzing found faults in: ${failed[*]} (reproducers in $here/crashes/)"
fi
exit "$status"
