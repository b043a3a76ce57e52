#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time on its seed corpus.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
build="$1"
seconds="${2:-60}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for target in "$build"/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name="$(basename "$target")"
    seeds="$here/corpus/${name#fuzz_}"
    mkdir -p "$work/$name" "$here/crashes"
    echo "== $name for ${seconds}s"
    # New inputs go to the throw-away corpus; the committed seeds stay as they are.
    if ! QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="$here/crashes/$name-" -print_final_stats=1 \
        "$work/$name" "$seeds" 2>"$work/$name.log"; then
        status=1
        tail -n 60 "$work/$name.log"
    fi
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$work/$name.log" | sed "s/^/$name /" || true
done
exit "$status"
