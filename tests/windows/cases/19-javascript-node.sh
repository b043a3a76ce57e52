# Node.js on the search path runs a large JavaScript text, a small one stays in
# the engine. The test bed has no Node.js: a stand-in node.exe on PATH (WINEPATH)
# answers for it and tells what it was given. The machine's own
# NODE_EXTRA_CA_CERTS, or one set here, must not reach it. One layout.
[ "$WT_LAYOUT" = installed ] || return 0
echo
echo "# JavaScript under node.exe"

node_dir="$results/node-bin"
mkdir -p "$node_dir"
x86_64-w64-mingw32-gcc -O2 -o "$node_dir/node.exe" "$QUENFOLD_ROOT/tests/windows/fake-node.c"

# node_case NAME BYTES EXPECTED: a document of BYTES bytes; EXPECTED is the
# result's first line, or empty where the engine must have formatted it.
node_case() {
    local name="$1" bytes="$2" expected="$3" dir="$results/$1" first
    mkdir -p "$dir"
    : >"$dir/doc.js"
    while [ "$(wc -c <"$dir/doc.js")" -lt "$bytes" ]; do
        printf 'var  a=1;\n' >>"$dir/doc.js"
    done
    select_indenter windows vesk_jsbeautify.ini
    if ! WINEPATH="$(wt_winpath "$node_dir")" NODE_EXTRA_CA_CERTS='C:\certificates.pem' \
        wt_run "$dir/driver.log" 60 "open=$(wt_winpath "$dir/doc.js")" \
        "command=Quenfold>&Indent text" "save=save" "quit=1"; then
        fail "$name" "the Notepad++ run failed: $(wt_failure "$dir/driver.log")"
        return
    fi
    first="$(head -n 1 "$dir/doc.js" | tr -d '\r')"
    if [ -n "$(reports_of "$dir/driver.log")" ]; then
        fail "$name" "reported: $(reports_of "$dir/driver.log" | head -c 300)"
    elif [ -n "$expected" ] && [ "$first" != "$expected" ]; then
        fail "$name" "the document begins: $first"
    elif [ -z "$expected" ] && [ "$first" != "var a = 1;" ]; then
        fail "$name" "the engine did not format it: $first"
    else
        pass "$name"
    fi
}
node_case javascript-node-large 12000 \
    "node.exe ran on 12000 bytes, NODE_EXTRA_CA_CERTS unset"
node_case javascript-node-small 2000 ""
