#pragma once

/** Opens the standalone wrapper's audio device dialog. Does nothing outside the standalone
    program (where no wrapper window exists); returns whether a dialog was opened.
*/
bool showStandaloneAudioSettings();
