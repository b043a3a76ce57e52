#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
quenfold_ensure_packages "${QUENFOLD_PACKAGES[@]}"
quenfold_build
cd "$QUENFOLD_BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)" "$@"
