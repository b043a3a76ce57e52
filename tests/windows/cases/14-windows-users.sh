# Smaller things a Windows user meets: a U+FEFF at the start of the text, a
# definition that needs a POSIX shell, the configuration file's buttons.
echo
echo "# A U+FEFF in the text, Tidy without a shell, the window's buttons"
dir="$results/leading-feff"
mkdir -p "$dir"
# The file's own byte-order mark, which Notepad++ keeps apart, then the text's U+FEFF.
cp "$real/astyle/sample.cpp" "$dir/linux.cpp"
select_indenter linux vesk_astyle.ini
linux_format "$dir/linux.cpp" || fail leading-feff "the Linux host failed"
{ printf '\xEF\xBB\xBF\xEF\xBB\xBF'; cat "$real/astyle/sample.cpp"; } >"$dir/windows.cpp"
{ printf '\xEF\xBB\xBF\xEF\xBB\xBF'; cat "$dir/linux.cpp"; } >"$dir/expected.cpp"
select_indenter windows vesk_astyle.ini
if ! wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.cpp")" \
    "command=Quenfold>&Indent text" "save=save" "quit=1"; then
    fail leading-feff "the Notepad++ run failed: $(wt_failure "$dir/driver.log")"
elif ! cmp -s "$dir/expected.cpp" "$dir/windows.cpp"; then
    fail leading-feff "the file starts with: $(head -c 12 "$dir/windows.cpp" | od -An -tx1)"
else
    pass leading-feff
fi

dir="$results/tidy-without-shell"
mkdir -p "$dir"
printf '<html><body><p>x</p></body></html>\r\n' >"$dir/windows.html"
cp "$dir/windows.html" "$dir/input.html"
select_indenter windows vesk_tidy.ini
if ! wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.html")" \
    "command=Quenfold>&Indent text" "save=save" "quit=1"; then
    fail tidy-without-shell "the Notepad++ run failed: $(wt_failure "$dir/driver.log")"
elif ! cmp -s "$dir/input.html" "$dir/windows.html"; then
    fail tidy-without-shell "the text changed"
elif ! reports_of "$dir/driver.log" | grep -q 'HTML Tidy.*needs a POSIX shell'; then
    fail tidy-without-shell "the log has: $(reports_of "$dir/driver.log" | head -c 300)"
elif reports_of "$dir/driver.log" | grep -q 'quenfold-tidy'; then
    fail tidy-without-shell "the report names quenfold-tidy"
else
    pass tidy-without-shell
fi

# Load, Save and Reset of a configuration file in sight (look at the screenshot).
dir="$results/window-buttons"
mkdir -p "$dir"
cp "$real/astyle/sample.cpp" "$dir/windows.cpp"
select_indenter windows vesk_astyle.ini
wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.cpp")" \
    "command=Quenfold>&Show Parameter Settings" "save=no" "quit=0" &
npp_run=$!
window="$(find_window Quenfold)"
if [ -z "$window" ]; then
    fail window-buttons "no window titled \"Quenfold\" appeared"
else
    sleep 1
    import -window "$window" "$dir/parameter-window.png"
    pass window-buttons
fi
wt_stop
wait "$npp_run" || true
wt_start
