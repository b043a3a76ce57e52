# Old-Mac documents (CR only) keep their line ends with every indenter that
# runs on Windows; a selection without a line end in a CRLF document gets none.
echo
echo "# Line ends the tools would change"
cr_only() { # NAME DEFINITION SAMPLE
    local name="$1" dir="$results/$1" ext="${3##*.}"
    mkdir -p "$dir"
    tr '\n' '\r' <"$3" >"$dir/input.$ext"
    cp "$dir/input.$ext" "$dir/linux.$ext"
    cp "$dir/input.$ext" "$dir/windows.$ext"
    select_indenter linux "$2"
    linux_format "$dir/linux.$ext" || {
        fail "$name" "the Linux host failed: $(cat "$dir/linux.$ext.reports")"
        return
    }
    select_indenter windows "$2"
    if ! wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.$ext")" \
        "command=Quenfold>&Indent text" "save=save" "quit=1"; then
        fail "$name" "the Notepad++ run failed: $(wt_failure "$dir/driver.log")"
    elif [ -n "$(reports_of "$dir/driver.log")" ]; then
        fail "$name" "reported: $(reports_of "$dir/driver.log" | head -c 300)"
    elif cmp -s "$dir/input.$ext" "$dir/windows.$ext"; then
        fail "$name" "the text did not change"
    elif [ "$(tr -cd '\n' <"$dir/windows.$ext" | wc -c)" != 0 ] \
        || [ "$(tr -cd '\n' <"$dir/linux.$ext" | wc -c)" != 0 ]; then
        fail "$name" "a line feed appeared"
    elif ! cmp -s "$dir/linux.$ext" "$dir/windows.$ext"; then
        fail "$name" "differs from Linux"
    else
        pass "$name"
    fi
}
cr_only astyle-cr-only vesk_astyle.ini "$real/astyle/sample.cpp"
cr_only uncrustify-cr-only vesk_uncrustify.ini "$real/uncrustify/sample.cpp"
cr_only indent-cr-only vesk_indent.ini "$real/indent/sample.c"

# GNU indent ends every text with a line feed; the selection "int  x ;" had none.
dir="$results/selection-without-line-end"
mkdir -p "$dir"
printf 'int  x ;\r\nint y;\r\n' >"$dir/input.c"
cp "$dir/input.c" "$dir/linux.c"
cp "$dir/input.c" "$dir/windows.c"
select_indenter linux vesk_indent.ini
linux_format "$dir/linux.c" 0:8 || fail selection-without-line-end "the Linux host failed"
select_indenter windows vesk_indent.ini
if ! wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.c")" "select=0:8" \
    "command=Quenfold>&Indent text" "save=save" "quit=1"; then
    fail selection-without-line-end "the Notepad++ run failed: $(wt_failure "$dir/driver.log")"
elif [ "$(cat "$dir/windows.c")" != $'int x;\r\nint y;\r' ]; then
    fail selection-without-line-end "the document is now: $(od -c "$dir/windows.c" | head -3 | tr '\n' ' ')"
elif ! cmp -s "$dir/linux.c" "$dir/windows.c"; then
    fail selection-without-line-end "differs from Linux: $(od -c "$dir/linux.c" | head -2 | tr '\n' ' ')"
else
    pass selection-without-line-end
fi
