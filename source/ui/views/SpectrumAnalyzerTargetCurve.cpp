/*
 * Saves the main peak-hold curves as a JSON target curve and loads one back, using asynchronous
 * file choosers. Saving takes the text first; saveTargetCurveAs then adds the .json extension and
 * asks before replacing a file the dialog did not warn about, and writeTargetCurveFile raises an
 * alert if the write fails. Loading parses the chosen file into a TargetCurve, passes it to
 * showTargetCurve and reports the outcome through the caller's callback. Every callback holds a
 * SafePointer, so an analyser that has been destroyed is not touched.
 */
#include "ui/views/SpectrumAnalyzer.h"

#include "ui/editor/ReplaceQuestion.h"
#include "ui/editor/ShortAlert.h"
#include "ui/views/ChannelModeLabels.h"

namespace
{
    juce::File documentsFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    }
}

juce::String SpectrumAnalyzer::makeTargetCurveText() const
{
    // Without peak hold or primary peaks the text is empty, and saving stops there.
    if (! peakHold.enabled || peakHold.mainPrimary.empty())
        return {};

    return TargetCurve::toJson (peakHold.mainPrimary, peakHold.mainSecondary, analysis.getFftSize(), analysis.getNumBins(),
                                sampleRate, frequencyAxis, channelModeLabels()[channelMode]);
}

void SpectrumAnalyzer::saveTargetCurve()
{
    // The text is taken now: the file holds the peaks as they are when the user asks.
    const auto text = makeTargetCurveText();

    if (text.isEmpty())
        return;

    // Kept in a member so the chooser stays alive while its asynchronous dialog is open.
    fileChooser = std::make_unique<juce::FileChooser> ("Save Target Curve", documentsFolder(), "*.json");
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safeThis = SafePointer<SpectrumAnalyzer> (this), text] (const juce::FileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      safeThis->saveTargetCurveAs (chooser.getResult(), text);
                              });
}

void SpectrumAnalyzer::saveTargetCurveAs (const juce::File& chosen, const juce::String& text)
{
    // A cancelled dialog gives an empty File, and nothing is written.
    if (chosen == juce::File() || text.isEmpty())
        return;

    const auto target = TargetCurve::withJsonExtension (chosen);

    // The dialog asked about the name it was given; a file the extension leads to is asked about here.
    if (target == chosen || ! target.exists())
    {
        writeTargetCurveFile (target, text);
        return;
    }

    // The file is written only if the user confirms the replacement.
    askBeforeReplacing ("Replace Target Curve", target.getFileName().quoted() + " already exists. Replace it?", this,
                        [safeThis = SafePointer<SpectrumAnalyzer> (this), target, text]
                        {
                            if (safeThis != nullptr)
                                safeThis->writeTargetCurveFile (target, text);
                        });
}

bool SpectrumAnalyzer::writeTargetCurveFile (const juce::File& target, const juce::String& text)
{
    if (TargetCurve::writeFile (target, text))
        return true;

    showShortAlert ("Target Curve Not Saved", target.getFullPathName().quoted() + " could not be written.", this);
    return false;
}

void SpectrumAnalyzer::loadTargetCurve (std::function<void (bool)> onDone)
{
    fileChooser = std::make_unique<juce::FileChooser> ("Load Target Curve", documentsFolder(), "*.json");
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safeThis = SafePointer<SpectrumAnalyzer> (this), onDone = std::move (onDone)] (const juce::FileChooser& chooser)
                              {
                                  if (safeThis != nullptr)
                                      safeThis->loadTargetCurveFrom (chooser.getResult(), onDone);
                              });
}

bool SpectrumAnalyzer::loadTargetCurveFrom (const juce::File& chosen, const std::function<void (bool)>& onDone)
{
    auto loaded = false;

    // A cancelled load skips parsing, but onDone is still called, with false.
    if (chosen != juce::File())
    {
        TargetCurve curve;

        try
        {
            loaded = curve.fromJson (chosen);
        }
        catch (...)
        {
            // A parse that throws leaves a reset curve, which is still passed on.
            curve.reset();
        }

        // showTargetCurve runs even when parsing failed, and the result is true only if both steps
        // succeed.
        loaded = showTargetCurve (std::move (curve)) && loaded;
    }

    if (onDone)
        onDone (loaded);

    return loaded;
}
