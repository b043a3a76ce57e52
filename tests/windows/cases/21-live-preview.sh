# Auto update in Notepad++ as a live preview, used with the keyboard on the
# virtual display: a check box clicked starts a one-second run, a number typed
# meanwhile cancels it once the typing pauses, and the tool ends a run only for
# the newest values; the series formats the text as it was before it, and one
# undo (SCI_UNDO) gives that text back.
# One layout is enough: nothing here depends on where the settings live.
[ "$WT_LAYOUT" = portable ] || return 0
echo
echo "# Auto update as a live preview"

x86_64-w64-mingw32-gcc -O2 -o "$windows_indenters/fake-preview.exe" \
    "$QUENFOLD_ROOT/tests/windows/preview-indenter.c"
x86_64-w64-mingw32-gcc -O2 -o "$WT_WORK/editor-poke.exe" "$QUENFOLD_ROOT/tests/windows/editor-poke.c"
cp "$QUENFOLD_ROOT/tests/windows/vesk_zz_preview.ini" "$windows_indenters/"
dir="$results/live-preview"
mkdir -p "$dir"
select_indenter windows vesk_zz_preview.ini
printf 'int a;\nint b;\n' >"$dir/preview.cpp"
runs="$dir/runs.log"
rm -f "$runs"
poke() { "$WT_WINE" "$(wt_winpath "$WT_WORK/editor-poke.exe")" "$@" </dev/null >/dev/null 2>&1; }
# Waits up to about 15 s for the tool to have ended $1 runs.
runs_ended() {
    for _ in $(seq 60); do
        [ -f "$runs" ] && [ "$(wc -l <"$runs")" -ge "$1" ] && return 0
        sleep 0.25
    done
    return 1
}
# The document as Notepad++ saves it now.
saved() {
    poke save
    sleep 0.5
    cat "$dir/preview.cpp"
}

PREVIEW_LOG="$(wt_winpath "$runs")" wt_run "$dir/driver.log" 90 \
    "open=$(wt_winpath "$dir/preview.cpp")" "command=Quenfold>&Enable Text Auto Update" \
    "save=no" "quit=0" &
npp_run=$!
window="$(find_window Quenfold)"
if [ -z "$window" ] || ! runs_ended 1; then
    fail live-preview "no window, or no run when auto update was turned on: $(cat "$runs" 2>/dev/null)"
else
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    sleep 0.5
    # Mark on starts a run; the number typed during it cancels that run once
    # the typing pauses, and the run for both changes follows.
    xdotool key --window "$window" alt+m
    sleep 0.2
    xdotool key --window "$window" alt+i ctrl+a
    xdotool type --window "$window" 40
    runs_ended 2
    # A run more would end within a second and a half.
    sleep 2
    first="$(sed -n '2,$p' "$runs")"
    # Mark off: the series' original formatted without it.
    xdotool key --window "$window" alt+m
    runs_ended 3
    sleep 0.5
    import -window root "$dir/after.png"
    series="$(saved)"
    poke undo
    undone="$(saved)"
    if [ "$(head -1 "$runs")" != "ran --indent=2" ] || [ "$first" != "ran --mark --indent=40" ]; then
        fail live-preview-latest "the tool ended these runs: $(tr '\n' ';' <"$runs")"
    else
        pass live-preview-latest
    fi
    if [ "$series" != $'[40]int a;\n[40]int b;' ]; then
        fail live-preview-series "the series left: $(tr '\n' ' ' <<<"$series")"
    else
        pass live-preview-series
    fi
    if [ "$undone" != $'int a;\nint b;' ]; then
        fail live-preview-one-undo "one undo left: $(tr '\n' ' ' <<<"$undone")"
    else
        pass live-preview-one-undo
    fi
fi
poke quit
wait "$npp_run" || true
rm -f "$windows_indenters/vesk_zz_preview.ini"
