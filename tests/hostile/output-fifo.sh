#!/bin/sh
# Finishes well, but leaves a named pipe with no writer as its output file.
[ "$1" = --help ] && exit 0
input= output= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in -o) next=1 ;; -*) ;; *) input=$arg ;; esac
done
rm -f "$output"
mkfifo "$output"
