#!/bin/sh
# Writes half a result, then dies of a segmentation fault.
[ "$1" = --help ] && exit 0
input= output= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in -o) next=1 ;; -*) ;; *) input=$arg ;; esac
done
ulimit -c 0 2>/dev/null
if [ -n "$output" ]; then printf 'half a result' > "$output"; else printf 'half a result'; fi
kill -SEGV $$
