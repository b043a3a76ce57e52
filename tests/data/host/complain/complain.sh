#!/bin/sh
# A failing indenter with a long UTF-8 report whose one useful line, naming
# its input file (the last argument), comes after 30 lines of progress.
[ "$1" = "--help" ] && exit 0
for argument; do file=$argument; done
i=1
while [ "$i" -le 30 ]; do
    printf 'inspecting \342\200\224 step %s\n' "$i" >&2
    i=$((i + 1))
done
printf '%s:2:1: error: \342\200\230int\342\200\231 unexpected\n' "$file" >&2
exit 1
