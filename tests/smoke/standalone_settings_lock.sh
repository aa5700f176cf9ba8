#!/usr/bin/env bash
# The standalone program started while another process holds the settings file's lock for the
# whole run (a hung plug-in instance, or one stopped in a debugger): its window is drawn and
# answers its first click (the preference panel opens), and it quits when its window is closed,
# all while the other process still holds the lock; a start without the lock held is timed
# beside it for the log.
set -euo pipefail

program=$1
wm=$2
probe=$3
writer=$4

source "$(dirname "$0")/standalone_session.sh"

holder_pid=""
cleanup() {
    [ -n "$holder_pid" ] && kill -9 "$holder_pid" 2>/dev/null && wait "$holder_pid" 2>/dev/null || true
    session_cleanup
}
trap 'cleanup || exit 1' EXIT
session_require_display
session_start "$wm"
session_unmute_input

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# run LABEL: starts the program, clicks the settings control once as soon as the window is
# there, photographs until the preference panel shows (60 s at most), then closes the window and
# waits for the program to end (60 s at most). Sets open_ms and quit_ms.
run() {
    local started window="" photo="$session_work/$1.png"
    started=$(now_ms)
    "$program" >"$session_work/$1.log" 2>&1 &
    session_program_pid=$!

    window=$(session_window) || { echo "$1: no window" >&2; cat "$session_work/$1.log" >&2; return 1; }
    echo "$1: window $window viewable $(($(now_ms) - started)) ms after the start"

    local x y
    read -r x y < <("$probe" where settings)
    xdotool mousemove --window "$window" "$x" "$y" click 1 || { echo "$1: the click did not reach the window" >&2; return 1; }

    local shown=""
    for _ in $(seq 1 120); do
        session_photo "$window" "$photo" 2>/dev/null || { sleep 0.5; continue; }
        "$probe" shows "$photo" preferences >/dev/null && { shown=yes; break; }
        sleep 0.5
    done
    [ -n "$shown" ] || { echo "$1: the preference panel did not open on the first click" >&2; return 1; }
    open_ms=$(($(now_ms) - started))

    local closed
    closed=$(now_ms)
    "$wm" close Quarvane || { echo "$1: no window titled Quarvane" >&2; return 1; }

    for _ in $(seq 1 600); do
        kill -0 "$session_program_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$session_program_pid" 2>/dev/null; then
        echo "$1: still running 60 s after its window closed" >&2
        session_tell_threads "$session_program_pid"
        xwininfo -root -tree | grep -F '"Quarvane"' >&2 || true
        return 1
    fi
    quit_ms=$(($(now_ms) - closed))

    local status=0
    wait "$session_program_pid" || status=$?
    session_program_pid=""
    [ "$status" -eq 0 ] || { echo "$1: quit with status $status" >&2; cat "$session_work/$1.log" >&2; return 1; }
}

run free
echo "Without the lock held: panel open ${open_ms} ms after the start, quit ${quit_ms} ms after the close"

coproc HOLDER { exec "$writer" hold; }
holder_pid=$HOLDER_PID
read -r said <&"${HOLDER[0]}"
[ "$said" = held ] || { echo "The helper could not take the settings lock" >&2; exit 1; }

run held
echo "With the lock held elsewhere: panel open ${open_ms} ms after the start, quit ${quit_ms} ms after the close"

# A wait for the lock would have lasted until the run's safety limits failed it: the other
# process holds the lock until this script ends.
if ! kill -0 "$holder_pid" 2>/dev/null; then
    echo "The other process no longer held the lock at the end of the run" >&2
    exit 1
fi
