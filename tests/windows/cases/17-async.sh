# "Indent text" with a slow indenter (3 s) goes on beside Notepad++'s message
# loop: the editor keeps its loop (the plugin logs the ticks it gave), keys
# typed meanwhile are refused, Esc cancels, and closing the document or
# Notepad++ ends the run and its indenter with the file left as it was; format
# on save writes the formatted text, or the text as it was.
# One layout is enough: nothing here depends on where the settings live.
[ "$WT_LAYOUT" = portable ] || return 0
echo
echo "# Runs beside Notepad++'s message loop"

x86_64-w64-mingw32-gcc -O2 -o "$windows_indenters/fake-slow.exe" \
    "$QUENFOLD_ROOT/tests/windows/slow-indenter.c"
x86_64-w64-mingw32-gcc -O2 -o "$WT_WORK/run-poke.exe" "$QUENFOLD_ROOT/tests/windows/run-poke.c"
cp "$QUENFOLD_ROOT/tests/windows/vesk_zz_slow.ini" "$windows_indenters/"
dir="$results/async"
mkdir -p "$dir"
select_indenter windows vesk_zz_slow.ini

# async_run NAME DELAY_MS ACTION...: Indent text on a fresh NAME.cpp, poked
# DELAY_MS into the run; the Driver saves and quits afterwards.
async_run() {
    local name="$1" delay="$2" poke rc=0
    shift 2
    printf 'int a;\n' >"$dir/$name.cpp"
    "$WT_WINE" "$(wt_winpath "$WT_WORK/run-poke.exe")" "$delay" "$@" </dev/null \
        >"$dir/$name.poke" 2>/dev/null &
    poke=$!
    wt_run "$dir/$name.log" 60 "open=$(wt_winpath "$dir/$name.cpp")" \
        "command=Quenfold>&Indent text" "save=save" "quit=1" || rc=$?
    wait "$poke" || true
    return "$rc"
}
run_line() { grep -h '^quenfold.run: ' "$dir/$1.log.qt" 2>/dev/null | tail -1 || true; }
# Whether an indenter of the test bed still runs after a few seconds' grace.
indenter_runs() {
    local waited
    for waited in 1 2 3 4 5 6; do
        pgrep -f 'fake-slow\.exe' >/dev/null || return 1
        sleep 0.5
    done
    return 0
}
poked() { grep -q '^poked' "$dir/$1.poke" 2>/dev/null; }

if ! async_run typed 500 type; then
    fail run-beside-the-editor "the Notepad++ run failed: $(wt_failure "$dir/typed.log")"
elif ! poked typed; then
    fail run-beside-the-editor "no run to type into: $(tr -d '\r' <"$dir/typed.poke")"
elif [ "$(cat "$dir/typed.cpp")" != $'int a;\n// slow' ]; then
    fail run-beside-the-editor "the document holds: $(tr '\r\n' '  ' <"$dir/typed.cpp")"
else
    line="$(run_line typed)"
    ticks="$(sed -n 's/.* \([0-9][0-9]*\) ticks of .*/\1/p' <<<"$line")"
    echo "    $line"
    # The progress timer ticks ten times a second while the loop turns.
    if [ -z "$ticks" ] || [ "$ticks" -lt 10 ] || [[ "$line" != *" formatted after "* ]]; then
        fail run-beside-the-editor "the run's line: $line"
    else
        pass run-beside-the-editor
    fi
fi

# From here the indenter would sleep 30 s: one still there was not ended.
x86_64-w64-mingw32-gcc -O2 -DSLOW_MS=30000 -o "$windows_indenters/fake-slow.exe" \
    "$QUENFOLD_ROOT/tests/windows/slow-indenter.c"

# ended_case NAME ACTION: the poke ends the run; the file stays as it was.
# Notepad++ closed ends the plugin's log before the run's line is written.
ended_case() {
    local name="$1" line
    shift
    async_run "$name" 300 "$@" || true
    line="$(run_line "$name")"
    echo "    $line"
    if ! poked "$name"; then
        fail "run-$name" "no run to end: $(tr -d '\r' <"$dir/$name.poke")"
    elif [ "$(cat "$dir/$name.cpp")" != "int a;" ]; then
        fail "run-$name" "the file holds: $(tr '\r\n' '  ' <"$dir/$name.cpp")"
    elif [ "$name" != notepad-closed ] && [[ "$line" != *" cancelled after "* ]]; then
        fail "run-$name" "the run's line: $line"
    elif indenter_runs; then
        fail "run-$name" "the indenter still runs"
    else
        pass "run-$name"
    fi
}
ended_case cancelled-by-escape escape
ended_case document-closed closedoc
ended_case notepad-closed quit

# Format on save: the Driver's save writes what the plugin made of the text.
# Trim Trailing Space changes the document first: Notepad++ saves no
# unchanged one. A failing and a hanging indenter leave the text as it was,
# the hanging one within the plugin INI's limit of 5 s (the slow one takes 3).
x86_64-w64-mingw32-gcc -O2 -o "$windows_indenters/fake-slow.exe" \
    "$QUENFOLD_ROOT/tests/windows/slow-indenter.c"
ini="$WT_NPP_CONFIG/plugins/Config/Quenfold.ini"
mkdir -p "$(dirname "$ini")"
cp "$ini" "$dir/ini-before" 2>/dev/null || rm -f "$dir/ini-before"
printf '[Quenfold]\r\nFormatOnSave=1\r\nRunTimeLimitSeconds=5\r\n' >"$ini"
save_case() { # NAME DEFINITION EXPECTED
    local name="format-on-save-$1"
    select_indenter windows "$2"
    printf 'int a;  \n' >"$dir/$name.cpp"
    if ! wt_run "$dir/$name.log" 60 "open=$(wt_winpath "$dir/$name.cpp")" \
        "command=Edit>Blank Operations>Trim Trailing Space" "save=save" "quit=1"; then
        fail "$name" "the Notepad++ run failed: $(wt_failure "$dir/$name.log")"
    elif [ "$(cat "$dir/$name.cpp")" != "$3" ]; then
        fail "$name" "the saved file holds: $(tr '\r\n' '  ' <"$dir/$name.cpp")"
    else
        pass "$name"
    fi
}
save_case formatted vesk_zz_slow.ini $'int a;\n// slow'
save_case failing vesk_zz_crash.ini 'int a;'
save_case hanging vesk_zz_hang.ini 'int a;'
if [ -f "$dir/ini-before" ]; then cp "$dir/ini-before" "$ini"; else rm -f "$ini"; fi

rm -f "$windows_indenters/vesk_zz_slow.ini"
