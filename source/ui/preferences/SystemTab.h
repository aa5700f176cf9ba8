#pragma once

#include "ui/preferences/PreferenceTab.h"

#include <functional>

/** The "System" page: consent to usage analytics and the high-resolution spectrum image.

    Consent is given by the panel's Save: switched on, it is stored only then, so nothing is sent
    while the panel is open; switched off, it is stored at once. Cancel puts back and stores the
    consent the page found when it was built (also after a Reset). The high-resolution switch
    stores its key the moment it changes and Cancel leaves it, except after a Reset: the switch
    found when the page was built then goes back and is stored. Reset turns analytics off and
    the high-resolution spectrum on.
*/
class SystemTab : public PreferenceTab
{
public:
    /** onHighDpiChanged points at the owner's handler, read at each change; an empty one is skipped. */
    explicit SystemTab (const std::function<void (bool)>* onHighDpiChanged);

    void applyTheme() override;
    void storeChanges() override;
    void revertChanges() override;
    void resetToDefaults() override;
    void resized() override;

    juce::ComboBox analyticsCombo, highDpiCombo;

private:
    void applyHighDpi (bool on);

    const std::function<void (bool)>* const onHighDpiChanged;
    const bool capturedConsent, capturedHighDpi;
    bool wasReset = false;
    juce::Label analyticsLabel, highDpiLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemTab)
};
