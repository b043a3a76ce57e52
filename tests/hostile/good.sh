#!/bin/sh
# A well-behaved indenter: upper-cases its input file into the output file after
# -o, over the input file with --in-place, or onto standard output.
[ "$1" = --help ] && exit 0
input= output= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in -o) next=1 ;; -*) ;; *) input=$arg ;; esac
done
case " $* " in *" --in-place "*) text=$(tr 'a-z' 'A-Z' < "$input"); printf '%s\n' "$text" > "$input"; exit 0 ;; esac
if [ -n "$output" ]; then tr 'a-z' 'A-Z' < "$input" > "$output"; else tr 'a-z' 'A-Z' < "$input"; fi
