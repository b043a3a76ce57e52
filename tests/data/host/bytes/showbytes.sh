#!/bin/sh
# Prints the bytes of the file named last on its command line in hex, so that
# a test sees exactly what an indenter was given.
[ "$1" = "--help" ] && exit 0
for argument; do
    file=$argument
done
od -An -v -tx1 "$file" | tr -d ' \n'
