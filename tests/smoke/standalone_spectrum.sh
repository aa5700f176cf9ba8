#!/usr/bin/env bash
# The standalone program as a person uses it: started on JACK's dummy backend under X, a tone
# played into its input, its window photographed. The probe then reads the photo where the
# tone's peaks must stand on the spectrum and where no signal may show; the photo stays in the
# build tree.
set -euo pipefail

program=$1
wm=$2
probe=$3
photo=$4

source "$(dirname "$0")/standalone_session.sh"
trap session_cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    echo "No X display: run under xvfb-run" >&2
    exit 1
fi

session_start "$wm"
session_unmute_input
session_start_program "$program"
session_play_tone

# The spectrum settles within a second or two; its curves fall with the release time after that.
sleep 4

# xwd's own search by name misses JUCE's UTF-8 window titles; the window tree names them.
window=$(xwininfo -root -tree | awk '/"Quarvane": /{ print $1; exit }')
[ -n "$window" ] || { echo "No window titled Quarvane" >&2; exit 1; }

mkdir -p "$(dirname "$photo")"
xwd -silent -id "$window" >"$session_work/window.xwd"
/usr/bin/convert "xwd:$session_work/window.xwd" "$photo"

"$probe" "$photo"
