# Sourced by scripts/test-windows.sh.
echo
echo "# A line-end option does not change the document's line ends in the editor"
# stored_line_end NAME lf|crlf LINEEND: astyle with the stored settings
# indent=spaces=2 (which shows that they were read) and lineend=LINEEND formats
# the sample as the Linux host does, and the document keeps its own line ends.
stored_line_end() {
    local name="$1" ends="$2" dir="$results/$1"
    mkdir -p "$dir"
    if [ "$ends" = crlf ]; then
        sed 's/$/\r/' "$real/astyle/sample.cpp" >"$dir/input.cpp"
    else
        cp "$real/astyle/sample.cpp" "$dir/input.cpp"
    fi
    cp "$dir/input.cpp" "$dir/linux.cpp"
    cp "$dir/input.cpp" "$dir/windows.cpp"
    local stored
    stored="$(printf 'indent=spaces=2\nlineend=%s\n' "$3")"

    select_indenter linux vesk_astyle.ini
    printf '%s\n' "$stored" >"$linux_copy/plugins/vesk/config/astyle.cfg"
    linux_format "$dir/linux.cpp" || {
        fail "$name" "the Linux host failed: $(cat "$dir/linux.cpp.reports")"
        return
    }
    select_indenter windows vesk_astyle.ini
    printf '%s\n' "$stored" >"$windows_settings/astyle.cfg"
    if ! wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.cpp")" \
        "command=Quenfold>&Indent text" "save=save" "quit=1"; then
        fail "$name" "the Notepad++ run failed: $(wt_failure "$dir/driver.log")"
    elif [ -n "$(reports_of "$dir/driver.log")" ]; then
        fail "$name" "reported: $(reports_of "$dir/driver.log" | head -c 300)"
    elif ! grep -q '^  [^ ]' "$dir/windows.cpp"; then
        fail "$name" "the stored indent=spaces=2 was not applied"
    elif ! cmp -s "$dir/linux.cpp" "$dir/windows.cpp"; then
        fail "$name" "differs from Linux: $(diff "$dir/linux.cpp" "$dir/windows.cpp" | head -5 | tr '\n' ' ')"
    elif [ "$ends" = crlf ] && grep -q $'[^\r]$\|\r\r$' "$dir/windows.cpp"; then
        fail "$name" "a line end is not CRLF"
    elif [ "$ends" = lf ] && grep -q $'\r' "$dir/windows.cpp"; then
        fail "$name" "a carriage return appeared"
    else
        pass "$name"
    fi
}
stored_line_end astyle-lineend-linux-crlf-document crlf linux
stored_line_end astyle-lineend-windows-lf-document lf windows
