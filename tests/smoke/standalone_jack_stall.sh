#!/usr/bin/env bash
# The standalone program started while JACK clients come and go, with the JACK client library
# slowed (the stall library, preloaded) where it holds a lock for a client that arrives or leaves.
# That library ends a closing client's notification thread at any instruction: stopped inside
# that stretch, the thread keeps the lock for good, and the program's start, which closes the
# client it looked for devices with, waits on it for ever. SIGTERM must still end the program:
# cleanly (status 0) when the start got through, else as the signal ends a program (status 143)
# once the quit it asked for could not end.
#
#     standalone_jack_stall.sh PROGRAM WM_STAND_IN STALL_LIBRARY
set -euo pipefail

program=$1 wm=$2 stall=$3
source "$(dirname "$0")/standalone_session.sh"

# Ends the clients' coming and going (below), waiting for the look under way: no client of the
# test outlives it.
churn=""
stop_churn() {
    [ -n "$churn" ] || return 0
    touch "$session_work/churn.stop"
    wait "$churn" 2>/dev/null || true
    churn=""
}

trap 'stop_churn; session_cleanup || exit 1' EXIT
session_require_display
session_start "$wm"
session_unmute_input

# Clients coming and going on the server: each look opens and closes one.
( while [ ! -e "$session_work/churn.stop" ]; do session_jack_lsp >/dev/null 2>&1 || true; done ) &
churn=$!

LD_PRELOAD="$stall" "$program" >"$session_work/program.log" 2>&1 &
session_program_pid=$!

# The program has opened a JACK client (the one it looks for devices with, or its device's).
has_client() {
    ls /dev/shm | grep -q "^jack_sem\..*_${JACK_DEFAULT_SERVER}_\(JuceJackDummy\|Quarvane\)$"
}

session_until_within 60 has_client || { echo "The program opened no JACK client" >&2; exit 1; }

kill -TERM "$session_program_pid"
session_wait_for_exit 143 || exit 1
stop_churn
echo "The program ended on SIGTERM while JACK clients came and went"
