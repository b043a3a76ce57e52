#!/bin/sh
# Finishes well, but its output file name is a directory, with a file in it.
[ "$1" = --help ] && exit 0
input= output= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in -o) next=1 ;; -*) ;; *) input=$arg ;; esac
done
rm -f "$output"
mkdir -p "$output"
echo inside > "$output/inside.txt"
