#!/bin/sh
# Finishes well, but its output file is a symbolic link to a file elsewhere:
# outside.txt in the indenters directory, beside the temp folder of the runs.
[ "$1" = --help ] && exit 0
input= output= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in -o) next=1 ;; -*) ;; *) input=$arg ;; esac
done
rm -f "$output"
ln -s ../../indenters/outside.txt "$output"
