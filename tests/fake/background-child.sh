#!/bin/sh
# Finishes at once with a result, but leaves a child behind that keeps the
# output pipes open; its process id is left in background.pid in
# $FAKE_STATE_DIR (else its working directory).
sleep 30 &
echo $! > "${FAKE_STATE_DIR:-.}/background.pid"
printf 'formatted by a parent'
