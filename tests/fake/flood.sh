#!/bin/sh
# Writes without end to the channel named by its first argument: stdout,
# stderr, or file (the file after -o).
case $1 in
    stdout) exec cat /dev/zero ;;
    stderr) exec cat /dev/zero >&2 ;;
    file)
        next=
        for arg in "$@"; do
            if [ -n "$next" ]; then output=$arg; next=; continue; fi
            [ "$arg" = -o ] && next=1
        done
        head -c 70000000 /dev/zero > "$output" ;;
esac
