# Part of test-windows.sh: the parameter window in Notepad++, used with the
# mouse and keyboard on the virtual display, and the call script it writes, run
# by wine's cmd on a directory tree with blanks in its names.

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

if [ ! -s "$script" ]; then
    fail call-script-created "no call script was written (screenshots in $dir)"
elif grep -q $'[^\r]$' "$script" || grep -q $'\r\r' "$script"; then
    fail call-script-created "the call script has line ends other than CRLF"
else
    pass call-script-created

    # A user's tree: blanks in the folder's and the files' names, CRLF files, an
    # LF file, and a file of another type that must be left alone.
    tree="$dir/a tree with blanks"
    mkdir -p "$tree/sub dir"
    sed 's/$/\r/' "$real/astyle/sample.cpp" >"$tree/first file.cpp"
    sed 's/$/\r/' "$real/astyle/sample.cpp" >"$tree/sub dir/second.cpp"
    cp "$real/astyle/sample.cpp" "$tree/sub dir/lf only.cpp"
    cp "$real/indent/sample.c" "$tree/sub dir/other.c"
    # What the Linux host makes of the same file with the same settings.
    select_indenter linux vesk_astyle.ini
    sed 's/$/\r/' "$real/astyle/sample.cpp" >"$dir/linux.cpp"
    linux_format "$dir/linux.cpp"

    # The single-file branch is not run: wine's cmd takes "dir ... >nul && GOTO"
    # as a success for a plain file too, so it goes the directory way there.
    printf 'call "%s" "%s" cpp\r\n' "$(wt_winpath "$script")" "$(wt_winpath "$tree")" \
        >"$dir/user.bat"
    (cd "$dir" && timeout 120 "$WT_WINE" cmd /c "$(wt_winpath "$dir/user.bat")") \
        </dev/null >"$dir/cmd.out" 2>&1 || true
    problems=""
    for file in "$tree/first file.cpp" "$tree/sub dir/second.cpp"; do
        cmp -s "$dir/linux.cpp" "$file" || problems="$problems ${file#"$dir/"}"
    done
    # astyle.exe writes CRLF, whatever the file had.
    tr -d '\r' <"$tree/sub dir/lf only.cpp" | cmp -s - <(tr -d '\r' <"$dir/linux.cpp") \
        || problems="$problems lf-only.cpp"
    cmp -s "$tree/sub dir/other.c" "$real/indent/sample.c" || problems="$problems other.c"
    if [ -z "$problems" ]; then
        pass call-script-run
    else
        fail call-script-run "not formatted as on Linux:$problems ($(tr -d '\r' <"$dir/cmd.out" | head -c 300))"
    fi

    # The same script with an indenter that crashes, and a leftover temporary
    # file of an earlier run beside it: no file of the tree may change.
    failing="$dir/call_failing.bat"
    sed 's|astyle\.exe|fake-crash.exe|' "$script" >"$failing"
    cp -r "$tree" "$dir/failing tree"
    before="$(cd "$dir/failing tree" && find . -type f -exec md5sum {} + | sort)"
    printf 'leftover\r\n' >"$dir/out.tmp"
    printf 'call "%s" "%s" cpp\r\n' "$(wt_winpath "$failing")" "$(wt_winpath "$dir/failing tree")" \
        >"$dir/failing.bat"
    (cd "$dir" && timeout 120 "$WT_WINE" cmd /c "$(wt_winpath "$dir/failing.bat")") \
        </dev/null >"$dir/failing.out" 2>&1 || true
    after="$(cd "$dir/failing tree" && find . -type f -exec md5sum {} + | sort)"
    if ! grep -q 'fake-crash.exe' "$failing"; then
        fail call-script-failing-indenter "the script names no astyle.exe to replace"
    elif [ "$before" = "$after" ]; then
        pass call-script-failing-indenter
    else
        fail call-script-failing-indenter "files changed: $(diff <(echo "$before") <(echo "$after") | head -c 300)"
    fi
fi
