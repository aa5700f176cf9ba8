/*
 * Shows a warning alert that nobody waits on, placed by alertCentreFor relative to the given
 * component. It returns at once.
 */
#include "ui/editor/ShortAlert.h"

#include "ui/editor/AlertPlacement.h"

void showShortAlert (const juce::String& title, const juce::String& message, juce::Component* associatedComponent)
{
    // With a null callback, pressing OK only closes the alert. Nothing is told of the result.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withButton ("OK")
                                      .withAssociatedComponent (alertCentreFor (associatedComponent)),
                                  nullptr);
}
