#include "ui/editor/ReplaceQuestion.h"

#include "ui/editor/AlertPlacement.h"
#include "ui/kit/QuarvaneLnfHolder.h"

void askBeforeReplacing (const juce::String& title, const juce::String& message,
                         juce::Component* associatedComponent, std::function<void()> onReplace)
{
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withButton ("Replace")
                                      .withButton ("Cancel")
                                      .withAssociatedComponent (alertCentreFor (associatedComponent)),
                                  [onReplace = std::move (onReplace), lookAndFeel = getSharedLookAndFeel()] (int result)
                                  {
                                      if (result == 1 && onReplace)
                                          onReplace();
                                  });
}
