# The JavaScript engine runs beside Notepad++'s message loop, as a program
# does: the HTML Beautifier with the window's values gives the editor's loop
# its ticks and Linux's bytes, and Esc stops a script that would never end.
# One layout: where the settings live plays no part.
[ "$WT_LAYOUT" = installed ] || return 0
echo
echo "# JavaScript runs beside Notepad++'s message loop"

dir="$results/javascript-beside"
mkdir -p "$dir"
[ -x "$WT_WORK/run-poke.exe" ] \
    || x86_64-w64-mingw32-gcc -O2 -o "$WT_WORK/run-poke.exe" "$QUENFOLD_ROOT/tests/windows/run-poke.c"
js_run_line() { grep -h '^quenfold.run: ' "$1.qt" 2>/dev/null | tail -1 || true; }

# About 200 000 characters: a run of a few seconds in the engine (Linux may hand it to
# Node.js, which gives the same bytes).
html="$dir/input.html"
: >"$html"
while [ "$(wc -c <"$html")" -lt 200000 ]; do cat "$real/htmlbeautify/sample.html" >>"$html"; done
cp "$html" "$dir/linux.html"
cp "$html" "$dir/windows.html"
values=(indent_with_tabs=true indent_inner_html=true indent_scripts=separate)
select_indenter linux vesk_htmlbeautify.ini
printf '%s\n' "${values[@]}" >"$linux_copy/plugins/vesk/config/htmlbeautify.cfg"
select_indenter windows vesk_htmlbeautify.ini
printf '%s\r\n' "${values[@]}" >"$windows_settings/htmlbeautify.cfg"
if ! linux_format "$dir/linux.html"; then
    fail htmlbeautify-beside-the-editor "the Linux host failed: $(cat "$dir/linux.html.reports")"
elif ! wt_run "$dir/html.log" 60 "open=$(wt_winpath "$dir/windows.html")" \
    "command=Quenfold>&Indent text" "save=save" "quit=1"; then
    fail htmlbeautify-beside-the-editor "the Notepad++ run failed: $(wt_failure "$dir/html.log")"
elif [ -n "$(reports_of "$dir/html.log")" ]; then
    fail htmlbeautify-beside-the-editor "reported: $(reports_of "$dir/html.log" | head -c 300)"
elif ! cmp -s "$dir/linux.html" "$dir/windows.html"; then
    fail htmlbeautify-beside-the-editor "differs from Linux: $(diff "$dir/linux.html" "$dir/windows.html" | head -5 | tr '\n' ' ')"
else
    line="$(js_run_line "$dir/html.log")"
    ticks="$(sed -n 's/.* \([0-9][0-9]*\) ticks of .*/\1/p' <<<"$line")"
    echo "    $line"
    # The progress timer ticks ten times a second while the loop turns; the
    # engine's library holds the loop while it loads at the first run.
    if [ -z "$ticks" ] || [ "$ticks" -lt 10 ] || [[ "$line" != *" formatted after "* ]]; then
        fail htmlbeautify-beside-the-editor "the run's line: $line"
    else
        pass htmlbeautify-beside-the-editor
    fi
fi

# A script busy until it is stopped, well within its definition's limit of 20 s.
cp "$QUENFOLD_ROOT/tests/data/host/slowscript/"* "$windows_indenters/"
select_indenter windows vesk_slowscript.ini
printf 'forever;\n' >"$dir/forever.slowjs"
"$WT_WINE" "$(wt_winpath "$WT_WORK/run-poke.exe")" 300 escape </dev/null \
    >"$dir/forever.poke" 2>/dev/null &
poke=$!
wt_run "$dir/forever.log" 60 "open=$(wt_winpath "$dir/forever.slowjs")" \
    "command=Quenfold>&Indent text" "save=save" "quit=1" || true
wait "$poke" || true
line="$(js_run_line "$dir/forever.log")"
echo "    $line"
if ! grep -q '^poked' "$dir/forever.poke"; then
    fail javascript-cancelled-by-escape "no run to end: $(tr -d '\r' <"$dir/forever.poke")"
elif [ "$(cat "$dir/forever.slowjs")" != "forever;" ]; then
    fail javascript-cancelled-by-escape "the file holds: $(tr '\r\n' '  ' <"$dir/forever.slowjs")"
elif [[ "$line" != *" cancelled after "* ]]; then
    fail javascript-cancelled-by-escape "the run's line: $line"
else
    pass javascript-cancelled-by-escape
fi
rm -f "$windows_indenters/vesk_slowscript.ini" "$windows_indenters/slowscript.js"
