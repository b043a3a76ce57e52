#!/usr/bin/env bash
# Figures of the plugin inside the real Notepad++ under wine, printed as
# "name: value" like quenfold-bench (notes on standard error):
#   npp_start_ratio_with_plugin   Notepad++ start to ready with the plugin, against without it
#   npp_indent_ms_astyle          one "&Indent text" with astyle in Notepad++ (the command's own time)
#   astyle_exe_wine_ms            astyle.exe alone on the same file, started by wine
#   npp_indent_ratio_astyle       the two above, one against the other
#   npp_indent_again_ratio_astyle a second "&Indent text" in the same Notepad++ against
#                                 astyle.exe alone: the first pays the plugin's first run
#                                 in the process (its threads, process machinery, folders)
# Each ratio is the median over pairs of runs taken alternately.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$QUENFOLD_ROOT/scripts/windows-testbed.sh"
quenfold_ensure_packages "${QUENFOLD_WINDOWS_TEST_PACKAGES[@]}"
pairs="${1:-5}"

"$QUENFOLD_ROOT/scripts/build-windows.sh" >/dev/null
wt_install
wt_start
trap wt_finish EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/^$2.* $3=\\([0-9]*\\).*/\\1/p" "$1" | head -1; }

bench="$WT_WORK/bench"
mkdir -p "$bench"
sample="$QUENFOLD_ROOT/tests/data/real/astyle/sample.cpp"
# astyle alone in the indenters folder: the plugin starts on it.
indenters="$WT_INDENTERS"
mkdir -p "$bench/unused"
find "$indenters" -maxdepth 1 -name 'vesk_*.ini' ! -name vesk_astyle.ini -exec mv {} "$bench/unused/" \;

# One warm-up run, so that the first measured one does not pay for wine's start.
cp "$sample" "$bench/in.cpp"
wt_run "$bench/warm.log" 60 "open=$(wt_winpath "$bench/in.cpp")" "save=no" "quit=1" || true

ratios=() with=() without=() indent=() alone=() indent_ratios=() again_ratios=()
for i in $(seq "$pairs"); do
    cp "$sample" "$bench/in.cpp"
    # Saved in place (in.cpp is copied afresh for each run): an indented buffer left
    # unsaved stops the quit at "Save changes?" until the Driver's watchdog ends it.
    wt_run "$bench/with.log" 60 "open=$(wt_winpath "$bench/in.cpp")" \
        "command=Quenfold>&Indent text" "command=Quenfold>&Indent text" "save=save" "quit=1" \
        || { echo "run with the plugin failed" >&2; exit 1; }
    ready_with="$(field "$bench/with.log" npp=ready t_ms)"
    indent_ms="$(field "$bench/with.log" command_done=1 ms)"
    again_ms="$(sed -n 's/^command_done=1 ms=\([0-9]*\).*/\1/p' "$bench/with.log" | sed -n 2p)"

    mv "$WT_PLUGIN" "$bench/Quenfold_NPP"
    cp "$sample" "$bench/in.cpp"
    wt_run "$bench/without.log" 60 "open=$(wt_winpath "$bench/in.cpp")" "save=no" "quit=1" || true
    mv "$bench/Quenfold_NPP" "$WT_PLUGIN"
    ready_without="$(field "$bench/without.log" npp=ready t_ms)"

    start="$(date +%s%N)"
    (cd "$bench" && "$WT_WINE" "$(wt_winpath "$indenters/astyle.exe")" --project=none \
        --stdin="$(wt_winpath "$sample")" --stdout=out.cpp) </dev/null >/dev/null 2>&1
    alone_ms="$(( ($(date +%s%N) - start) / 1000000 ))"

    with+=("$ready_with") without+=("$ready_without") indent+=("$indent_ms") alone+=("$alone_ms")
    ratios+=("$(awk "BEGIN { print $ready_with / $ready_without }")")
    indent_ratios+=("$(awk "BEGIN { print $indent_ms / $alone_ms }")")
    again_ratios+=("$(awk "BEGIN { print $again_ms / $alone_ms }")")
    echo "pair $i: ready ${ready_with} ms with, ${ready_without} ms without; indent ${indent_ms} ms, again ${again_ms} ms, astyle.exe ${alone_ms} ms" >&2
done
mv "$bench/unused/"*.ini "$indenters/"

echo "note: npp_ready_ms median with the plugin $(printf '%s\n' "${with[@]}" | median), without $(printf '%s\n' "${without[@]}" | median)" >&2
echo "npp_start_ratio_with_plugin: $(printf '%s\n' "${ratios[@]}" | median)"
echo "npp_indent_ms_astyle: $(printf '%s\n' "${indent[@]}" | median)"
echo "astyle_exe_wine_ms: $(printf '%s\n' "${alone[@]}" | median)"
echo "npp_indent_ratio_astyle: $(printf '%s\n' "${indent_ratios[@]}" | median)"
echo "npp_indent_again_ratio_astyle: $(printf '%s\n' "${again_ratios[@]}" | median)"
