#!/usr/bin/env bash
# Installs what is missing, builds, and prints every benchmark figure as
# "name: value" (notes on standard error). Arguments go to quenfold-bench,
# e.g. --filter '^switch'.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quenfold_ensure_packages "${QUENFOLD_PACKAGES[@]}"
quenfold_build
bench="$QUENFOLD_BUILD/bench/quenfold-bench"
if [ ! -x "$bench" ]; then
    # A build tree configured without the benchmarks gets them now.
    cmake -S "$QUENFOLD_ROOT" -B "$QUENFOLD_BUILD" -DQUENFOLD_BUILD_BENCH=ON >/dev/null
    quenfold_build
fi
exec "$bench" "$@"
