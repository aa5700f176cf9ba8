#!/usr/bin/env bash
# Starts the standalone program on JACK's dummy backend under the current X display, lets it
# run, closes its window as a person would and checks that it quit cleanly after saving its
# state.
set -euo pipefail

program=$1
wm=$2
work=$(mktemp -d)
server="quarvane-smoke-$$"
jack_pid=""
app_pid=""
wm_pid=""

cleanup() {
    [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null || true
    [ -n "$jack_pid" ] && kill "$jack_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    echo "No X display: run under xvfb-run" >&2
    exit 1
fi

export HOME="$work/home"
export JACK_DEFAULT_SERVER="$server"
export JACK_NO_AUDIO_RESERVATION=1
mkdir -p "$HOME"
source "$(dirname "$0")/offline_home.sh"
mark_update_check_done

"$wm" run &
wm_pid=$!

jackd --no-realtime -n "$server" -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
jack_pid=$!
sleep 2

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 6

if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "The program exited during start-up:" >&2
    cat "$work/app.log" >&2
    exit 1
fi

if ! jack_lsp 2>/dev/null | grep -q "^Quarvane:"; then
    echo "The program has no ports on the JACK server" >&2
    exit 1
fi

"$wm" close Quarvane || { echo "No window titled Quarvane" >&2; exit 1; }

for _ in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done

if kill -0 "$app_pid" 2>/dev/null; then
    echo "The program did not quit within 10 s" >&2
    exit 1
fi

status=0
wait "$app_pid" || status=$?
app_pid=""

if [ "$status" -ne 0 ]; then
    echo "The program quit with status $status:" >&2
    cat "$work/app.log" >&2
    exit 1
fi

settings="$HOME/.config/Quarvane.settings" # the standalone wrapper's own file
if [ ! -f "$settings" ] || ! grep -q filterState "$settings"; then
    echo "The program did not save its state on quitting" >&2
    exit 1
fi

echo "Standalone program started, ran and quit cleanly"
