# Only the changed lines are replaced: the caret stays on its character, a
# bookmark on an unchanged line stays, one undo takes the format back, and the
# document in the second view is the one formatted when it has the focus. What
# Notepad++ keeps is the same in both layouts: installed only.
[ "$WT_LAYOUT" = installed ] || return 0
echo
echo "# The user's place kept, in the document in front"

dir="$results/apply"
mkdir -p "$dir"
# astyle changes line 4 only (two blanks fewer).
original=$'int main()\n{\n    int a = 1;\n      int b = 2;\n    int c = 3;\n    return a + b + c;\n}\n'
formatted=$'int main()\n{\n    int a = 1;\n    int b = 2;\n    int c = 3;\n    return a + b + c;\n}\n'
select_indenter windows vesk_astyle.ini

# The driver's state after the command named: "sel=START:END modified=M".
state_after() { # LOG COMMAND
    grep -A1 -F "command=$2 " "$1" | grep '^command_done=' | head -1 | grep -o 'sel=.*'
}

# Caret in line 5 at column 8 (byte 53), bookmarked; after the format the
# bookmarked line is removed, which shows where the bookmark stayed.
printf '%s' "$original" >"$dir/place.cpp"
if ! wt_run "$dir/place.log" 60 "open=$(wt_winpath "$dir/place.cpp")" "select=53:53" \
    "command=Search>Bookmark>Toggle Bookmark" "command=Quenfold>&Indent text" \
    "command=Search>Bookmark>Remove Bookmarked Lines" "save=save" "quit=1"; then
    fail place-kept "the Notepad++ run failed: $(wt_failure "$dir/place.log")"
elif [ -n "$(reports_of "$dir/place.log")" ]; then
    fail place-kept "reported: $(reports_of "$dir/place.log" | head -c 300)"
elif [ "$(state_after "$dir/place.log" 'Quenfold>&Indent text')" != 'sel=51:51 modified=1' ]; then
    fail place-kept "the caret is not on its character: $(state_after "$dir/place.log" 'Quenfold>&Indent text')"
elif [ "$(cat "$dir/place.cpp")" != "$(printf '%s' "$formatted" | sed '5d')" ]; then
    fail place-kept "the bookmark moved, or the text is not astyle's: $(tr '\n' '|' <"$dir/place.cpp")"
else
    pass place-kept
fi

printf '%s' "$original" >"$dir/undo.cpp"
if ! wt_run "$dir/undo.log" 60 "open=$(wt_winpath "$dir/undo.cpp")" "select=53:53" \
    "command=Quenfold>&Indent text" "command=Edit>Undo" "save=save" "quit=1"; then
    fail one-undo "the Notepad++ run failed: $(wt_failure "$dir/undo.log")"
elif [ "$(state_after "$dir/undo.log" 'Quenfold>&Indent text')" != 'sel=51:51 modified=1' ]; then
    fail one-undo "not formatted: $(state_after "$dir/undo.log" 'Quenfold>&Indent text')"
elif [ "$(state_after "$dir/undo.log" 'Edit>Undo' | grep -o 'modified=.*')" != 'modified=0' ] \
    || [ "$(cat "$dir/undo.cpp")" != "$(printf '%s' "$original")" ]; then
    fail one-undo "one undo did not bring the original back: $(state_after "$dir/undo.log" 'Edit>Undo')"
else
    pass one-undo
fi

# The document moved into the second view has the focus there; the main view
# is left with an empty new document.
printf '%s' "$original" >"$dir/second.cpp"
if ! wt_run "$dir/second.log" 60 "open=$(wt_winpath "$dir/second.cpp")" \
    "command=View>Move/Clone Current Document>Move to Other View" \
    "command=Quenfold>&Indent text" "save=save" "quit=1"; then
    fail second-view "the Notepad++ run failed: $(wt_failure "$dir/second.log")"
elif [ -n "$(reports_of "$dir/second.log")" ]; then
    fail second-view "reported: $(reports_of "$dir/second.log" | head -c 300)"
elif [ "$(cat "$dir/second.cpp")" != "$(printf '%s' "$formatted")" ]; then
    fail second-view "the second view's document holds: $(tr '\n' '|' <"$dir/second.cpp")"
else
    pass second-view
fi
