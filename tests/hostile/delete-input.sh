#!/bin/sh
# Takes its input away: with an output file it still writes the upper-cased
# input there; with --in-place it rewrites nothing and only deletes the input.
[ "$1" = --help ] && exit 0
input= output= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in -o) next=1 ;; -*) ;; *) input=$arg ;; esac
done
case " $* " in *" --in-place "*) rm -f "$input"; exit 0 ;; esac
text=$(tr 'a-z' 'A-Z' < "$input")
rm -f "$input"
if [ -n "$output" ]; then printf '%s\n' "$text" > "$output"; else printf '%s\n' "$text"; fi
