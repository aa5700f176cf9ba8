/*
 * Forwards each mouse-down to onClick, and does nothing while it is unset.
 */
#include "ui/kit/PanelBackdrop.h"

void PanelBackdrop::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}
