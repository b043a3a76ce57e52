#!/bin/sh
# A fake indenter for auto update: --indent=N puts "[N]" before every line of
# the file named last on its command line, --mark puts "> " there; without
# either the text stays as it is. A run waits $PREVIEW_DELAY seconds first, and
# one that ends writes its options as a line to the file $PREVIEW_LOG names.
[ "$1" = "--help" ] && exit 0
prefix=
options=
for argument; do
    case $argument in
    --indent=*) prefix="$prefix[${argument#--indent=}]" options="$options $argument" ;;
    --mark) prefix="$prefix> " options="$options $argument" ;;
    esac
    file=$argument
done
[ -n "$PREVIEW_DELAY" ] && sleep "$PREVIEW_DELAY"
[ -n "$PREVIEW_LOG" ] && echo "ran$options" >>"$PREVIEW_LOG"
sed "s/^/$prefix/" "$file"
