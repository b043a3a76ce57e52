#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: the CTest
# suite, then the plugin for Windows inside Notepad++ under wine
# (scripts/test-windows.sh; QUENFOLD_WINDOWS_TESTS=0 leaves it out).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quenfold_ensure_packages "${QUENFOLD_PACKAGES[@]}"
quenfold_build
status=0
(cd "$QUENFOLD_BUILD" &&
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)" "$@") \
    || status=$?
if [ "${QUENFOLD_WINDOWS_TESTS:-1}" != 0 ] && [ $# -eq 0 ]; then
    echo
    echo "===== Windows: the plugin inside Notepad++ under wine"
    start="$(date +%s)"
    "$QUENFOLD_ROOT/scripts/test-windows.sh" || status=1
    echo "Windows tests took $(($(date +%s) - start)) s"
fi
exit "$status"
