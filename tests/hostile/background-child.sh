#!/bin/sh
# Formats well and finishes at once, but leaves a child behind that holds its
# standard output and error open; the child's process id is left in child.pid
# above its run folder.
[ "$1" = --help ] && exit 0
input= output= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in -o) next=1 ;; -*) ;; *) input=$arg ;; esac
done
sleep 30 &
echo $! > ../child.pid
if [ -n "$output" ]; then tr 'a-z' 'A-Z' < "$input" > "$output"; else tr 'a-z' 'A-Z' < "$input"; fi
