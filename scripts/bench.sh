#!/usr/bin/env bash
# Installs what is missing, builds, and prints every benchmark figure as
# "name: value" (notes on standard error). Arguments go to quenfold-bench,
# e.g. --filter '^switch'.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quenfold_ensure_packages "${QUENFOLD_PACKAGES[@]}"
quenfold_build
bench="$QUENFOLD_BUILD/bench/quenfold-bench"
if [ ! -x "$bench" ]; then
    echo "quenfold-bench was not built: configure with -DQUENFOLD_BUILD_BENCH=ON" >&2
    exit 1
fi
exec "$bench" "$@"
