#!/usr/bin/env bash
# The plugin for Windows inside the real Notepad++ (under wine, on a virtual
# display): builds the zip, installs it into a private copy of the Notepad++
# test bed as a user would, and runs a table of cases through the test bed's
# Driver plugin. Results of "&Indent text" are compared byte for byte with what
# the Linux editor host gives for the same input and settings.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$QUENFOLD_ROOT/scripts/windows-testbed.sh"
quenfold_ensure_packages "${QUENFOLD_PACKAGES[@]}" "${QUENFOLD_WINDOWS_TEST_PACKAGES[@]}"

# Every case runs in both layouts (QUENFOLD_WINDOWS_LAYOUT=installed or
# portable runs one): Notepad++ read-only as under Program Files, and portable.
if [ -z "${QUENFOLD_WINDOWS_LAYOUT:-}" ]; then
    status=0
    for layout in installed portable; do
        echo "# Layout: $layout"
        QUENFOLD_WINDOWS_LAYOUT=$layout "$0" "$@" || status=1
    done
    exit "$status"
fi

"$QUENFOLD_ROOT/scripts/build-windows.sh" >/dev/null
quenfold_build >/dev/null
linux_dist="$QUENFOLD_BUILD/dist"
[ -x "$linux_dist/quenfold-host" ] || { echo "test-windows: no $linux_dist/quenfold-host" >&2; exit 1; }

wt_install
x86_64-w64-mingw32-gcc -O2 -o "$WT_INDENTERS/fake-hang.exe" \
    "$QUENFOLD_ROOT/tests/windows/fake-indenter.c"
x86_64-w64-mingw32-gcc -O2 -DFAKE_CRASH -o "$WT_INDENTERS/fake-crash.exe" \
    "$QUENFOLD_ROOT/tests/windows/fake-indenter.c"
x86_64-w64-mingw32-gcc -O2 -o "$WT_WORK/window-owner.exe" "$QUENFOLD_ROOT/tests/windows/window-owner.c"
cp "$QUENFOLD_ROOT/tests/windows/"vesk_zz_*.ini "$WT_INDENTERS/"
wt_start
trap wt_finish EXIT

results="$WT_ROOT/results-$WT_LAYOUT"
rm -rf "$results"
mkdir -p "$results"
passed=0
failed=0
pass() {
    echo "ok - $1"
    passed=$((passed + 1))
}
fail() {
    echo "not ok - $1: $2"
    failed=$((failed + 1))
}

windows_settings="$(wt_settings_dir)"
windows_indenters="$WT_INDENTERS"
# The Linux side: a private copy of the ready-to-run tree, its settings its own.
linux_copy="$WT_WORK/linux-dist"
rm -rf "$linux_copy"
cp -r "$linux_dist" "$linux_copy"

# select_indenter SIDE DEFINITION: the window starts on the first definition it
# lists, so DEFINITION is left alone in the indenters folder (the others wait
# beside it), with its default parameters, as after a first start.
select_indenter() {
    local settings indenters
    if [ "$1" = windows ]; then
        settings="$windows_settings" indenters="$windows_indenters"
    else
        settings="$linux_copy/plugins/vesk/config" indenters="$linux_copy/plugins/vesk/indenters"
    fi
    mkdir -p "$indenters.unused"
    mv "$indenters.unused/"*.ini "$indenters/" 2>/dev/null || true
    find "$indenters" -maxdepth 1 -name 'vesk_*.ini' ! -name "$2" -exec mv {} "$indenters.unused/" \;
    rm -rf "$settings"
    mkdir -p "$settings"
}

linux_format() { # FILE [START:END]
    local selection=()
    [ -n "${2:-}" ] && selection=(--selection "$2")
    QT_QPA_PLATFORM=offscreen "$linux_copy/quenfold-host" --format "$1" "${selection[@]}" \
        2>"$1.reports"
}

# The byte range from the start of line FIRST to the end of line LAST (1-based).
line_range() {
    awk -v first="$2" -v last="$3" 'BEGIN { RS = "\n"; pos = 0 }
        { if (NR == first) start = pos; pos += length($0) + 1; if (NR == last) end = pos }
        END { print start ":" end }' "$1"
}

reports_of() { grep -h '^quenfold.report: ' "$1.qt" 2>/dev/null || true; }

