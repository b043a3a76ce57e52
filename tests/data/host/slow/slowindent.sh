#!/bin/sh
# A slow fake indenter: waits two seconds before it reads the file named last on
# its command line, then writes it to standard output with "> " before every
# line. Two editors formatting at once both run while the other waits.
[ "$1" = "--help" ] && exit 0
for argument; do
    file=$argument
done
sleep 2
sed 's/^/> /' "$file"
