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
# installed: Notepad++ runs from a read-only view of its folder, as under
# Program Files, and keeps its own settings in APPDATA; portable: a writable
# folder, the plugin's data folder with "config", everything inside it.
WT_LAYOUT="${QUENFOLD_WINDOWS_LAYOUT:-installed}"
# The plugin's folder, and the indenters folder inside it, as the test side
# writes them (the same files the Notepad++ run sees).
WT_PLUGIN="$WT_NPP/plugins/Quenfold_NPP"
WT_INDENTERS="$WT_PLUGIN/vesk/indenters"
WT_USER="$WINEPREFIX/drive_c/users/$(id -un)"
# Where Notepad++ runs from, and where it keeps its config.xml and plugins/Config.
if [ "$WT_LAYOUT" = installed ]; then
    WT_NPP_RUN="$WINEPREFIX/drive_c/Program Files/Notepad++"
    WT_NPP_CONFIG="$WT_USER/AppData/Roaming/Notepad++"
else
    WT_NPP_RUN="$WT_NPP"
    WT_NPP_CONFIG="$WT_NPP"
fi
export WINEDEBUG=-all,err+winediag
export WINEDLLOVERRIDES="mscoree,mshtml="
WT_WINE="$(command -v wine64 || echo /usr/lib/wine/wine64)"
WT_WINESERVER="$(command -v wineserver || echo /usr/lib/wine/wineserver)"

