# Part of test-windows.sh: the parameter window in Notepad++, used with the
# mouse and keyboard on the virtual display, and the call script it writes.

echo
echo "# The parameter window and its call script"

# The first X window whose title is exactly $1, within about 15 s.
find_window() {
    local id=""
    for _ in $(seq 60); do
        id="$(xdotool search --name "^$1\$" 2>/dev/null | head -1 || true)"
        [ -n "$id" ] && break
        sleep 0.25
    done
    echo "$id"
}

dir="$results/window"
mkdir -p "$dir"
cp "$real/astyle/sample.cpp" "$dir/windows.cpp"
select_indenter windows vesk_astyle.ini
# Notepad++ stays until the window has been used; the Driver's watchdog ends it
# should anything block.
wt_run "$dir/driver.log" 90 "open=$(wt_winpath "$dir/windows.cpp")" \
    "command=Quenfold>&Show Parameter Settings" "save=no" "quit=0" &
npp_run=$!
window="$(find_window Quenfold)"
script="$dir/call.bat"
if [ -z "$window" ]; then
    fail parameter-window "no window titled \"Quenfold\" appeared"
else
    sleep 1
    import -window root "$dir/parameter-window.png"
    if grep -q '^command_done=1' "$dir/driver.log" && ! grep -q '^exception' "$dir/driver.log"; then
        pass parameter-window
    else
        fail parameter-window "$(grep -E '^(error|exception)' "$dir/driver.log" | tr '\n' ' ')"
    fi

    # Owned by Notepad++'s main window, as its own dialogs are, so that it stays
    # in front of it. This is read through Win32: with wine drawing the frames
    # itself, a click into the editor lowers even Notepad++'s own Find dialog.
    owner="$("$WT_WINE" "$(wt_winpath "$WT_WORK/window-owner.exe")" Quenfold </dev/null 2>/dev/null | tr -d '\r')"
    case "$owner" in
    *" - Notepad++"*) pass parameter-window-owner ;;
    *) fail parameter-window-owner "its owner is \"$owner\"" ;;
    esac

    # The context menu of the window's empty area, its third action, then the
    # save dialog answered with a path.
    xdotool mousemove --window "$window" 150 140 click 3
    sleep 1
    xdotool key Down Down Down Return
    if [ -n "$(find_window 'Save shell script')" ]; then
        sleep 1
        xdotool key ctrl+a
        xdotool type --delay 20 "$(wt_winpath "$script")"
        xdotool key Return
        for _ in $(seq 40); do [ -s "$script" ] && break; sleep 0.25; done
    fi
    import -window root "$dir/after-save.png"
fi
# Ends this Notepad++, and the wine server with it; the next steps start anew.
wt_stop
wait "$npp_run" || true
wt_start
# What the call script does is tested in tests/windows/cases/20-call-scripts.sh.
