# The parameter window in front of Notepad++: owned by it, it stays above the
# editor when the editor is clicked; should a window system lower it all the
# same, Show Parameter Settings brings it back instead of hiding it. (Keys
# typed while the window has the focus reach the window, not Notepad++, so the
# hiding shortcut is not tried here.)

echo
echo "# The parameter window in front"

x86_64-w64-mingw32-gcc -O2 -o "$WT_WORK/window-front.exe" "$QUENFOLD_ROOT/tests/windows/window-front.c"
front_state() {
    "$WT_WINE" "$(wt_winpath "$WT_WORK/window-front.exe")" Quenfold </dev/null 2>/dev/null | tr -d '\r'
}
# Waits up to about 10 s for the state $1 and prints the state reached.
front_wait() {
    local state=""
    for _ in $(seq 40); do
        state="$(front_state)"
        [ "$state" = "$1" ] && break
        sleep 0.25
    done
    echo "$state"
}

dir="$results/window-front"
mkdir -p "$dir"
cp "$real/astyle/sample.cpp" "$dir/windows.cpp"
select_indenter windows vesk_astyle.ini
wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.cpp")" \
    "command=Quenfold>&Show Parameter Settings" "save=no" "quit=0" &
front_run=$!
shown="$(front_wait front)"
editor="$(xdotool search --onlyvisible --name 'Notepad\+\+' 2>/dev/null | head -1 || true)"
if [ "$shown" != front ] || [ -z "$editor" ]; then
    fail window-front "the window is \"$shown\" after Show Parameter Settings, or no editor window"
else
    # A click at the editor's lower left, away from the parameter window.
    eval "$(xdotool getwindowgeometry --shell "$editor")"
    xdotool mousemove $((X + 60)) $((Y + HEIGHT - 60)) click 1
    sleep 1
    lowered="$(front_state)"
    if [ "$lowered" = front ]; then
        pass "window-front (kept in front of the clicked editor)"
    elif [ "$lowered" = covered ]; then
        xdotool key ctrl+alt+shift+t
        again="$(front_wait front)"
        [ "$again" = front ] && pass "window-front (covered, raised by the command)" \
            || fail window-front "covered, then \"$again\" after the shortcut"
    else
        fail window-front "\"$lowered\" after a click into the editor"
    fi
    import -window root "$dir/after.png"
fi
wt_stop
wait "$front_run" || true
wt_start
