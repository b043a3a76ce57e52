# Two Notepad++ instances (-multiInst): one that changed nothing must not write
# its stale copy of the stored values, nor of the plugin INI file, over what
# the other stored while it ran.
echo
echo "# Two Notepad++ instances keep each other's stored values"

# two_run LOG DELAY LINE...: one Notepad++ run as wt_run does it, with the
# Driver waiting DELAY ms after NPPN_READY, so that it stays up meanwhile.
two_run() {
    local log="$1" delay="$2" script
    shift 2
    script="$(mktemp "$WT_WORK/driver.XXXXXX")"
    {
        printf '%s\n' "$@"
        echo "timeout=60"
        echo "delay=$delay"
    } >"$script"
    : >"$log"
    rm -f "$log.qt"
    (cd "$WT_NPP_RUN" && NPP_DRIVER_SCRIPT="$(wt_winpath "$script")" NPP_DRIVER_LOG="$(wt_winpath "$log")" \
        NPP_DRIVER_TIMEOUT=60 QUENFOLD_LOG_FILE="$(wt_winpath "$log.qt")" \
        exec timeout -k 5 70 "$WT_WINE" ./notepad++.exe -nosession -multiInst) \
        </dev/null >"$log.wine" 2>&1 || true
    rm -f "$script"
    grep -q '^result=ok$' "$log"
}

dir="$results/two-instances"
mkdir -p "$dir"
cp "$real/astyle/sample.cpp" "$dir/first.cpp"
cp "$real/astyle/sample.cpp" "$dir/second.cpp"
select_indenter windows vesk_astyle.ini
cfg="$windows_settings/astyle.cfg"
ini="$WT_NPP_CONFIG/plugins/Config/Quenfold.ini"
mkdir -p "$(dirname "$ini")"
printf '[Quenfold]\r\nValue1=200\r\nValue2=200\r\nWindowLeft=40\r\nWindowTop=50\r\nWindowWidth=500\r\nWindowHeight=400\r\n' >"$ini"
cp "$ini" "$dir/ini-before"
# The first instance starts and reads the stored values (none yet), then waits.
two_run "$dir/first.log" 12000 "open=$(wt_winpath "$dir/first.cpp")" "save=no" "quit=1" &
first=$!
sleep 7
# Meanwhile the user's choice is stored, as the other instance does when it
# closes; and a second instance starts and closes without a change.
printf 'style=allman\r\n' >"$cfg"
two_run "$dir/second.log" 100 "open=$(wt_winpath "$dir/second.cpp")" "save=no" "quit=1" \
    || fail two-instances-second "the second Notepad++ run failed: $(wt_failure "$dir/second.log")"
wait "$first" || true
if ! grep -q '^result=ok$' "$dir/first.log"; then
    fail two-instances "the first Notepad++ run failed: $(wt_failure "$dir/first.log")"
elif [ "$(cat "$cfg" 2>/dev/null)" != $'style=allman\r' ]; then
    fail two-instances "astyle.cfg holds \"$(tr '\r\n' '  ' <"$cfg" 2>/dev/null)\" after both closed"
elif ! cmp -s "$ini" "$dir/ini-before"; then
    fail two-instances "the plugin INI file was rewritten: $(tr '\r\n' '  ' <"$ini")"
else
    pass two-instances
fi
