# Part of test-windows.sh: the call script that the parameter window wrote
# (scripts/windows-window-tests.sh), run by wine's cmd as a user runs it: on a
# tree with blanks and cmd's own characters in its names, a version-control
# folder, a picture and a binary file; with indenters that fail; from folders
# whose names hold letters beyond ASCII.

echo
echo "# The call script under cmd"

calls="$results/call-scripts"
mkdir -p "$calls"
call_made="$results/window/call.bat"

# call_tree DIR: a user's tree, every file CRLF but one.
call_tree() {
    mkdir -p "$1/sub dir (2)" "$1/.git/objects/ab"
    sed 's/$/\r/' "$real/astyle/sample.cpp" >"$1/first file.cpp"
    sed 's/$/\r/' "$real/astyle/sample.cpp" >"$1/sub dir (2)/second & more.cpp"
    cp "$real/astyle/sample.cpp" "$1/sub dir (2)/lf only.cpp"
    sed 's/$/\r/' "$real/indent/sample.c" >"$1/sub dir (2)/other.c"
    sed 's/$/\r/' "$real/astyle/sample.cpp" >"$1/.git/objects/ab/object.cpp"
    printf '\211PNG\r\n\032\n\0\0\0\rIHDR' >"$1/logo.png"
    printf 'int\0main;\r\n' >"$1/binary.cpp"
    printf 'notes\r\n' >"$1/notes.txt"
}

# call_in FOLDER OUTPUT ARGS...: the script called by a batch file of the
# user's in FOLDER, with names relative to it; the exit code is echoed last.
call_in() {
    local folder="$1" output="$2"
    shift 2
    {
        printf 'call'
        for argument in "$@"; do printf ' "%s"' "$argument"; done
        printf '\r\necho exit %%errorlevel%%\r\n'
    } >"$folder/user.bat"
    # Without its debugger wine ends a crashing indenter, as Windows does.
    (cd "$folder" && WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d" \
        timeout 120 "$WT_WINE" cmd /c user.bat) </dev/null >"$output" 2>&1 || true
}

# call_fingerprint DIR: every file of the tree with its checksum.
call_fingerprint() { (cd "$1" && find . -type f -exec md5sum {} + | sort); }

# call_formatted DIR: "" when the tree is formatted as the Linux host formats
# it, else the names that are not; the other files must be untouched.
call_formatted() {
    local problems="" file
    for file in "first file.cpp" "sub dir (2)/second & more.cpp"; do
        cmp -s "$calls/linux.cpp" "$1/$file" || problems="$problems $file"
    done
    # astyle.exe writes CRLF, whatever the file had.
    tr -d '\r' <"$1/sub dir (2)/lf only.cpp" | cmp -s - <(tr -d '\r' <"$calls/linux.cpp") \
        || problems="$problems lf-only.cpp"
    cmp -s "$calls/linux.c" "$1/sub dir (2)/other.c" || problems="$problems other.c"
    call_tree "$calls/pristine"
    for file in ".git/objects/ab/object.cpp" logo.png binary.cpp notes.txt; do
        cmp -s "$calls/pristine/$file" "$1/$file" || problems="$problems $file(changed)"
    done
    rm -rf "$calls/pristine"
    echo "$problems"
}

call_leftovers() {
    find "$WINEPREFIX/drive_c/users" -maxdepth 5 -name 'quenfold-call-*' 2>/dev/null
}

if [ ! -s "$call_made" ]; then
    fail call-script-created "no call script was written (screenshots in $results/window)"
elif grep -q $'[^\r]$' "$call_made" || grep -q $'\r\r' "$call_made"; then
    fail call-script-created "the call script has line ends other than CRLF"
elif [ ! -e "$results/window/call.astylerc" ]; then
    fail call-script-created "no settings file call.astylerc beside the script"
else
    pass call-script-created

    # What the Linux host makes of the same files with the same settings.
    select_indenter linux vesk_astyle.ini
    sed 's/$/\r/' "$real/astyle/sample.cpp" >"$calls/linux.cpp"
    sed 's/$/\r/' "$real/indent/sample.c" >"$calls/linux.c"
    linux_format "$calls/linux.cpp"
    linux_format "$calls/linux.c"

    # Without a suffix: the definition's file types, and never the version-
    # control folder, the picture or the binary file; the user's own out.tmp
    # in the current folder stays.
    # Runs that a time limit ended may have left theirs.
    call_leftovers | while IFS= read -r folder; do rm -rf "$folder"; done
    work="$calls/tree run"
    mkdir -p "$work"
    cp "$call_made" "$work/format.bat"
    cp "$results/window/call.astylerc" "$work/"
    call_tree "$work/tree"
    printf 'mine\r\n' >"$work/out.tmp"
    call_in "$work" "$work/cmd.out" format.bat tree
    problems="$(call_formatted "$work/tree")"
    grep -q 'Skipped, empty or holds NUL bytes: "tree\\binary.cpp"' "$work/cmd.out" \
        || problems="$problems no-binary-skip-message"
    grep -q '^exit 0' "$work/cmd.out" || problems="$problems exit-code"
    [ "$(cat "$work/out.tmp")" = $'mine\r' ] || problems="$problems out.tmp"
    [ -z "$(call_leftovers)" ] || problems="$problems temporary-folder-left:$(call_leftovers | head -1)"
    if [ -z "$problems" ]; then
        pass call-script-run
    else
        fail call-script-run "not as on Linux or changed:$problems ($(tr -d '\r' <"$work/cmd.out" | head -c 400))"
    fi

    # One file given, by a name relative to the current folder.
    rm -rf "$work/tree"
    call_tree "$work/tree"
    call_in "$work/tree" "$work/one.out" ../format.bat "first file.cpp"
    if cmp -s "$calls/linux.cpp" "$work/tree/first file.cpp" && grep -q '^exit 0' "$work/one.out"; then
        pass call-script-one-file
    else
        fail call-script-one-file "$(tr -d '\r' <"$work/one.out" | head -c 300)"
    fi

    # Indenters that crash, fail after writing a part of their result, or
    # succeed without a text: no file of the tree may change.
    cat >"$calls/fake-writer.c" <<'EOF'
/* Where astyle writes its result, writes a part of one and fails; built with
   SILENT, writes nothing and succeeds. */
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "--help") == 0)
        return 0;
