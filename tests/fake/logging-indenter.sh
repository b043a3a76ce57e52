#!/bin/sh
# Logs how it was called to fake.log in $FAKE_STATE_DIR (else its working
# directory), then writes
# "formatted:" and its input: to the file after -o, else in place over the
# input file named on the command line, else (or with --stdout) to standard output.
# Files and standard input are logged between NAME-begin and a line break plus NAME-end.
log=${FAKE_STATE_DIR:-.}/fake.log
: > "$log"
for arg in "$@"; do
    printf 'arg:%s\n' "$arg" >> "$log"
done
printf 'cwd:%s\n' "$(pwd)" >> "$log"

input= output= options= tostdout= next=
for arg in "$@"; do
    if [ -n "$next" ]; then output=$arg; next=; continue; fi
    case $arg in
        -o) next=1 ;;
        -o*) output=${arg#-o} ;;
        --options=*) options=${arg#--options=} ;;
        --stdout) tostdout=1 ;;
        -*) ;;
        *) input=$arg ;;
    esac
done

# Standard input is read only when it is a file, so an open pipe cannot block.
if [ -f /dev/stdin ]; then
    cat > fake.stdin
    printf 'stdin-begin\n' >> "$log"; cat fake.stdin >> "$log"; printf '\nstdin-end\n' >> "$log"
    text=$(cat fake.stdin; printf x)
    rm -f fake.stdin
elif [ -n "$input" ]; then
    text=$(cat "$input"; printf x)
else
    text=x
fi
text=${text%x}

if [ -n "$options" ]; then
    printf 'options-begin\n' >> "$log"; cat "$options" >> "$log"; printf '\noptions-end\n' >> "$log"
fi
if [ -f fmt.cfg ]; then
    printf 'cwd-cfg-begin\n' >> "$log"; cat fmt.cfg >> "$log"; printf '\ncwd-cfg-end\n' >> "$log"
fi

echo "logging indenter: done" >&2
if [ -n "$tostdout" ] || { [ -z "$output" ] && [ -z "$input" ]; }; then
    printf 'formatted:%s' "$text"
elif [ -n "$output" ]; then
    printf 'formatted:%s' "$text" > "$output"
else
    printf 'formatted:%s' "$text" > "$input"
fi