# like_linux NAME DEFINITION SAMPLE [lf|crlf] [FIRST LAST]: "&Indent text" in
# Notepad++ on the whole document or on lines FIRST..LAST gives Linux's bytes.
like_linux() {
    local name="$1" definition="$2" sample="$3" ends="${4:-lf}" dir selection=""
    dir="$results/$name"
    mkdir -p "$dir"
    local ext="${sample##*.}"
    if [ "$ends" = crlf ]; then
        sed 's/$/\r/' "$sample" >"$dir/input.$ext"
    else
        cp "$sample" "$dir/input.$ext"
    fi
    [ -n "${5:-}" ] && selection="$(line_range "$dir/input.$ext" "$5" "$6")"
    cp "$dir/input.$ext" "$dir/linux.$ext"
    cp "$dir/input.$ext" "$dir/windows.$ext"

    select_indenter linux "$definition"
    linux_format "$dir/linux.$ext" "$selection" || {
        fail "$name" "the Linux host failed: $(cat "$dir/linux.$ext.reports")"
        return
    }
    select_indenter windows "$definition"
    local lines=("open=$(wt_winpath "$dir/windows.$ext")")
    [ -n "$selection" ] && lines+=("select=$selection")
    lines+=("command=Quenfold>&Indent text" "save=save" "quit=1")
    if ! wt_run "$dir/driver.log" 60 "${lines[@]}"; then
        fail "$name" "the Notepad++ run failed: $(wt_failure "$dir/driver.log")"
        return
    fi
    if [ -n "$(reports_of "$dir/driver.log")" ]; then
        fail "$name" "reported: $(reports_of "$dir/driver.log" | head -c 300)"
    elif cmp -s "$dir/input.$ext" "$dir/windows.$ext"; then
        fail "$name" "the text did not change"
    elif ! cmp -s "$dir/linux.$ext" "$dir/windows.$ext"; then
        fail "$name" "differs from Linux: $(diff "$dir/linux.$ext" "$dir/windows.$ext" | head -5 | tr '\n' ' ')"
    elif [ "$ends" = crlf ] && grep -q $'[^\r]$\|\r\r$' "$dir/windows.$ext"; then
        fail "$name" "a line end is not CRLF"
    elif [ "$ends" = lf ] && grep -q $'\r' "$dir/windows.$ext"; then
        fail "$name" "a carriage return appeared"
    else
        pass "$name"
    fi
}

real="$QUENFOLD_ROOT/tests/data/real"
echo "# Indent text in Notepad++ against the Linux host"
# The selections are whole functions, which every tool can format alone.
like_linux astyle-document vesk_astyle.ini "$real/astyle/sample.cpp"
like_linux astyle-selection vesk_astyle.ini "$real/astyle/sample.cpp" lf 5 20
like_linux astyle-crlf-document vesk_astyle.ini "$real/astyle/sample.cpp" crlf
like_linux astyle-crlf-selection vesk_astyle.ini "$real/astyle/sample.cpp" crlf 5 20
like_linux uncrustify-document vesk_uncrustify.ini "$real/uncrustify/sample.cpp"
like_linux uncrustify-selection vesk_uncrustify.ini "$real/uncrustify/sample.cpp" lf 15 30
like_linux uncrustify-crlf-document vesk_uncrustify.ini "$real/uncrustify/sample.cpp" crlf
like_linux uncrustify-crlf-selection vesk_uncrustify.ini "$real/uncrustify/sample.cpp" crlf 15 30
like_linux indent-document vesk_indent.ini "$real/indent/sample.c"
like_linux indent-selection vesk_indent.ini "$real/indent/sample.c" lf 14 23
like_linux indent-crlf-document vesk_indent.ini "$real/indent/sample.c" crlf
like_linux indent-crlf-selection vesk_indent.ini "$real/indent/sample.c" crlf 14 23
# Notepad++ opens this file as UTF-8: the tool sees its characters, not its bytes.
like_linux uncrustify-utf8-document vesk_uncrustify.ini "$QUENFOLD_ROOT/tests/windows/utf8-sample.cpp"
like_linux astyle-utf8-crlf-document vesk_astyle.ini "$QUENFOLD_ROOT/tests/windows/utf8-sample.cpp" crlf
like_linux "jsbeautify-document" vesk_jsbeautify.ini "$real/jsbeautify/sample.js"
like_linux "jsbeautify-selection" vesk_jsbeautify.ini "$real/jsbeautify/sample.js" lf 3 20
like_linux "jsbeautify-crlf-document" vesk_jsbeautify.ini "$real/jsbeautify/sample.js" crlf
like_linux "cssbeautify-document" vesk_cssbeautify.ini "$real/cssbeautify/sample.css"
like_linux "cssbeautify-crlf-document" vesk_cssbeautify.ini "$real/cssbeautify/sample.css" crlf
like_linux "htmlbeautify-document" vesk_htmlbeautify.ini "$real/htmlbeautify/sample.html"

