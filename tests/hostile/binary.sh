#!/bin/sh
# Finishes well, but what it writes is no text: invalid UTF-8 and NUL bytes.
[ "$1" = --help ] && exit 0
input= output= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in -o) next=1 ;; -*) ;; *) input=$arg ;; esac
done
if [ -n "$output" ]; then exec > "$output"; fi
printf 'int main\377\376(\000) { \200\300\001 }\n'
