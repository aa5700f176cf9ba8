#!/usr/bin/env bash
# The standalone program keeps its display state across restarts: a session's saved state is
# taken up by the window's controls, written back from them when the window closes, and comes
# back the same after a second start. Values pass through the controls, so a property the saved
# state lacked comes back filled in by them.
set -euo pipefail

program=$1
wm=$2
tool=$3

source "$(dirname "$0")/standalone_session.sh"
trap 'session_cleanup || exit 1' EXIT
session_require_display

# run_once: starts the program, waits for its window (the editor has taken up the state before
# the window shows), closes it as a person would and waits for the program to save and quit.
run_once() {
    session_start_program "$program"
    session_window >/dev/null || return 1
    "$wm" close Quarvane || { echo "No window titled Quarvane" >&2; return 1; }

    session_wait_for_exit || return 1

    # The next start gets the client name only once the server has let go of this one.
    for _ in $(seq 1 100); do
        session_jack_lsp 2>/dev/null | grep -q "^Quarvane:" || return 0
        sleep 0.1
    done

    echo "The program's JACK ports outlived it" >&2
    return 1
}

expect_display() {
    local display=$1
    shift

    for attribute in "$@"; do
        if ! grep -q "$attribute" <<<"$display"; then
            echo "The saved display state lacks $attribute: $display" >&2
            return 1
        fi
    done
}

session_start "$wm"
settings="$HOME/.config/Quarvane.settings"
"$tool" seed "$settings"

run_once
first=$("$tool" display "$settings")
expect_display "$first" 'channelMode="1"' 'viewMode="2"' 'fftOrder="11"' 'smoothing="2"' 'wtfColorScheme="3"' \
    'presetName="Smoke session"' 'overlapFactor="4"' 'wtfReassign="1"'

run_once
second=$("$tool" display "$settings")

if [ "$first" != "$second" ]; then
    echo "The display state changed across a restart:" >&2
    echo "  before: $first" >&2
    echo "  after:  $second" >&2
    exit 1
fi

echo "The display state survived two restarts of the standalone program"
