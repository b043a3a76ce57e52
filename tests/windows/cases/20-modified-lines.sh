# "Indent modified lines" makes the indenter's changes on the lines edited
# since the file was opened, as Notepad++'s change history marks them, and
# leaves every other line as it was, even where the indenter would change it.
# Change history is on in the test bed's configuration; what it marks does not
# depend on the layout: installed only.
[ "$WT_LAYOUT" = installed ] || return 0
echo
echo "# Indent modified lines"

dir="$results/modified-lines"
mkdir -p "$dir"
# astyle would put lines 3 to 5 at four blanks.
original=$'int main()\n{\n      int a = 1;\n      int b = 2;\n      int c = 3;\n    return a + b + c;\n}\n'
edited=$'int main()\n{\n      int a = 1;\n    int B = 2;\n      int c = 3;\n    return a + b + c;\n}\n'
select_indenter windows vesk_astyle.ini

# Byte 40 is the "b" of line 4: made a capital, the line is modified.
printf '%s' "$original" >"$dir/edited.cpp"
if ! wt_run "$dir/edited.log" 60 "open=$(wt_winpath "$dir/edited.cpp")" "select=40:41" \
    "command=Edit>Convert Case to>UPPERCASE" "command=Quenfold>Indent &modified lines" \
    "save=save" "quit=1"; then
    fail modified-lines "the Notepad++ run failed: $(wt_failure "$dir/edited.log")"
elif [ -n "$(reports_of "$dir/edited.log")" ]; then
    fail modified-lines "reported: $(reports_of "$dir/edited.log" | head -c 300)"
elif [ "$(cat "$dir/edited.cpp")" != "$(printf '%s' "$edited")" ]; then
    fail modified-lines "not only the edited line formatted: $(tr '\n' '|' <"$dir/edited.cpp")"
else
    pass modified-lines
fi

# Nothing edited: nothing to format.
printf '%s' "$original" >"$dir/untouched.cpp"
if ! wt_run "$dir/untouched.log" 60 "open=$(wt_winpath "$dir/untouched.cpp")" \
    "command=Quenfold>Indent &modified lines" "save=save" "quit=1"; then
    fail modified-lines-none "the Notepad++ run failed: $(wt_failure "$dir/untouched.log")"
elif [ "$(cat "$dir/untouched.cpp")" != "$(printf '%s' "$original")" ]; then
    fail modified-lines-none "an unedited file changed: $(tr '\n' '|' <"$dir/untouched.cpp")"
else
    pass modified-lines-none
fi
