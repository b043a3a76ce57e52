# Shared by test-windows.sh and bench-windows.sh: a private Notepad++ under wine
# with the Windows zip installed as a user installs it, and the runs through its
# Driver plugin. Sourced after common.sh.

QUENFOLD_WINDOWS_SHARED="${QUENFOLD_SHARED:-$QUENFOLD_ROOT/../shared}/windows"
QUENFOLD_WINDOWS_OUT="${QUENFOLD_WINDOWS_BUILD:-$QUENFOLD_ROOT/build-windows}"
WT_ROOT="$QUENFOLD_WINDOWS_OUT/testbed"
WT_BED="$WT_ROOT/npp-wine-testbed"
WT_NPP="$WT_BED/npp"
WT_WORK="$WT_ROOT/work"
export WINEPREFIX="$WT_ROOT/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY="${QUENFOLD_WINDOWS_DISPLAY:-:87}"
WT_WINE="$(command -v wine64 || echo /usr/lib/wine/wine64)"
WT_WINESERVER="$(command -v wineserver || echo /usr/lib/wine/wineserver)"

# The Windows form of a Linux path, as wine's Z: drive shows it.
wt_winpath() {
    local path
    path="$(readlink -m "$1")"
    printf 'Z:%s' "${path//\//\\}"
}

# A fresh Notepad++ from the test bed, the zip unzipped into it, the Windows
# indenters where the plugin looks first. The wine prefix is kept between runs.
wt_install() {
    local zip="$QUENFOLD_WINDOWS_OUT/Quenfold_NPP-x64.zip"
    rm -rf "$WT_BED" "$WT_WORK"
    mkdir -p "$WT_ROOT" "$WT_WORK"
    tar -xJf "$QUENFOLD_WINDOWS_SHARED/npp-wine-testbed.tar.xz" -C "$WT_ROOT"
    (cd "$WT_NPP" && unzip -q -o "$zip")
    mkdir -p "$WT_ROOT/indenters"
    tar -xJf "$QUENFOLD_WINDOWS_SHARED/windows-indenters.tar.xz" -C "$WT_ROOT/indenters"
    cp "$WT_ROOT/indenters/bin/"*.exe "$WT_NPP/plugins/vesk/indenters/"
}

# Xvfb and one wine server for all runs, started with no pipe of ours open, so
# that a command's output ends when its Notepad++ does.
wt_start() {
    local n="${DISPLAY#:}"
    if [ ! -S "/tmp/.X11-unix/X$n" ]; then
        Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
        for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the wine prefix (first run only)"
        WINEARCH=win64 "$WT_WINE" wineboot -i </dev/null >/dev/null 2>&1
        "$WT_WINESERVER" -w
        # wine draws the frames itself: without a window manager every exit waits 2 s.
        "$WT_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
            </dev/null >/dev/null 2>&1
        "$WT_WINESERVER" -w
    fi
    "$WT_WINESERVER" -p </dev/null >/dev/null 2>&1 || true
}

wt_stop() {
    "$WT_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
}

# The user's APPDATA folder inside the prefix, where the plugin keeps its settings.
wt_settings_dir() {
    echo "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Quenfold"
}

# wt_run LOG TIMEOUT LINE...: one Notepad++ run under the Driver, with the
# instruction lines given (open=, select=, command=, save=, quit=). Exit status
# 0 when the Driver says result=ok, 124 on a time limit, 1 otherwise.
wt_run() {
    local log="$1" timeout="$2" script line rc
    shift 2
    script="$(mktemp "$WT_WORK/driver.XXXXXX")"
    {
        for line in "$@"; do echo "$line"; done
        echo "timeout=$timeout"
        echo "delay=100"
    } >"$script"
    : >"$log"
    rm -f "$log.qt"
    cp "$WT_NPP/config.template.xml" "$WT_NPP/config.xml"
    rm -f "$WT_NPP/session.xml"
    rc=0
    (cd "$WT_NPP" && NPP_DRIVER_SCRIPT="$(wt_winpath "$script")" NPP_DRIVER_LOG="$(wt_winpath "$log")" \
        NPP_DRIVER_TIMEOUT="$timeout" QUENFOLD_LOG_FILE="$(wt_winpath "$log.qt")" \
        exec timeout -k 5 $((timeout + 10)) "$WT_WINE" ./notepad++.exe -nosession -multiInst) \
        </dev/null >"$log.wine" 2>&1 || rc=$?
    rm -f "$script"
    grep -q '^result=ok$' "$log" && return 0
    if grep -q '^result=timeout' "$log" || [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
        return 124
    fi
    return 1
}
