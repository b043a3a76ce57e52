#!/bin/sh
# A fake indenter that says which one it is and which file it was given.
[ "$1" = "--help" ] && exit 0
printf 'formatted by py: %s\n' "$1"
