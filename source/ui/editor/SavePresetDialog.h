#pragma once

#include "services/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The "Save Preset" dialog: one name field (pre-filled with the current preset's name unless
    that is "Init") with "Save" (Return) and "Cancel" (Escape). It is modal without blocking and
    deletes itself when dismissed. The name field has the keyboard focus when it opens.

    "Save" with a name the preset manager refuses (a blank one, "Init" and the other names it
    refuses) keeps the dialog open with the name as typed and says why in it. A write that fails
    is told in a short alert. Saving under the name of another existing preset asks
    before replacing it; the current preset is saved over without asking, unless its file changed
    on disk since it was loaded or saved here. onSaved is called with
    the name after a successful save only.

    The dialog acts only while the associated component (the editor, which owns the preset
    manager) still exists; the owner closes it with dismiss before it goes.
*/
namespace SavePresetDialog
{
    /** Opens the dialog and returns it; it lives until it is dismissed. */
    juce::AlertWindow& show (juce::Component& associatedComponent, PresetManager& presets,
                             std::function<void (const juce::String& name)> onSaved);

    /** Closes an open dialog at once, as its Cancel would; it is deleted on a later message. */
    void dismiss (juce::AlertWindow& dialog);
}
