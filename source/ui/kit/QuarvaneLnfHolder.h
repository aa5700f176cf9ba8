#pragma once

#include "ui/kit/QuarvaneLookAndFeel.h"

#include <memory>

/** Owns the shared look-and-feel and keeps it installed as JUCE's default while it lives.

    Get one through getSharedLookAndFeel(); keep the pointer for as long as the program's
    components (or a dialog) need the look-and-feel.
*/
class QuarvaneLnfHolder
{
public:
    /** Builds the look-and-feel from the current palette and makes it JUCE's default. */
    QuarvaneLnfHolder();

    /** Hands JUCE's default back to JUCE's own look-and-feel first. */
    ~QuarvaneLnfHolder();

    QuarvaneLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE (QuarvaneLnfHolder)
};

/** The holder of the one live look-and-feel, created when nobody holds one. */
std::shared_ptr<QuarvaneLnfHolder> getSharedLookAndFeel();
