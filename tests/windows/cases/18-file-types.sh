# Each document is formatted by the indenter of its type without touching the
# chooser, an untitled one by its language; a project's own .astylerc or
# uncrustify.cfg above the document decides the result, as in the Linux host.
# The choices live in files that both layouts keep alike: installed only.
[ "$WT_LAYOUT" = installed ] || return 0
echo
echo "# The indenter of the document's type, and the project's configuration file"

for tag in cpp py; do
    x86_64-w64-mingw32-gcc -O2 -DTAG="\"$tag\"" -o "$windows_indenters/${tag}indent.exe" \
        "$QUENFOLD_ROOT/tests/windows/tag-indenter.c"
done
filetypes="$QUENFOLD_ROOT/tests/data/host/filetypes"
dir="$results/file-types"
mkdir -p "$dir"
cp "$filetypes/vesk_a-cpp.ini" "$windows_indenters/"
select_indenter windows vesk_a-cpp.ini
cp "$filetypes/vesk_b-py.ini" "$windows_indenters/"
rm -f "$WT_NPP_CONFIG/plugins/Config/Quenfold.ini"

# Two tabs in turn: first the Python file, then the C++ one, each its own.
by_type() { # NAME FILE EXPECTED
    printf 'text\n' >"$dir/$2"
    if ! wt_run "$dir/$1.log" 60 "open=$(wt_winpath "$dir/$2")" \
        "command=Quenfold>&Indent text" "save=save" "quit=1"; then
        fail "$1" "the Notepad++ run failed: $(wt_failure "$dir/$1.log")"
    elif [ -n "$(reports_of "$dir/$1.log")" ]; then
        fail "$1" "reported: $(reports_of "$dir/$1.log" | head -c 300)"
    elif [ "$(tr -d '\r' <"$dir/$2")" != "$3" ]; then
        fail "$1" "the document holds: $(tr '\r\n' '  ' <"$dir/$2")"
    else
        pass "$1"
    fi
}
by_type python-by-its-type tool.py "formatted by py: quenfoldin.py"
by_type cpp-by-its-type main.cpp "formatted by cpp: quenfoldin.cpp"
by_type python-again-after-cpp other.py "formatted by py: quenfoldin.py"

# An untitled document in Python: its language stands for its extension.
printf '' >"$dir/empty.txt"
: >"$dir/tags.log"
if ! FAKE_TAG_LOG="$(wt_winpath "$dir/tags.log")" wt_run "$dir/untitled.log" 60 \
    "open=$(wt_winpath "$dir/empty.txt")" "command=File>New" "command=Language>P>Python" \
    "command=Quenfold>&Indent text" "save=no" "quit=1"; then
    fail untitled-by-its-language "the Notepad++ run failed: $(wt_failure "$dir/untitled.log")"
elif ! grep -q '^formatted by py: quenfoldin.py' "$dir/tags.log"; then
    fail untitled-by-its-language "the tools said: $(tr '\r\n' '  ' <"$dir/tags.log")"
else
    pass untitled-by-its-language
fi
rm -f "$windows_indenters/vesk_a-cpp.ini" "$windows_indenters/vesk_b-py.ini"

# A project folder: the tool's own file two folders above the document.
project_config() { # NAME DEFINITION CONFIG-NAME CONFIG-TEXT
    local name="$1" side
    for side in linux windows; do
        rm -rf "$dir/$name-$side"
        mkdir -p "$dir/$name-$side/src/deep"
        printf '%b' "$4" >"$dir/$name-$side/$3"
        cp "$real/astyle/sample.cpp" "$dir/$name-$side/src/deep/sample.cpp"
    done
    select_indenter linux "$2"
    linux_format "$dir/$name-linux/src/deep/sample.cpp" || {
        fail "$name" "the Linux host failed: $(cat "$dir/$name-linux/src/deep/sample.cpp.reports")"
        return
    }
    select_indenter windows "$2"
    if ! wt_run "$dir/$name.log" 60 "open=$(wt_winpath "$dir/$name-windows/src/deep/sample.cpp")" \
        "command=Quenfold>&Indent text" "save=save" "quit=1"; then
        fail "$name" "the Notepad++ run failed: $(wt_failure "$dir/$name.log")"
    elif [ -n "$(reports_of "$dir/$name.log")" ]; then
        fail "$name" "reported: $(reports_of "$dir/$name.log" | head -c 300)"
    elif ! grep -q '^       ' "$dir/$name-windows/src/deep/sample.cpp"; then
        fail "$name" "the project's indent of 7 is not in the result"
    elif ! cmp -s "$dir/$name-linux/src/deep/sample.cpp" "$dir/$name-windows/src/deep/sample.cpp"; then
        fail "$name" "differs from Linux: $(diff "$dir/$name-linux/src/deep/sample.cpp" "$dir/$name-windows/src/deep/sample.cpp" | head -5 | tr '\n' ' ')"
    else
        pass "$name"
    fi
}
project_config project-astylerc vesk_astyle.ini .astylerc 'indent=spaces=7\n'
project_config project-uncrustify-cfg vesk_uncrustify.ini uncrustify.cfg 'indent_columns = 7\n'
