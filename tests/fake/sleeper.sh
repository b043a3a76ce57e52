#!/bin/sh
# Runs past every limit, waiting on a background child that keeps the output
# pipes open. Both process ids are left in the working directory.
echo $$ > sleeper.pid
sleep 30 &
echo $! > sleeper-child.pid
wait