# The Windows form of a Linux path: on drive C: inside the prefix, else as
# wine's Z: drive shows it.
wt_winpath() {
    local path drive_c
    path="$(readlink -m "$1")"
    drive_c="$(readlink -m "$WINEPREFIX/drive_c")"
    case "$path" in
    "$drive_c"/*)
        path="${path#"$drive_c"}"
        printf 'C:%s' "${path//\//\\}"
        ;;
    *) printf 'Z:%s' "${path//\//\\}" ;;
    esac
}

# wt_run_path PATH: a path under $WT_NPP as the Notepad++ run sees it (under
# $WT_NPP_RUN, which is C:\Program Files\Notepad++ in the installed layout).
wt_run_path() {
    case "$1" in
    "$WT_NPP"/*) echo "$WT_NPP_RUN${1#"$WT_NPP"}" ;;
    *) echo "$1" ;;
    esac
}

# A fresh Notepad++ from the test bed, the zip unzipped into plugins/Quenfold_NPP/
# as Plugins Admin does, the Windows indenters where the plugin looks first.
# The wine prefix is kept between runs; the user's settings are not.
wt_install() {
    local zip="$QUENFOLD_WINDOWS_OUT/Quenfold_NPP-x64.zip"
    wt_unmount
    rm -rf "$WT_BED" "$WT_WORK" "$WT_USER/AppData/Roaming/Notepad++" \
        "$WT_USER/AppData/Roaming/Quenfold" "$WT_USER/Temp/Quenfold"
    mkdir -p "$WT_ROOT" "$WT_WORK"
    tar -xJf "$QUENFOLD_WINDOWS_SHARED/npp-wine-testbed.tar.xz" -C "$WT_ROOT"
    mkdir -p "$WT_PLUGIN"
    (cd "$WT_PLUGIN" && unzip -q -o "$zip")
    mkdir -p "$WT_ROOT/indenters"
    tar -xJf "$QUENFOLD_WINDOWS_SHARED/windows-indenters.tar.xz" -C "$WT_ROOT/indenters"
    cp "$WT_ROOT/indenters/bin/"*.exe "$WT_INDENTERS/"
    if [ "$WT_LAYOUT" = installed ]; then
        # A Program Files install has no doLocalConf.xml: Notepad++ keeps its
        # settings in APPDATA.
        rm -f "$WT_NPP/doLocalConf.xml"
    else
        mkdir -p "$WT_PLUGIN/vesk/config"
    fi
}

# The read-only view of the Notepad++ folder under C:\Program Files: a
# read-only bind mount, which stops root as well, as file modes would not, and
# shows every change the test side makes in $WT_NPP. Where mounting is not
# allowed, Notepad++ runs from $WT_NPP itself and the read-only case fails.
wt_mount() {
    [ "$WT_LAYOUT" = installed ] && [ "$WT_NPP_RUN" != "$WT_NPP" ] || return 0
    mountpoint -q "$WT_NPP_RUN" 2>/dev/null && return 0
    mkdir -p "$WT_NPP_RUN"
    if mount --bind "$WT_NPP" "$WT_NPP_RUN" 2>/dev/null \
        && mount -o remount,bind,ro "$WT_NPP_RUN" 2>/dev/null; then
        return 0
    fi
    mountpoint -q "$WT_NPP_RUN" 2>/dev/null && umount "$WT_NPP_RUN"
    rmdir "$WT_NPP_RUN" 2>/dev/null || true
    echo "windows-testbed: cannot mount $WT_NPP_RUN read-only (needs root); Notepad++ runs from $WT_NPP" >&2
    WT_NPP_RUN="$WT_NPP"
}

wt_unmount() {
    if mountpoint -q "$WT_NPP_RUN" 2>/dev/null; then
        umount "$WT_NPP_RUN" || umount -l "$WT_NPP_RUN"
    fi
    if [ "$WT_NPP_RUN" != "$WT_NPP" ]; then
        rmdir "$WT_NPP_RUN" 2>/dev/null || true
    fi
}

# wt_display_answers DISPLAY: true when an X server answers there. A socket
# alone proves nothing: one left behind by a server that is gone stays in /tmp.
wt_display_answers() {
    DISPLAY="$1" xdotool getdisplaygeometry </dev/null >/dev/null 2>&1
}

# The virtual display: QUENFOLD_WINDOWS_DISPLAY if an X server answers there,
# else a private Xvfb on the first free display number.
wt_start_display() {
    if [ -n "${QUENFOLD_WINDOWS_DISPLAY:-}" ]; then
        wt_display_answers "$QUENFOLD_WINDOWS_DISPLAY" || {
            echo "windows-testbed: no X server answers on QUENFOLD_WINDOWS_DISPLAY=$QUENFOLD_WINDOWS_DISPLAY" >&2
            return 1
        }
        export DISPLAY="$QUENFOLD_WINDOWS_DISPLAY"
        return 0
    fi
    if [ -n "${WT_XVFB_PID:-}" ] && kill -0 "$WT_XVFB_PID" 2>/dev/null && wt_display_answers "$DISPLAY"; then
        return 0
    fi
    local number_file
    number_file="$(mktemp "$WT_ROOT/display.XXXXXX")"
    # Xvfb writes the number it took to the file; no pipe of ours stays open in it.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" </dev/null >/dev/null 2>&1 &
    WT_XVFB_PID=$!
    for _ in $(seq 100); do
        grep -q '^[0-9]' "$number_file" && break
        sleep 0.1
    done
    export DISPLAY=":$(head -1 "$number_file")"
    rm -f "$number_file"
    if [ "$DISPLAY" = ":" ] || ! wt_display_answers "$DISPLAY"; then
        echo "windows-testbed: Xvfb did not start" >&2
        return 1
    fi
}

# Xvfb and one wine server for all runs, started with no pipe of ours open, so
# that a command's output ends when its Notepad++ does.
wt_start() {
    mkdir -p "$WT_ROOT"
    wt_start_display || return 1
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the wine prefix (first run only)"
        WINEARCH=win64 "$WT_WINE" wineboot -i </dev/null >"$WT_ROOT/wineboot.log" 2>&1
        "$WT_WINESERVER" -w
        # wine draws the frames itself: without a window manager every exit waits 2 s.
        "$WT_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
            </dev/null >/dev/null 2>&1
        "$WT_WINESERVER" -w
    fi
    "$WT_WINESERVER" -p </dev/null >/dev/null 2>&1 || true
    wt_mount
}

# Ends the wine server (and every Notepad++ with it); the display stays for a next wt_start.
wt_stop() {
    "$WT_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
}

# wt_stop, and the private Xvfb too: for the end of a script.
wt_finish() {
    wt_stop
    wt_unmount
    if [ -n "${WT_XVFB_PID:-}" ]; then
        kill "$WT_XVFB_PID" 2>/dev/null || true
        WT_XVFB_PID=
    fi
}

# Where the plugin keeps its settings: the user's APPDATA folder inside the
# prefix, or in portable mode the data folder's "config".
wt_settings_dir() {
    if [ "$WT_LAYOUT" = installed ]; then
        echo "$WT_USER/AppData/Roaming/Quenfold"
    else
        echo "$WT_PLUGIN/vesk/config"
    fi
}

# Where the plugin keeps its temporary files.
wt_temp_dir() {
    if [ "$WT_LAYOUT" = installed ]; then
        echo "$WT_USER/Temp/Quenfold"
    else
        echo "$WT_PLUGIN/vesk/temp"
    fi
}

# wt_failure LOG: why a wt_run with LOG failed, in one line: the Driver's own
# words, or when it wrote none, the last words of wine.
wt_failure() {
    local why
    why="$(grep -E '^(error|exception|result)' "$1" 2>/dev/null | tr '\n' ' ')"
    [ -n "$why" ] || why="no word from the Driver; wine said: $(tail -3 "$1.wine" 2>/dev/null | tr '\n' ' ')"
    echo "$why"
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
    mkdir -p "$WT_NPP_CONFIG"
    cp "$WT_NPP/config.template.xml" "$WT_NPP_CONFIG/config.xml"
    [ -z "${WT_DARK:-}" ] || sed -i 's/<GUIConfig name="DarkMode" enable="no"/<GUIConfig name="DarkMode" enable="yes"/' \
        "$WT_NPP_CONFIG/config.xml"
    rm -f "$WT_NPP_CONFIG/session.xml"
    rc=0
    (cd "$WT_NPP_RUN" && NPP_DRIVER_SCRIPT="$(wt_winpath "$script")" NPP_DRIVER_LOG="$(wt_winpath "$log")" \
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
