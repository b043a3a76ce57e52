#!/bin/sh
# Pours 200 MB into the output file after -o, or onto standard output, or with
# --stderr onto standard error, and finishes well if it gets the chance.
[ "$1" = --help ] && exit 0
input= output= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in -o) next=1 ;; -*) ;; *) input=$arg ;; esac
done
case " $* " in *" --stderr "*) yes 'int flood;' | head -c 200000000 >&2; exit 0 ;; esac
if [ -n "$output" ]; then yes 'int flood;' | head -c 200000000 > "$output"; else yes 'int flood;' | head -c 200000000; fi
