# A read-only document: no run, one report, caret and view left alone.
echo
echo "# A read-only document is left alone"
dir="$results/read-only"
mkdir -p "$dir"
cp "$real/astyle/sample.cpp" "$dir/windows.cpp"
chmod a-w "$dir/windows.cpp"
select_indenter windows vesk_astyle.ini
if ! wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.cpp")" "select=0:0" \
    "command=Quenfold>&Indent text" "save=no" "quit=1"; then
    fail read-only "the Notepad++ run failed: $(wt_failure "$dir/driver.log")"
elif [ "$(reports_of "$dir/driver.log" | grep -c 'The document is read-only')" != 1 ]; then
    fail read-only "not told once; the log has: $(reports_of "$dir/driver.log" | head -c 300)"
elif ! grep -q '^command_done=1 .*sel=0:0 modified=0' "$dir/driver.log"; then
    fail read-only "the caret moved or the text changed: $(grep '^command_done' "$dir/driver.log")"
else
    pass read-only
fi
chmod u+w "$dir/windows.cpp"
