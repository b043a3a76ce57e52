#!/bin/sh
# A failing indenter: says why on standard error and exits with 3.
[ "$1" = "--help" ] && exit 0
echo "failing: cannot format this" >&2
exit 3
