#!/bin/sh
# Exits with 3 after some console output. With --write as first argument it
# also writes a result to the file after -o, as indenters that warn do.
write=
if [ "$1" = --write ]; then write=1; shift; fi
next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    [ "$arg" = -o ] && next=1
done
printf 'exit3 says <hello> & "bye"'
printf 'exit3 complains\nabout two lines' >&2
if [ -n "$write" ] && [ -n "$output" ]; then
    printf 'result despite warnings' > "$output"
fi
exit 3
