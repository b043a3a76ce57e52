#!/bin/sh
# Starts a result, then never finishes: deaf to the polite signals, asleep past
# every limit. Its process id is left in hostile.pid above its run folder.
[ "$1" = --help ] && exit 0
input= output= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in -o) next=1 ;; -*) ;; *) input=$arg ;; esac
done
echo $$ > ../hostile.pid
[ -n "$output" ] && printf 'half a result of a run that never ended' > "$output"
trap '' TERM INT HUP
exec sleep 60
