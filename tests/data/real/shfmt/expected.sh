#!/bin/sh
# Rotate the log files of a small service; messy on purpose.
set -eu
LOGDIR=${1:-/var/log/harbour}
KEEP="5"
rotate_one() {
	f=$1
	i=$((KEEP - 1))
	while [ "$i" -ge 1 ]; do
		if [ -f "$f.$i" ]; then
			mv "$f.$i" "$f.$((i + 1))"
		fi
		i=$((i - 1))
	done
	[ -f "$f" ] && mv "$f" "$f.1"
}
case "${2:-all}" in
all) for f in "$LOGDIR"/*.log; do rotate_one "$f"; done ;;
one | single)
	rotate_one "$LOGDIR/${3:?name missing}"
	;;
*)
	echo "unknown mode" >&2
	exit 2
	;;
esac
count=$(ls "$LOGDIR" | wc -l)
if [ "$count" -gt 100 ] &&
	[ -n "${VERBOSE:-}" ]; then
	echo "many files:   $count" # aligned comment
	echo "done"                 # another one
fi
cat >"$LOGDIR/ROTATED" <<END
rotated at $(date)
END
exit 0
