#!/bin/sh
# A fake indenter that says which one it is and which file it was given.
[ "$1" = "--help" ] && exit 0
printf 'formatted by cpp: %s\n' "$1"
