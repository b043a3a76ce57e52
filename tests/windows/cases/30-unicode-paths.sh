# A Windows user whose folders hold letters outside the ANSI code page (1252
# under this wine): %TEMP% under "Łódź", %APPDATA% under "Żółć". The Windows
# indenters take their arguments in the ANSI code page, where these letters do
# not exist, and the environment read in it names folders of best-fit letters.
echo
echo "# %TEMP% and %APPDATA% with letters beyond the ANSI code page"
# Portable mode keeps both inside the plugin's data folder.
[ "$WT_LAYOUT" = installed ] || return 0
unicode_root="$results/unicode-paths"
unicode_temp="$unicode_root/Łódź/Temp"
unicode_appdata="$unicode_root/Żółć/AppData/Roaming"
rm -rf "$unicode_root"
mkdir -p "$unicode_temp" "$unicode_appdata"

# wine gives a Windows program TEMP and TMP from HKCU\Environment and APPDATA
# from HKCU\Volatile Environment, which its server writes anew when it starts;
# the Unix environment's values of these names never reach the program.
unicode_reg() { "$WT_WINE" reg "$@" </dev/null 2>/dev/null | tr -d '\r'; }
unicode_saved() { # KEY NAME: "TYPE VALUE" as the registry holds it now
    unicode_reg query "$1" /v "$2" | sed -n "s/^ *$2 *\(REG_[A-Z_]*\) *\(.*\)$/\1 \2/p"
}
unicode_set() { unicode_reg add "$1" /v "$2" /t "${4:-REG_SZ}" /d "$3" /f >/dev/null; }
unicode_restore() { # KEY NAME "TYPE VALUE"
    if [ -n "$3" ]; then
        unicode_set "$1" "$2" "${3#* }" "${3%% *}"
    else
        unicode_reg delete "$1" /v "$2" /f >/dev/null
    fi
}
unicode_saved_temp="$(unicode_saved 'HKCU\Environment' TEMP)"
unicode_saved_tmp="$(unicode_saved 'HKCU\Environment' TMP)"
unicode_saved_appdata="$(unicode_saved 'HKCU\Volatile Environment' APPDATA)"
unicode_set 'HKCU\Environment' TEMP "$(wt_winpath "$unicode_temp")"
unicode_set 'HKCU\Environment' TMP "$(wt_winpath "$unicode_temp")"
unicode_set 'HKCU\Volatile Environment' APPDATA "$(wt_winpath "$unicode_appdata")"

# select_indenter makes a fresh settings folder; the plugin must make its own,
# %APPDATA%\Quenfold, which therefore is not there before a run.
unicode_windows_settings="$windows_settings"
windows_settings="$results/unicode-paths-scratch/Quenfold"
# unicode_case NAME DEFINITION SAMPLE: formatted as on Linux, with the settings
# folder made in %APPDATA%\Quenfold and nothing of the run left in %TEMP%.
unicode_case() {
    rm -rf "$unicode_appdata/Quenfold"
    like_linux "$1" "$2" "$3"
    if [ ! -d "$unicode_appdata/Quenfold" ]; then
        fail "$1-files" "no settings folder $unicode_appdata/Quenfold"
    elif [ "$(ls "$unicode_root")" != "$(printf 'Łódź\nŻółć')" ]; then
        fail "$1-files" "a folder of best-fit letters appeared: $(ls "$unicode_root" | tr '\n' ' ')"
    elif [ ! -d "$unicode_temp/Quenfold" ]; then
        fail "$1-files" "no temp folder $unicode_temp/Quenfold"
    elif [ -n "$(ls -A "$unicode_temp/Quenfold")" ]; then
        fail "$1-files" "left in the temp folder: $(ls -A "$unicode_temp/Quenfold" | tr '\n' ' ')"
    else
        pass "$1-files"
    fi
}
unicode_case unicode-paths-astyle vesk_astyle.ini "$real/astyle/sample.cpp"
unicode_case unicode-paths-uncrustify vesk_uncrustify.ini "$real/uncrustify/sample.cpp"
unicode_case unicode-paths-indent vesk_indent.ini "$real/indent/sample.c"

windows_settings="$unicode_windows_settings"
unicode_restore 'HKCU\Environment' TEMP "$unicode_saved_temp"
unicode_restore 'HKCU\Environment' TMP "$unicode_saved_tmp"
unicode_restore 'HKCU\Volatile Environment' APPDATA "$unicode_saved_appdata"
