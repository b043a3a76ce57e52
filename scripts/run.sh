#!/usr/bin/env bash
# Installs what is missing, builds, and opens the editor host with the plugin on
# a sample file. Without a display it formats a copy of the sample and prints it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quenfold_ensure_packages "${QUENFOLD_PACKAGES[@]}"
quenfold_build
host="$QUENFOLD_BUILD/dist/quenfold-host"
sample="$QUENFOLD_ROOT/examples/sample.cpp"
if [ ! -x "$host" ]; then
    echo "Built into $QUENFOLD_BUILD (the editor host is not part of this build yet)."
    exit 0
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$host" "$sample"
fi
copy="$(mktemp --suffix=.cpp)"
cp "$sample" "$copy"
echo "No display: formatting a copy of $sample in batch mode."
status=0
"$host" --format "$copy" || status=$?
cat "$copy"
rm -f "$copy"
exit "$status"
