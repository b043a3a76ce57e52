#!/usr/bin/env bash
# Figures of the plugin inside the real Notepad++ under wine, printed as
# "name: value" like quenfold-bench (notes, with each figure's spread, on
# standard error):
#   npp_start_ratio_with_plugin   Notepad++ start to ready with the plugin, against without it
#   npp_indent_ms_astyle          the first "&Indent text" with astyle in a fresh Notepad++
#                                 (the command's own time, as the Driver takes it)
#   astyle_exe_wine_ms            astyle.exe alone on the same file: the first start from a
#                                 fresh Windows program of ours (bench/windows/StartTimer.cpp)
#                                 under the same wine, with pipes and no console window as
#                                 the plugin starts it, timed inside that program
#   npp_indent_ratio_astyle       the first "&Indent text" against the first start alone
#   npp_indent_again_ratio_astyle the later "&Indent text"s in the same Notepad++ against the
#                                 later starts alone: the first pays the plugin's first run
#                                 in the process (the later ones find the text formatted
#                                 already and put nothing back)
# The notes add the run's own part of the first command (from the run's start
# to its outcome, as the plugin logs it; the rest is reading the document and
# putting the result back).
# Each ratio is the median over rounds taken alternately (Notepad++ with the
# plugin, without it, the program alone), so that each round sees the same load.
# PAIRS rounds (default 9), RUNS commands in each (default 3).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$QUENFOLD_ROOT/scripts/windows-testbed.sh"
quenfold_ensure_packages "${QUENFOLD_WINDOWS_TEST_PACKAGES[@]}"
pairs="${1:-9}"
runs="${2:-3}"
[ "$runs" -ge 2 ] || { echo "bench-windows: RUNS must be 2 or more" >&2; exit 2; }

"$QUENFOLD_ROOT/scripts/build-windows.sh" >/dev/null
wt_install
wt_start
trap wt_finish EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Smallest, lower quartile, upper quartile and largest of the values on standard input.
spread() {
    sort -g | awk '{ v[NR] = $1 }
        function at(q,   i) { i = int(q * (NR - 1) + 1.5); return v[i] }
        END { printf "min %s, quartiles %s .. %s, max %s (n=%d)", v[1], at(0.25), at(0.75), v[NR], NR }'
}
field() { sed -n "s/^$2.* $3=\\([0-9]*\\).*/\\1/p" "$1" | head -1; }
ratio() { awk "BEGIN { printf \"%.3f\", $1 / $2 }"; }

bench="$WT_WORK/bench"
mkdir -p "$bench"
sample="$QUENFOLD_ROOT/tests/data/real/astyle/sample.cpp"
timer="$bench/StartTimer.exe"
x86_64-w64-mingw32-g++ -std=c++17 -O2 -static -o "$timer" "$QUENFOLD_ROOT/bench/windows/StartTimer.cpp"
# astyle alone in the indenters folder: the plugin starts on it.
indenters="$WT_INDENTERS"
mkdir -p "$bench/unused"
find "$indenters" -maxdepth 1 -name 'vesk_*.ini' ! -name vesk_astyle.ini -exec mv {} "$bench/unused/" \;

# One warm-up run, so that the first measured one does not pay for wine's start.
cp "$sample" "$bench/in.cpp"
wt_run "$bench/warm.log" 60 "open=$(wt_winpath "$bench/in.cpp")" "save=no" "quit=1" || true

commands=()
for _ in $(seq "$runs"); do commands+=("command=Quenfold>&Indent text"); done

ratios=() with=() without=() indent=() again=() alone=() alone_again=() indent_ratios=() again_ratios=()
run_part=()
for i in $(seq "$pairs"); do
    cp "$sample" "$bench/in.cpp"
    # Saved in place (in.cpp is copied afresh for each run): an indented buffer left
    # unsaved stops the quit at "Save changes?" until the Driver's watchdog ends it.
    wt_run "$bench/with.log" 60 "open=$(wt_winpath "$bench/in.cpp")" \
        "${commands[@]}" "save=save" "quit=1" \
        || { echo "run with the plugin failed" >&2; exit 1; }
    ready_with="$(field "$bench/with.log" npp=ready t_ms)"
    mapfile -t indent_ms < <(sed -n 's/^command_done=1 ms=\([0-9]*\).*/\1/p' "$bench/with.log")
    run_part+=("$(sed -n 's/^quenfold\.run: .* formatted after \([0-9]*\) ms.*/\1/p' "$bench/with.log.qt" | head -1)")

    mv "$WT_PLUGIN" "$bench/Quenfold_NPP"
    cp "$sample" "$bench/in.cpp"
    wt_run "$bench/without.log" 60 "open=$(wt_winpath "$bench/in.cpp")" "save=no" "quit=1" || true
    mv "$bench/Quenfold_NPP" "$WT_PLUGIN"
    ready_without="$(field "$bench/without.log" npp=ready t_ms)"

    cp "$sample" "$bench/in.cpp"
    mapfile -t alone_ms < <(cd "$bench" && "$WT_WINE" "$(wt_winpath "$timer")" "$runs" \
        "$(wt_winpath "$indenters/astyle.exe")" --project=none --stdin=in.cpp --stdout=out.cpp \
        </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/^start_ms=//p')
    [ "${#indent_ms[@]}" -eq "$runs" ] && [ "${#alone_ms[@]}" -eq "$runs" ] \
        || { echo "round $i: $runs runs each expected, got ${#indent_ms[@]} and ${#alone_ms[@]}" >&2; exit 1; }

    with+=("$ready_with") without+=("$ready_without")
    indent+=("${indent_ms[0]}") alone+=("${alone_ms[0]}")
    ratios+=("$(ratio "$ready_with" "$ready_without")")
    indent_ratios+=("$(ratio "${indent_ms[0]}" "${alone_ms[0]}")")
    for r in $(seq 1 $((runs - 1))); do
        again+=("${indent_ms[r]}") alone_again+=("${alone_ms[r]}")
        again_ratios+=("$(ratio "${indent_ms[r]}" "${alone_ms[r]}")")
    done
    echo "round $i: ready ${ready_with} ms with, ${ready_without} ms without; indent ${indent_ms[*]} ms; astyle.exe alone ${alone_ms[*]} ms" >&2
done
mv "$bench/unused/"*.ini "$indenters/"

note() { echo "note: $1 $(printf '%s\n' "${@:2}" | spread)" >&2; }
note "npp_ready_ms with the plugin" "${with[@]}"
note "npp_ready_ms without the plugin" "${without[@]}"
note "npp_start_ratio_with_plugin" "${ratios[@]}"
note "npp_indent_ms_astyle" "${indent[@]}"
note "astyle_exe_wine_ms" "${alone[@]}"
note "npp_indent_ratio_astyle" "${indent_ratios[@]}"
note "of it the run (start to outcome)" "${run_part[@]}"
note "npp_indent_again_ms_astyle" "${again[@]}"
note "astyle_exe_wine_again_ms" "${alone_again[@]}"
note "npp_indent_again_ratio_astyle" "${again_ratios[@]}"
echo "npp_start_ratio_with_plugin: $(printf '%s\n' "${ratios[@]}" | median)"
echo "npp_indent_ms_astyle: $(printf '%s\n' "${indent[@]}" | median)"
echo "astyle_exe_wine_ms: $(printf '%s\n' "${alone[@]}" | median)"
echo "npp_indent_ratio_astyle: $(printf '%s\n' "${indent_ratios[@]}" | median)"
echo "npp_indent_again_ratio_astyle: $(printf '%s\n' "${again_ratios[@]}" | median)"
