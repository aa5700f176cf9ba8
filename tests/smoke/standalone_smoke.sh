#!/usr/bin/env bash
# Starts the standalone program on JACK's dummy backend under the current X display, waits for
# its ports and its window, closes its window as a person would and checks that it quit cleanly after saving its
# state.
set -euo pipefail

program=$1
wm=$2

source "$(dirname "$0")/standalone_session.sh"
trap session_cleanup EXIT
session_require_display
session_start "$wm"

# Its ports on the JACK server, then its window, for as long as it runs (60 s at most each).
session_start_program "$program" || { echo "The program has no ports on the JACK server" >&2; exit 1; }
session_window >/dev/null || { cat "$session_work/program.log" >&2; exit 1; }

"$wm" close Quarvane || { echo "No window titled Quarvane" >&2; exit 1; }
session_wait_for_exit

settings="$HOME/.config/Quarvane.settings" # the standalone wrapper's own file
if [ ! -f "$settings" ] || ! grep -q filterState "$settings"; then
    echo "The program did not save its state on quitting" >&2
    exit 1
fi

echo "Standalone program started, ran and quit cleanly"
