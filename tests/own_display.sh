#!/usr/bin/env bash
# own_display.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]: runs the command on an X server of its own
# (Xvfb, 24 bits deep, no TCP, kept as it is when its last client leaves, as a desktop's is),
# which ends with the command; the command's exit status is returned. The server picks a free
# display number itself, so tests that start side by side never take the same one (xvfb-run -a
# guesses from the lock files and can lose that race).
set -euo pipefail

size=$1
shift

said=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$said" 2>"$said.log" &
server=$!

stop_server() {
    kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -f "$said" "$said.log"
}
trap stop_server EXIT

# The server writes its display number once it takes clients; it may take long on a loaded
# machine, and a server that ends has failed.
until grep -q '^[0-9]\+$' "$said"; do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$said.log" >&2
        exit 1
    fi
    sleep 0.05
done

export DISPLAY=":$(cat "$said")"
status=0
"$@" || status=$?
exit "$status"
