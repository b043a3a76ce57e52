#!/bin/sh
# A fake indenter: writes the file named last on its command line to standard
# output with "> " in front of every line, so that each run leaves a visible
# mark, except lines that start with "=", which it leaves as they are. --upper
# also turns ASCII letters into capitals. Bytes are kept as they are otherwise.
# A text holding a line "!" is refused (exit 1).
[ "$1" = "--help" ] && exit 0
LC_ALL=C
export LC_ALL
upper=no
for argument; do
    [ "$argument" = "--upper" ] && upper=yes
    file=$argument
done
if grep -qx '!' "$file"; then
    echo "fakeindent: refused" >&2
    exit 1
fi
if [ "$upper" = yes ]; then
    sed '/^=/!s/^/> /' "$file" | tr a-z A-Z
else
    sed '/^=/!s/^/> /' "$file"
fi
