# A message at start ("No indenter ini files") stands in front of Notepad++:
# owned by its main window, with the folder in Windows form.
echo
echo "# Messages at start"
dir="$results/start-message"
mkdir -p "$dir"
cp "$real/astyle/sample.cpp" "$dir/windows.cpp"
select_indenter windows vesk_no_such_definition.ini
# Notepad++ stays until the message has been looked at; the Driver's watchdog
# ends it should anything block.
wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.cpp")" "save=no" "quit=0" &
npp_run=$!
box="$(find_window 'No indenter ini files')"
if [ -z "$box" ]; then
    fail start-message "no message \"No indenter ini files\" appeared"
else
    sleep 1
    import -window root "$dir/start-message.png"
    owner="$("$WT_WINE" "$(wt_winpath "$WT_WORK/window-owner.exe")" 'No indenter ini files' </dev/null 2>/dev/null | tr -d '\r' || true)"
    folder="$(wt_winpath "$(wt_run_path "$windows_indenters")")"
    case "$owner" in
    *" - Notepad++"*)
        if reports_of "$dir/driver.log" | grep -qiF "\"$folder\""; then
            pass start-message
        else
            fail start-message "the folder is not \"$folder\": $(reports_of "$dir/driver.log" | head -c 300)"
        fi
        ;;
    *) fail start-message "its owner is \"$owner\"" ;;
    esac
fi
# Ends this Notepad++, and the wine server with it; the next steps start anew.
wt_stop
wait "$npp_run" || true
wt_start
mv "$windows_indenters.unused/"*.ini "$windows_indenters/" 2>/dev/null || true
