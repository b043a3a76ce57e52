#!/bin/sh
# Calls phpcbf for Quenfold. The text comes on standard input, so a document is
# fixed whatever its extension. phpcbf exits with 1 when it fixed something and
# with 2 when some problems stayed unfixed, both times with the fixed text
# written; the definition counts those codes as success (successExitCodes).
# Without a standard phpcbf takes a phpcs.xml from the folder it runs in or any
# folder above it, which anyone may have put into a shared temporary folder and
# which can run PHP code of its own; PEAR is what phpcbf uses when it finds none.
standard=--standard=PEAR
for argument in "$@"; do
    case $argument in
    --standard=*) standard= ;;
    esac
done
exec phpcbf $standard "$@" -
