#!/bin/sh
# Calls phpcbf for Quenfold. The text comes on standard input, so a document is
# fixed whatever its extension. phpcbf exits with 1 when it fixed something and
# with 2 when some problems stayed unfixed; both times it still wrote the fixed
# text, and Quenfold would report the run as failed.
phpcbf "$@" -
status=$?
if [ "$status" -eq 1 ] || [ "$status" -eq 2 ]; then
    exit 0
fi
exit "$status"
