#!/usr/bin/env bash
# Cross-compiles the plugin for 64-bit Windows and writes
# build-windows/Quenfold_NPP-x64.zip, laid out as every Notepad++ plugin is, to
# be unzipped into plugins/Quenfold_NPP/: the DLL and everything it loads at the
# zip's root, the indenter definitions and the JavaScript indenter in
# vesk/indenters/. Beside it build-windows/pluginlist-entry.json, the zip's
# entry for Notepad++'s plugin list.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quenfold_ensure_packages "${QUENFOLD_WINDOWS_BUILD_PACKAGES[@]}"

shared="${QUENFOLD_SHARED:-$QUENFOLD_ROOT/../shared}/windows"
out="${QUENFOLD_WINDOWS_BUILD:-$QUENFOLD_ROOT/build-windows}"
qt="$out/qt6-mingw"
build="$out/build"
stage="$out/zip-root"
zip="$out/Quenfold_NPP-x64.zip"
objdump=x86_64-w64-mingw32-objdump

[ -d "$shared" ] || { echo "build-windows: $shared (the Windows Qt and test bed) is missing" >&2; exit 1; }

# The Qt tree is unpacked once per tarball: a changed tarball is unpacked anew.
mkdir -p "$out"
tarball="$shared/qt6-mingw-6.4.2.tar.xz"
stamp="$(stat -c '%s %Y' "$tarball")"
if [ ! -f "$qt/.unpacked" ] || [ "$(cat "$qt/.unpacked")" != "$stamp" ]; then
    rm -rf "$qt"
    tar -xJf "$tarball" -C "$out"
    echo "$stamp" >"$qt/.unpacked"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$QUENFOLD_ROOT" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt/mingw-w64-x86_64-posix.cmake" \
        -DCMAKE_PREFIX_PATH="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DQUENFOLD_BUILD_HOST=OFF -DQUENFOLD_BUILD_BENCH=OFF
fi
cmake --build "$build" --parallel "$(nproc 2>/dev/null || echo 2)"

rm -rf "$stage"
plugin="$stage"
mkdir -p "$plugin/platforms" "$plugin/styles" "$plugin/vesk"
# The JavaScript engine's DLL, loaded by the plugin at its first JavaScript run.
for dll in Quenfold_NPP.dll quenfold_javascript.dll; do
    cp "$build/dist/plugins/Quenfold_NPP/$dll" "$plugin/"
    x86_64-w64-mingw32-strip --strip-unneeded "$plugin/$dll"
done
cp "$qt/plugins/platforms/qwindows.dll" "$plugin/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$plugin/styles/"
# Without "config" the plugin keeps its settings in the user's APPDATA folder,
# which also suits a Notepad++ in a folder the user cannot write to.
cp -r "$build/dist/plugins/vesk/indenters" "$plugin/vesk/"
rm -f "$plugin/vesk/indenters/"*.sh

# Windows' own DLLs, which every Windows has; anything else must be in the zip.
system_dlls=" advapi32 authz comctl32 comdlg32 crypt32 d2d1 d3d11 d3d12 d3d9 dcomp dwmapi dwrite
 dxgi gdi32 imm32 iphlpapi kernel32 mpr msvcrt netapi32 ole32 oleaut32 setupapi shcore shell32
 shlwapi user32 userenv uxtheme version winmm ws2_32 wtsapi32 bcrypt dnsapi ncrypt secur32
 winhttp opengl32 "
system_dlls="$(echo $system_dlls | tr -s ' \n' ' ')"
system_dlls=" $system_dlls "
# The DLLs an image imports that Windows itself does not provide.
foreign_imports() {
    local dll lower
    for dll in $("$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
        lower="${dll,,}"
        case "$system_dlls" in *" ${lower%.dll} "*) continue ;; esac
        case "$lower" in api-ms-win-*) continue ;; esac
        echo "$dll"
    done
}

# Every Qt or MinGW DLL an image of the zip imports is copied beside the plugin,
# until nothing new is imported.
changed=1
while [ "$changed" -eq 1 ]; do
    changed=0
    while IFS= read -r -d '' image; do
        for dll in $(foreign_imports "$image"); do
            if [ ! -f "$plugin/$dll" ] && [ -f "$qt/bin/$dll" ]; then
                cp "$qt/bin/$dll" "$plugin/"
                changed=1
            fi
        done
    done < <(find "$plugin" -name '*.dll' -print0)
done

# The check of the finished tree: each import resolves inside the zip or to Windows.
missing=0
while IFS= read -r -d '' image; do
    for dll in $(foreign_imports "$image"); do
        if [ ! -f "$plugin/$dll" ]; then
            echo "error: ${image#"$stage"/} imports $dll, which is neither in the zip nor a Windows DLL" >&2
            missing=1
        fi
    done
done < <(find "$plugin" -name '*.dll' -print0)
[ "$missing" -eq 0 ] || exit 1

rm -f "$zip"
(cd "$stage" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort >"$out/zip-entries" \
    && cmake -E tar cf "$zip" --format=zip --files-from="$out/zip-entries")
rm -f "$out/zip-entries"

# The id Plugins Admin checks a download against is the zip's SHA-256.
entry="$out/pluginlist-entry.json"
sha256="$(sha256sum "$zip" | cut -d' ' -f1)"
sed "s/@QUENFOLD_ZIP_SHA256@/$sha256/" "$build/pluginlist-entry.json.in" >"$entry"

echo "Wrote $zip ($(du -h "$zip" | cut -f1)), to be unzipped into plugins/Quenfold_NPP/:"
(cd "$stage" && find . -type f -printf '%P\n' | sort | sed 's/^/  /')
echo "Wrote $entry"
