#pragma once

#include "ui/preferences/PreferenceTab.h"

#include <functional>

/** The "System" page: consent to usage analytics and the high-resolution spectrum image.

    Both switches store their settings key the moment they change, so Cancel leaves them as they
    are; Reset turns analytics off and the high-resolution spectrum on.
*/
class SystemTab : public PreferenceTab
{
public:
    /** onHighDpiChanged points at the owner's handler, read at each change; an empty one is skipped. */
    explicit SystemTab (const std::function<void (bool)>* onHighDpiChanged);

    void applyTheme() override;
    void resetToDefaults() override;
    void resized() override;

    juce::ComboBox analyticsCombo, highDpiCombo;

private:
    void reportHighDpi (bool on) const;

    const std::function<void (bool)>* const onHighDpiChanged;
    juce::Label analyticsLabel, highDpiLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemTab)
};