echo
echo "# Failures: nothing of the text is lost, and the user is told"
# fails_kept NAME DEFINITION TITLE: the run keeps the text and reports TITLE.
fails_kept() {
    local name="$1" dir="$results/$1"
    mkdir -p "$dir"
    cp "$real/astyle/sample.cpp" "$dir/windows.cpp"
    select_indenter windows "$2"
    if ! wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.cpp")" \
        "command=Quenfold>&Indent text" "save=save" "quit=1"; then
        fail "$name" "the Notepad++ run failed: $(wt_failure "$dir/driver.log")"
    elif ! cmp -s "$real/astyle/sample.cpp" "$dir/windows.cpp"; then
        fail "$name" "the text changed"
    elif ! reports_of "$dir/driver.log" | grep -qF "$3"; then
        fail "$name" "no \"$3\" report; the log has: $(reports_of "$dir/driver.log" | head -c 300)"
    else
        pass "$name"
    fi
}
fails_kept hanging-indenter vesk_zz_hang.ini "Error calling Indenter"
# The editor waits for a hanging indenter no longer than the run's limit of 10 s.
waited="$(sed -n 's/^command_done=1 ms=\([0-9]*\).*/\1/p' "$results/hanging-indenter/driver.log")"
if [ -n "$waited" ] && [ "$waited" -lt 13000 ]; then
    pass "hanging-indenter-wait (${waited} ms)"
else
    fail hanging-indenter-wait "the command took ${waited:-?} ms"
fi
fails_kept crashing-indenter vesk_zz_crash.ini "Error calling Indenter"

echo
echo "# The menu entries and the files the plugin keeps"
dir="$results/auto-update"
mkdir -p "$dir"
cp "$real/astyle/sample.cpp" "$dir/windows.cpp"
cp "$real/astyle/sample.cpp" "$dir/linux.cpp"
select_indenter linux vesk_astyle.ini
linux_format "$dir/linux.cpp" && linux_format "$dir/linux.cpp"
select_indenter windows vesk_astyle.ini
# On, then off: each switch formats once.
if ! wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.cpp")" \
    "command=Quenfold>&Enable Text Auto Update" "command=Quenfold>&Enable Text Auto Update" \
    "save=save" "quit=1"; then
    fail auto-update "the Notepad++ run failed"
elif ! cmp -s "$dir/linux.cpp" "$dir/windows.cpp"; then
    fail auto-update "the text is not the twice formatted one"
else
    pass auto-update
fi

ini="$WT_NPP_CONFIG/plugins/Config/Quenfold.ini"
if [ -f "$ini" ] && tr -d '\r' <"$ini" | grep -qx 'Value1=200' && tr -d '\r' <"$ini" | grep -qx 'Value2=200'; then
    pass plugin-ini-file
else
    fail plugin-ini-file "$ini: $(cat "$ini" 2>/dev/null || echo missing)"
fi
# Notepad++ quits normally: the window stores its indenter's parameters only
# when they changed; a user's stored file is kept byte for byte.
dir="$results/stored-config"
mkdir -p "$dir"
cp "$real/uncrustify/sample.cpp" "$dir/windows.cpp"
select_indenter windows vesk_uncrustify.ini
cfg="$windows_settings/uncrustify.cfg"
printf 'indent_columns=3\r\n' >"$cfg"
cp "$cfg" "$dir/stored-before"
if ! wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.cpp")" "save=no" "quit=1"; then
    fail stored-indenter-config "the Notepad++ run failed"
elif ! cmp -s "$cfg" "$dir/stored-before"; then
    fail stored-indenter-config "$cfg was rewritten though nothing changed: $(tr '\r\n' '  ' <"$cfg" | head -c 200)"
else
    pass stored-indenter-config
fi

source "$QUENFOLD_ROOT/scripts/windows-window-tests.sh"
# Each group of cases lives in a file of its own, sourced in name order.
for cases in "$QUENFOLD_ROOT"/tests/windows/cases/*.sh; do
    [ -f "$cases" ] && source "$cases"
done

echo
echo "# $passed passed, $failed failed (results in $results)"
[ "$failed" -eq 0 ]
