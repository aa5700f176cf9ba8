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
session_require_display
session_start_with_tone "$wm" "$program"

# The spectrum settles within a second or two; its curves fall with the release time after that.
sleep 4
window=$(session_window)

mkdir -p "$(dirname "$photo")"
xwd -silent -id "$window" >"$session_work/window.xwd"
/usr/bin/convert "xwd:$session_work/window.xwd" "$photo"

"$probe" "$photo"
