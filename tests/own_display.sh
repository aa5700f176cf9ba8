#!/usr/bin/env bash
# own_display.sh SCREEN COMMAND [ARGUMENT...]: runs the command on an X server of its own (24 bits
# deep, no TCP, kept as it is when its last client leaves, as a desktop's is), which ends with the
# command; the command's exit status is returned. The servers pick free display numbers
# themselves, so tests that start side by side never take the same one (xvfb-run -a guesses
# from the lock files and can lose that race).
#   SCREEN WIDTHxHEIGHT: one monitor of that size (Xvfb);
#   SCREEN WIDTHxHEIGHT,WIDTHxHEIGHT: two monitors side by side, as one desktop, on a nested
#       server (Xephyr, shown on an Xvfb of the first size): Xinerama's two heads, and RandR's two
#       monitors, which window managers go by. RandR reports one output, over the first monitor
#       alone, as some drivers and nested servers do.
set -euo pipefail

IFS=, read -r -a monitors <<<"$1"
shift

servers=()
files=()

# The nested server first: it fails when its host goes before it.
stop_servers() {
    for ((i = ${#servers[@]} - 1; i >= 0; i--)); do
        kill "${servers[i]}" 2>/dev/null && wait "${servers[i]}" 2>/dev/null || true
    done
    rm -f "${files[@]}"
}
trap stop_servers EXIT

# start_server NAME ARGUMENT...: starts the X server and waits until it takes clients, then points
# DISPLAY at it. It says its display number once it does; that may take long on a loaded
# machine, and a server that ends has failed.
start_server() {
    local said
    said=$(mktemp)
    files+=("$said" "$said.log")
    "$@" -displayfd 3 -nolisten tcp -noreset 3>"$said" 2>"$said.log" &
    servers+=($!)
    until grep -q '^[0-9]\+$' "$said"; do
        if ! kill -0 "${servers[-1]}" 2>/dev/null; then
            echo "$1 did not start:" >&2
            cat "$said.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    export DISPLAY=":$(cat "$said")"
}

start_server Xvfb -screen 0 "${monitors[0]}x24"

if [ ${#monitors[@]} -eq 2 ]; then
    start_server Xephyr -screen "${monitors[0]}" -screen "${monitors[1]}" +xinerama
    IFS=x read -r first_width _ <<<"${monitors[0]}"
    IFS=x read -r width height <<<"${monitors[1]}"
    # Its size in millimetres, as at 96 dots an inch.
    xrandr --setmonitor second "$width/$((width * 254 / 960))x$height/$((height * 254 / 960))+$first_width+0" none 2>/dev/null \
        || { echo "xrandr did not add the second monitor" >&2; exit 1; }
fi

status=0
"$@" || status=$?
exit "$status"
