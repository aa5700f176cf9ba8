/*
 * Draws a translucent veil of the theme's background over the whole area, then an opaque strip
 * along the top with the message and the settings button at its right. paint and resized share
 * stripHeight, buttonWidth and margin, so the text stops where the button begins.
 */
#include "standalone/AudioDeviceNotice.h"

#include "ui/editor/CallIfSet.h"
#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    constexpr auto noAudioMessage = "No audio: the audio device is stopped or missing, so the views are not live. "
                             "Choose a device in Audio Settings.";
    constexpr int stripHeight = 30;
    constexpr int buttonWidth = 150;
    constexpr int margin = 8;
    constexpr float veilAlpha = 0.75f;
    constexpr float fontHeight = 13.0f;
}

AudioDeviceNotice::AudioDeviceNotice()
    : settingsButton ("Audio Settings...", ThemePalette::accentYellow, PillButton::barFontHeight)
{
    // Only children take clicks, so the button works while every other click falls through to the
    // views beneath.
    setInterceptsMouseClicks (false, true);
    settingsButton.setClickingTogglesState (false);
    settingsButton.setWantsKeyboardFocus (false);
    settingsButton.setMouseClickGrabsKeyboardFocus (false);
    settingsButton.onClick = [this] { callIfSet (onAudioSettings); };
    addAndMakeVisible (settingsButton);
}

void AudioDeviceNotice::applyThemeColours()
{
    // The button keeps the accent it was given, so a new theme's accent is passed again; repaint
    // redraws the veil and strip from the palette.
    settingsButton.setAccentColour (ThemePalette::accentYellow);
    repaint();
}

void AudioDeviceNotice::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    g.setColour (juce::Colour (ThemePalette::background).withAlpha (veilAlpha));
    g.fillRect (area);

    auto strip = area.removeFromTop (stripHeight);
    g.setColour (juce::Colour (ThemePalette::surface));
    g.fillRect (strip);
    g.setColour (juce::Colour (ThemePalette::accentYellow));
    g.fillRect (strip.removeFromBottom (1));

    g.setColour (juce::Colour (ThemePalette::text));
    g.setFont (getMonoFont (fontHeight));
    // One line at most, squeezed to 70% of its width before the text is cut short.
    g.drawFittedText (noAudioMessage, strip.withTrimmedRight (buttonWidth + margin).reduced (margin, 0),
                      juce::Justification::centredLeft, 1, 0.7f);
}

void AudioDeviceNotice::resized()
{
    // The strip's right 158 pixels, less the 8-pixel margin, give a button 150 wide and 24 tall
    // (30 less 3 above and below).
    settingsButton.setBounds (getLocalBounds().removeFromTop (stripHeight).removeFromRight (buttonWidth + margin)
                                  .withTrimmedRight (margin).reduced (0, 3));
}
