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

# The spectrum settles within a second or two of the tone's start. On a loaded machine JACK's
# dummy backend can miss a cycle, and the gap it leaves in the tone spreads over the whole
# spectrum until the curves fall again: the window is photographed until the probe finds the
# tone's spectrum, 30 s at most; the last photo stays.
window=$(session_window)
mkdir -p "$(dirname "$photo")"

session_photo_until "$window" "$photo" "$probe" PHOTO
