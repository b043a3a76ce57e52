#!/bin/sh
# Finishes well but leaves its output empty: an empty output file after -o, an
# emptied input file with --in-place, or nothing on standard output.
[ "$1" = --help ] && exit 0
input= output= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in -o) next=1 ;; -*) ;; *) input=$arg ;; esac
done
case " $* " in *" --in-place "*) : > "$input"; exit 0 ;; esac
[ -n "$output" ] && : > "$output"
exit 0
