#!/bin/sh
# Finishes at once with a result, but leaves a child behind that keeps the
# output pipes open; its process id is left in background.pid.
sleep 30 &
echo $! > background.pid
printf 'formatted by a parent'
