#!/usr/bin/env bash
# The standalone program as a person uses it: started on JACK's dummy backend under X, a tone
# played into its input, its window photographed; the probe reads the photo where the tone's
# peaks must stand on the spectrum and where no signal may show (the photo stays in the build
# tree). Then its window is closed as a person closes it, and it must quit cleanly after saving
# its state.
set -euo pipefail

program=$1
wm=$2
probe=$3
photo=$4

source "$(dirname "$0")/standalone_session.sh"
trap 'session_cleanup || exit 1' EXIT
session_require_display
session_start_with_tone "$wm" "$program"

# The spectrum settles within a second or two of the tone's start. On a loaded machine JACK's
# dummy backend can miss a cycle, and the gap it leaves in the tone spreads over the whole
# spectrum until the curves fall again: the window is photographed until the probe finds the
# tone's spectrum, 30 s at most; the last photo stays.
window=$(session_window) || { cat "$session_work/program.log" >&2; exit 1; }
mkdir -p "$(dirname "$photo")"
session_photo_until "$window" "$photo" "$probe" PHOTO || { echo "The spectrum does not show the tone" >&2; exit 1; }

"$wm" close Quarvane || { echo "No window titled Quarvane" >&2; exit 1; }
session_wait_for_exit

settings="$HOME/.config/Quarvane.settings" # the standalone wrapper's own file
if [ ! -f "$settings" ] || ! grep -q filterState "$settings"; then
    echo "The program did not save its state on quitting" >&2
    exit 1
fi

echo "Standalone program started, showed the tone, and quit cleanly"
