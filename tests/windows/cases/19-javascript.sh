# The JavaScript indenters with stored values: Notepad++ gives the Linux host's
# bytes, and the values change the result. A text past the Node.js threshold
# runs under Node.js on Linux (where node is installed) and in the engine here,
# with the same bytes. One layout: the values reach the script the same way in both.
[ "$WT_LAYOUT" = installed ] || return 0
echo
echo "# JavaScript indenters with the window's values"

# js_with_values NAME DEFINITION STORED SAMPLE VALUE...: the stored parameter
# file STORED.cfg holds the VALUE lines on both sides.
js_with_values() {
    local name="$1" definition="$2" stored="$3" sample="$4" dir ext
    shift 4
    dir="$results/$name"
    ext="${sample##*.}"
    mkdir -p "$dir"
    for copy in default linux windows; do cp "$sample" "$dir/$copy.$ext"; done
    select_indenter linux "$definition"
    linux_format "$dir/default.$ext" || {
        fail "$name" "the Linux host failed: $(cat "$dir/default.$ext.reports")"
        return
    }
    printf '%s\n' "$@" >"$linux_copy/plugins/vesk/config/$stored.cfg"
    linux_format "$dir/linux.$ext" || {
        fail "$name" "the Linux host failed: $(cat "$dir/linux.$ext.reports")"
        return
    }
    select_indenter windows "$definition"
    printf '%s\r\n' "$@" >"$windows_settings/$stored.cfg"
    if ! wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.$ext")" \
        "command=Quenfold>&Indent text" "save=save" "quit=1"; then
        fail "$name" "the Notepad++ run failed: $(wt_failure "$dir/driver.log")"
    elif [ -n "$(reports_of "$dir/driver.log")" ]; then
        fail "$name" "reported: $(reports_of "$dir/driver.log" | head -c 300)"
    elif cmp -s "$dir/default.$ext" "$dir/linux.$ext"; then
        fail "$name" "the values changed nothing"
    elif ! cmp -s "$dir/linux.$ext" "$dir/windows.$ext"; then
        fail "$name" "differs from Linux: $(diff "$dir/linux.$ext" "$dir/windows.$ext" | head -5 | tr '\n' ' ')"
    else
        pass "$name"
    fi
}

js_with_values cssbeautify-values vesk_cssbeautify.ini cssbeautify "$real/cssbeautify/sample.css" \
    indent_size=2 brace_style=expand selector_separator_newline=false
js_with_values htmlbeautify-values vesk_htmlbeautify.ini htmlbeautify "$real/htmlbeautify/sample.html" \
    indent_with_tabs=true indent_inner_html=true indent_scripts=separate
js_with_values jsbeautify-values vesk_jsbeautify.ini jsbeautify "$real/jsbeautify/sample.js" \
    indent_size=2 brace_style=end-expand space_in_paren=true
# About 40 000 characters: past the threshold from which Linux hands the run to Node.js.
large="$results/large.js"
mkdir -p "$results"
: >"$large"
while [ "$(wc -c <"$large")" -lt 40000 ]; do cat "$real/jsbeautify/sample.js" >>"$large"; done
js_with_values jsbeautify-large-values vesk_jsbeautify.ini jsbeautify "$large" \
    indent_size=3 comma_first=true
