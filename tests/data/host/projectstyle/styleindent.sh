#!/bin/sh
# A fake indenter that answers with the style file it was handed, or says it
# was given the window's parameters.
[ "$1" = "--help" ] && exit 0
for argument in "$@"; do
    case "$argument" in
    --style=*) cat "${argument#--style=}"; exit 0 ;;
    esac
done
echo "window parameters"
