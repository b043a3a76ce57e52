# Shared by run.sh, test.sh and bench.sh: install what is missing, configure, build.
set -euo pipefail

QUENFOLD_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QUENFOLD_BUILD="${QUENFOLD_BUILD:-$QUENFOLD_ROOT/build}"

# Debian 12 packages: build tools, Qt 6, QScintilla for the host, the indenters
# that the shipped definitions drive, and what the tests and benchmarks use.
QUENFOLD_PACKAGES=(
    cmake g++ make pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-declarative-dev libqscintilla2-qt6-dev libgl-dev
    astyle indent uncrustify tidy perltidy shfmt yapf3 clang-format
    xvfb xauth g++-mingw-w64-x86-64
    libbenchmark-dev
)
# black, gofmt, rustfmt, xmllint and jq for their definitions.
QUENFOLD_PACKAGES+=( black golang-go rustfmt libxml2-utils jq )
# sqlformat, cmake-format, phpcbf and RuboCop for their shipped definitions.
QUENFOLD_PACKAGES+=( sqlformat python3-sqlparse cmake-format php-codesniffer rubocop )
# The tools of the definitions added for more languages.
QUENFOLD_PACKAGES+=( pgformatter python3-autopep8 isort xmlindent findent fish bibtool
    python3-docformatter jsonnet ormolu )

# What the Windows build and its tests in Notepad++ under wine need besides.
QUENFOLD_WINDOWS_BUILD_PACKAGES=(
    cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev-tools qt6-declarative-dev-tools
)
QUENFOLD_WINDOWS_TEST_PACKAGES=(
    "${QUENFOLD_WINDOWS_BUILD_PACKAGES[@]}" wine wine64 xvfb xauth xdotool imagemagick unzip
)

quenfold_missing_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$package")
    done
    echo "${missing[@]}"
}

quenfold_ensure_packages() {
    local missing
    missing="$(quenfold_missing_packages "$@")"
    # Some images bring Node.js from elsewhere, whose npm conflicts with Debian's.
    command -v npm >/dev/null 2>&1 || missing="$missing nodejs npm"
    missing="${missing# }"
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing"
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
    else
        echo "Missing Debian packages. Install them with:"
        echo "  sudo apt-get install -y $missing"
        exit 1
    fi
}

quenfold_build() {
    local jobs
    jobs="$(nproc 2>/dev/null || echo 2)"
    if [ ! -f "$QUENFOLD_BUILD/CMakeCache.txt" ]; then
        cmake -S "$QUENFOLD_ROOT" -B "$QUENFOLD_BUILD" "$@"
    fi
    cmake --build "$QUENFOLD_BUILD" --parallel "$jobs"
}
