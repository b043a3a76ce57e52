#!/bin/sh
# A fake indenter that answers with the name of the file it was given.
[ "$1" = "--help" ] && exit 0
printf '%s\n' "$1"
