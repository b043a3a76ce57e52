#!/bin/sh
# Runs past every limit, waiting on a background child that keeps the output
# pipes open. Both process ids are left in $FAKE_STATE_DIR, else in the
# working directory.
echo $$ > "${FAKE_STATE_DIR:-.}/sleeper.pid"
sleep 30 &
echo $! > "${FAKE_STATE_DIR:-.}/sleeper-child.pid"
wait
