#!/usr/bin/env bash
# Checks that every C++ source of the project is laid out as .clang-format says;
# prints what differs and fails if anything does. Documents that indenters are
# run on (tests/data/, examples/, the sample files) keep their own layout.
# Usage: scripts/check-format.sh [FILE...]   (no files: every tracked source)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/common.sh
quenfold_ensure_packages clang-format

if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' \
        ':(exclude)tests/data/**' ':(exclude)examples/**' ':(exclude,glob)**/*sample*')
fi
[ "${#files[@]}" -gt 0 ] || exit 0
if clang-format --dry-run -Werror "${files[@]}"; then
    echo "check-format: ${#files[@]} files as .clang-format lays them out"
else
    echo "check-format: the files above differ from .clang-format; run clang-format -i on them" >&2
    exit 1
fi
