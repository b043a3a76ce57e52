# The zip as Notepad++'s Plugins Admin takes it: one plugin folder, a version
# resource in the DLL, the list entry; and where the plugin keeps its files in
# the layout this run installed (installed: read-only Notepad++, settings in
# APPDATA, temporary files in TEMP; portable: everything in the data folder).
echo
echo "# The plugin folder ($WT_LAYOUT)"
dir="$results/package"
mkdir -p "$dir"
zip_entries="$(unzip -Z1 "$QUENFOLD_WINDOWS_OUT/Quenfold_NPP-x64.zip")"
if ! grep -qx 'Quenfold_NPP.dll' <<<"$zip_entries" || ! grep -qx 'vesk/indenters/vesk_astyle.ini' <<<"$zip_entries"; then
    fail zip-is-one-plugin-folder "no Quenfold_NPP.dll or vesk/indenters/ at the zip's root"
elif grep -q '^plugins/' <<<"$zip_entries"; then
    fail zip-is-one-plugin-folder "the zip still holds plugins/"
else
    pass zip-is-one-plugin-folder
fi

entry="$QUENFOLD_WINDOWS_OUT/pluginlist-entry.json"
version="$(jq -r '.version' "$entry" 2>/dev/null || true)"
if [ "$(jq -r '.id' "$entry" 2>/dev/null)" != "$(sha256sum "$QUENFOLD_WINDOWS_OUT/Quenfold_NPP-x64.zip" | cut -d' ' -f1)" ]; then
    fail pluginlist-entry "the id is not the zip's SHA-256: $(cat "$entry" 2>/dev/null | head -c 300)"
elif [ "$(jq -r '."folder-name"' "$entry")" != Quenfold_NPP ] || ! [[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
    fail pluginlist-entry "folder name or version wrong: $(head -c 300 "$entry")"
elif jq -e 'to_entries | map(select(.value == "" or (.value | tostring | test("@")))) | length > 0' "$entry" >/dev/null; then
    fail pluginlist-entry "an empty or unfilled field: $(head -c 300 "$entry")"
else
    pass pluginlist-entry
fi

# Read back as Windows reads it, under wine, from the installed DLL.
x86_64-w64-mingw32-gcc -O2 -municode -o "$WT_WORK/version-info.exe" \
    "$QUENFOLD_ROOT/tests/windows/version-info.c" -lversion
"$WT_WINE" "$WT_WORK/version-info.exe" "$(wt_winpath "$WT_PLUGIN/Quenfold_NPP.dll")" \
    </dev/null 2>/dev/null | tr -d '\r' >"$dir/version-info.txt" || true
if ! grep -qx "fixed=$version" "$dir/version-info.txt" || ! grep -qx "FileVersion=$version" "$dir/version-info.txt" \
    || ! grep -qx "ProductVersion=$version" "$dir/version-info.txt" || ! grep -qx 'ProductName=Quenfold' "$dir/version-info.txt" \
    || ! grep -q '^FileDescription=.' "$dir/version-info.txt" || ! grep -q '^LegalCopyright=.' "$dir/version-info.txt"; then
    fail version-resource "expected version $version; the DLL says: $(tr '\n' ' ' <"$dir/version-info.txt")"
else
    pass version-resource
fi

if [ "$WT_LAYOUT" = installed ]; then
    if touch "$WT_NPP_RUN/plugins/Quenfold_NPP/vesk/write-probe" 2>/dev/null; then
        rm -f "$WT_NPP_RUN/plugins/Quenfold_NPP/vesk/write-probe"
        fail notepad-plus-plus-read-only "$WT_NPP_RUN can be written"
    else
        pass notepad-plus-plus-read-only
    fi
fi
# One run that formats through files: its temporary files go where this layout
# keeps them, and in the installed layout nothing lands in the plugin's folder.
cp "$real/astyle/sample.cpp" "$dir/windows.cpp"
select_indenter windows vesk_astyle.ini
rm -rf "$(wt_temp_dir)"
unexpected=""
[ "$WT_LAYOUT" = installed ] && unexpected="$WT_PLUGIN/vesk/config $WT_PLUGIN/vesk/temp"
if ! wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/windows.cpp")" \
    "command=Quenfold>&Indent text" "save=save" "quit=1"; then
    fail "files-where-$WT_LAYOUT-keeps-them" "the Notepad++ run failed: $(wt_failure "$dir/driver.log")"
elif [ ! -d "$(wt_temp_dir)" ]; then
    fail "files-where-$WT_LAYOUT-keeps-them" "no temporary folder $(wt_temp_dir)"
elif [ -n "$unexpected" ] && ls -d $unexpected >/dev/null 2>&1; then
    fail "files-where-$WT_LAYOUT-keeps-them" "the plugin's data folder got config/ or temp/"
else
    pass "files-where-$WT_LAYOUT-keeps-them"
fi

# A missing program's report says where its Windows build comes from.
fails_kept missing-program-report vesk_gofmt.ini "The program comes from: Go: gofmt.exe"
if ! reports_of "$results/missing-program-report/driver.log" | grep -qF "Looked for: gofmt, gofmt.exe"; then
    fail missing-program-names "the report does not name the files looked for"
else
    pass missing-program-names
fi

echo
echo "# The window in Notepad++'s light and dark mode ($WT_LAYOUT)"
# A document in a neutral project folder, as the README's screenshots show it.
projects="$WINEPREFIX/drive_c/Projects/demo"
mkdir -p "$projects"
for mode in light dark; do
    cp "$real/astyle/sample.cpp" "$projects/sample.cpp"
    select_indenter windows vesk_astyle.ini
    WT_DARK="$([ "$mode" = dark ] && echo 1 || true)" wt_run "$dir/$mode.log" 60 \
        'open=C:\Projects\demo\sample.cpp' "command=Quenfold>&Show Parameter Settings" \
        "save=no" "quit=0" &
    npp_run=$!
    window="$(find_window Quenfold)"
    if [ -z "$window" ]; then
        fail "window-$mode-mode" "no window titled \"Quenfold\" appeared"
    else
        sleep 1.5
        import -window root "$dir/parameter-window-$mode.png"
        import -window "$window" "$dir/window-only-$mode.png"
        # The window's mean brightness, 0 (black) to 1 (white).
        brightness="$(convert "$dir/window-only-$mode.png" -colorspace Gray -format '%[fx:mean]' info:)"
        if [ "$mode" = dark ] && awk "BEGIN { exit !($brightness < 0.3) }"; then
            pass "window-dark-mode (brightness $brightness)"
        elif [ "$mode" = light ] && awk "BEGIN { exit !($brightness > 0.6) }"; then
            pass "window-light-mode (brightness $brightness)"
        else
            fail "window-$mode-mode" "brightness $brightness (screenshot $dir/parameter-window-$mode.png)"
        fi
    fi
    wt_stop
    wait "$npp_run" || true
    wt_start
done
