#!/bin/sh
# Calls tidy for Quenfold. Tidy exits with 1 when it only had warnings and
# still wrote its output; Quenfold would report that as a failed run.
tidy "$@"
status=$?
if [ "$status" -eq 1 ]; then
    exit 0
fi
exit "$status"
