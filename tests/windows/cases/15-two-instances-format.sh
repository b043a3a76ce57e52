# Two Notepad++ instances run "Indent text" at the same moment with a slow
# indenter: each run has a folder of its own, so each document gets its own
# text back, never the other's.
echo
echo "# Two Notepad++ instances formatting at once keep both texts"

x86_64-w64-mingw32-gcc -O2 -o "$windows_indenters/fake-slow.exe" \
    "$QUENFOLD_ROOT/tests/windows/slow-indenter.c"
cp "$QUENFOLD_ROOT/tests/windows/vesk_zz_slow.ini" "$windows_indenters/"
dir="$results/two-instances-format"
mkdir -p "$dir"
printf 'int first;\n' >"$dir/first.cpp"
printf 'int second;\nint more;\n' >"$dir/second.cpp"
select_indenter windows vesk_zz_slow.ini
wt_run "$dir/first.log" 60 "open=$(wt_winpath "$dir/first.cpp")" \
    "command=Quenfold>&Indent text" "save=save" "quit=1" &
first=$!
# The second starts while the first one's indenter still sleeps.
sleep 2
wt_run "$dir/second.log" 60 "open=$(wt_winpath "$dir/second.cpp")" \
    "command=Quenfold>&Indent text" "save=save" "quit=1" &
second=$!
wait "$first" && first_ok=1 || first_ok=0
wait "$second" && second_ok=1 || second_ok=0
if [ "$first_ok" != 1 ] || [ "$second_ok" != 1 ]; then
    fail two-instances-format "a Notepad++ run failed: $(wt_failure "$dir/first.log") / $(wt_failure "$dir/second.log")"
elif [ "$(cat "$dir/first.cpp")" != $'int first;\n// slow' ]; then
    fail two-instances-format "the first document holds: $(tr '\r\n' '  ' <"$dir/first.cpp")"
elif [ "$(cat "$dir/second.cpp")" != $'int second;\nint more;\n// slow' ]; then
    fail two-instances-format "the second document holds: $(tr '\r\n' '  ' <"$dir/second.cpp")"
elif [ -n "$(reports_of "$dir/first.log")$(reports_of "$dir/second.log")" ]; then
    fail two-instances-format "reported: $(reports_of "$dir/first.log") $(reports_of "$dir/second.log")"
else
    pass two-instances-format
fi
rm -f "$windows_indenters/vesk_zz_slow.ini"