#ifdef SILENT
    return 0;
#else
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], "--stdout=", 9) == 0) {
            FILE *file = fopen(argv[i] + 9, "wb");
            if (file) {
                fputs("partial\r\n", file);
                fclose(file);
            }
        }
    }
    return 1;
#endif
}
EOF
    x86_64-w64-mingw32-gcc -O2 -o "$windows_indenters/fake-partial.exe" "$calls/fake-writer.c"
    x86_64-w64-mingw32-gcc -O2 -DSILENT -o "$windows_indenters/fake-silent.exe" "$calls/fake-writer.c"
    for fake in fake-crash:'the indenter failed' fake-partial:'the indenter failed' \
        fake-silent:'the indenter gave no text'; do
        name="${fake%%:*}" said="${fake#*:}"
        work="$calls/$name"
        mkdir -p "$work"
        sed "s|astyle\\.exe|$name.exe|" "$call_made" >"$work/format.bat"
        cp "$results/window/call.astylerc" "$work/"
        call_tree "$work/tree"
        before="$(call_fingerprint "$work/tree")"
        call_in "$work" "$work/cmd.out" format.bat tree
        after="$(call_fingerprint "$work/tree")"
        if ! grep -q "$name.exe" "$work/format.bat"; then
            fail "call-script-$name" "the script names no astyle.exe to replace"
        elif [ "$before" != "$after" ]; then
            fail "call-script-$name" "files changed: $(diff <(echo "$before") <(echo "$after") | head -c 300)"
        elif ! grep -q "Not changed, $said" "$work/cmd.out" || ! grep -q '^exit 1' "$work/cmd.out"; then
            fail "call-script-$name" "no \"$said\" or no exit code 1: $(tr -d '\r' <"$work/cmd.out" | head -c 300)"
        else
            pass "call-script-$name"
        fi
    done

    # The script finds its settings beside itself, whatever the folder's
    # letters; the tree's names hold such letters too.
    for folder in "Skripte für Jürgen" "Łódź"; do
        work="$calls/$folder"
        mkdir -p "$work"
        cp "$call_made" "$work/format.bat"
        cp "$results/window/call.astylerc" "$work/"
        call_tree "$work/tree"
        mkdir -p "$work/tree/Żółć"
        sed 's/$/\r/' "$real/astyle/sample.cpp" >"$work/tree/Żółć/Łukasz.cpp"
        call_in "$work" "$work/cmd.out" format.bat tree
        problems="$(call_formatted "$work/tree")"
        cmp -s "$calls/linux.cpp" "$work/tree/Żółć/Łukasz.cpp" || problems="$problems Łukasz.cpp"
        if [ -z "$problems" ] && grep -q '^exit 0' "$work/cmd.out"; then
            pass "call-script-folder $folder"
        else
            fail "call-script-folder $folder" "$problems ($(tr -d '\r' <"$work/cmd.out" | head -c 300))"
        fi
    done
fi
