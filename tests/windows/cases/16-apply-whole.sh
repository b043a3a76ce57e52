# A large document of which every line changes is put back as one text: the
# result is astyle's byte for byte, the caret stays on its line and text, and
# one undo brings the original back. Installed only, as the other apply cases.
[ "$WT_LAYOUT" = installed ] || return 0
echo
echo "# A large document changed on every line"

dir="$results/apply-whole"
mkdir -p "$dir"
select_indenter windows vesk_astyle.ini

# 70 000 declarations indented by two blanks, which astyle takes away.
awk 'BEGIN { for (i = 0; i < 70000; ++i) printf "  int a%d = %d;\n", i, i }' >"$dir/original.cpp"
sed 's/^  //' "$dir/original.cpp" >"$dir/expected.cpp"
# The caret on line 40 000, after "  int": the same text is two bytes nearer the
# line's start once formatted, and every line before it is two bytes shorter.
line_start="$(head -n 40000 "$dir/original.cpp" | wc -c)"
caret=$((line_start + 5))
moved=$((caret - 2 * 40000 - 2))

whole_state_after() { # LOG COMMAND
    grep -A1 -F "command=$2 " "$1" | grep '^command_done=' | head -1 | grep -o 'sel=.*'
}

cp "$dir/original.cpp" "$dir/format.cpp"
if ! wt_run "$dir/format.log" 120 "open=$(wt_winpath "$dir/format.cpp")" "select=$caret:$caret" \
    "command=Quenfold>&Indent text" "save=save" "quit=1"; then
    fail whole-text-put-back "the Notepad++ run failed: $(wt_failure "$dir/format.log")"
elif [ -n "$(reports_of "$dir/format.log")" ]; then
    fail whole-text-put-back "reported: $(reports_of "$dir/format.log" | head -c 300)"
elif ! cmp -s "$dir/format.cpp" "$dir/expected.cpp"; then
    fail whole-text-put-back "the text is not astyle's: $(cmp "$dir/format.cpp" "$dir/expected.cpp" 2>&1)"
elif [ "$(whole_state_after "$dir/format.log" 'Quenfold>&Indent text')" != "sel=$moved:$moved modified=1" ]; then
    fail whole-text-put-back "the caret is not on its text: $(whole_state_after "$dir/format.log" 'Quenfold>&Indent text') (expected $moved)"
else
    pass whole-text-put-back
fi

cp "$dir/original.cpp" "$dir/undo.cpp"
if ! wt_run "$dir/undo.log" 120 "open=$(wt_winpath "$dir/undo.cpp")" \
    "command=Quenfold>&Indent text" "command=Edit>Undo" "save=save" "quit=1"; then
    fail whole-text-one-undo "the Notepad++ run failed: $(wt_failure "$dir/undo.log")"
elif [ "$(whole_state_after "$dir/undo.log" 'Edit>Undo' | grep -o 'modified=.*')" != 'modified=0' ] \
    || ! cmp -s "$dir/undo.cpp" "$dir/original.cpp"; then
    fail whole-text-one-undo "one undo did not bring the original back: $(whole_state_after "$dir/undo.log" 'Edit>Undo')"
else
    pass whole-text-one-undo
fi
