#!/bin/sh
# Writes a partial result, then dies of a segmentation fault.
ulimit -c 0 2>/dev/null
for arg in "$@"; do output=$arg; done
printf 'half a result' > "$output"
printf 'partial output'
kill -SEGV $$
