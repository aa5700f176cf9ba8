/*
 * Builds the about page: a logo mark from an embedded SVG resource, a stack of centred labels that
 * take no clicks, a hyperlink and a close pill, laid out top to bottom in fixed pixel rows.
 * Labels, link and logo take their palette colours once, in the constructor, while paint reads the
 * palette afresh each time. After a theme switch, the background and strips follow the new theme
 * but the labels keep the old colours until the panel is rebuilt. Escape, Return and the close
 * pill all end in onClose, which the owner supplies.
 */
#include "ui/preferences/AboutPanel.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/NamedResources.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    // Returns null when the resource is missing or does not parse, and paint then leaves the logo
    // row empty.
    std::unique_ptr<juce::Drawable> makeLogoMark()
    {
        int size = 0;
        const auto* data = findNamedResource ("logoicon_svg", size);

        if (data == nullptr)
            return {};

        const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));

        if (xml == nullptr)
            return {};

        auto drawable = juce::Drawable::createFromSVG (*xml);

        // Only exact white in the SVG is swapped for the theme's green, fixed at construction.
        if (drawable != nullptr)
            drawable->replaceColour (juce::Colours::white, juce::Colour (ThemePalette::accentGreen));

        return drawable;
    }
}

AboutPanel::AboutPanel (const juce::String& versionText)
    : logoMark (makeLogoMark()),
      siteLink (siteName, juce::URL (siteAddress)),
      closePill ("Close", ThemePalette::neutralGrey, 14.0f)
{
    addCentredLabel (nameLabel, "Quarvane", getMonoBoldFont (20.0f), ThemePalette::text);
    addCentredLabel (subtitleLabel, "Spectrum Analyzer", getMonoFont (14.0f), ThemePalette::textSecondary);
    addCentredLabel (versionLabel, versionText, getMonoFont (12.0f), ThemePalette::textMuted);
    addCentredLabel (developerCreditLabel, "Pellucorde - development", getMonoFont (12.0f), ThemePalette::textMuted);
    addCentredLabel (designCreditLabel, "Pellucorde - visuals, concepts", getMonoFont (12.0f), ThemePalette::textMuted);
    addCentredLabel (licenceLabel,
                     "GPL-3.0, with JUCE (GPL-3.0) and FFTW (GPL)\nJetBrains Mono font: SIL OFL 1.1",
                     getMonoFont (11.0f), ThemePalette::textMuted);

    siteLink.setFont (getMonoFont (14.0f), false, juce::Justification::centred);
    siteLink.setColour (juce::HyperlinkButton::textColourId, juce::Colour (ThemePalette::controlBlue));
    addAndMakeVisible (siteLink);

    // Turned off so a click only fires onClick and the pill never stays in an on state.
    closePill.setClickingTogglesState (false);
    closePill.onClick = [this] { if (onClose) onClose(); };
    addAndMakeVisible (closePill);

    setOpaque (true);
    // Keyboard focus is needed for keyPressed to receive Escape and Return.
    setWantsKeyboardFocus (true);
    setSize (defaultWidth, defaultHeight);
}

void AboutPanel::addCentredLabel (juce::Label& label, const juce::String& text, const juce::Font& font,
                                  juce::uint32 colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (colour));
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void AboutPanel::resized()
{
    const auto width = getWidth();
    // The top inset of 12 plus 18 puts the logo row at y 30 to 90, the same rectangle paint draws
    // the logo in, so the two must change together.
    auto area = getLocalBounds().reduced (12);

    area.removeFromTop (18);
    area.removeFromTop (60); // the logo mark, painted
    area.removeFromTop (8);
    nameLabel.setBounds (area.removeFromTop (28));
    subtitleLabel.setBounds (area.removeFromTop (20));
    versionLabel.setBounds (area.removeFromTop (18));
    area.removeFromTop (12);
    const auto separatorRow = area.removeFromTop (1);
    // Spans the panel width less 32 on each side, not the inset area. A 400-wide panel gets x 32
    // to 368.
    separatorBounds = { 32, separatorRow.getY(), juce::jmax (0, width - 64), separatorRow.getHeight() };
    area.removeFromTop (12);
    siteLink.setBounds (area.removeFromTop (20));
    area.removeFromTop (4);
    developerCreditLabel.setBounds (area.removeFromTop (16));
    designCreditLabel.setBounds (area.removeFromTop (16));
    area.removeFromTop (4);
    licenceLabel.setBounds (area.removeFromTop (28));

    const auto inner = getLocalBounds().reduced (12);
    // A 74 by 28 box centred horizontally on the inner bottom edge, placed apart from the row
    // stack above.
    closePill.setBounds (juce::Rectangle<int> (74, 28).withCentre ({ inner.getCentreX(), 0 })
                                                      .withBottomY (inner.getBottom()));
}

void AboutPanel::paint (juce::Graphics& g)
{
    const auto width = getWidth();

    g.fillAll (juce::Colour (ThemePalette::surface));
    g.setColour (juce::Colour (ThemePalette::accentGreen));
    g.fillRect (0, 0, width, 2);

    g.setColour (juce::Colour (ThemePalette::textTranslucent));
    g.setFont (getMonoBoldFont (14.0f));
    // The title fills the top 30 pixels above the logo row; jmin keeps it inside a shorter panel.
    g.drawText ("About", juce::Rectangle<int> (0, 0, width, juce::jmin (getHeight(), 30)),
                juce::Justification::centred, true);

    if (logoMark != nullptr)
        logoMark->drawWithin (g, juce::Rectangle<float> (0.0f, 30.0f, static_cast<float> (width), 60.0f),
                              juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colour (ThemePalette::outline));
    g.fillRect (separatorBounds);
}

bool AboutPanel::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Shift, ctrl or alt disqualifies the key, and returning false passes it on to other handlers.
    const auto plain = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());

    if (plain && (key.getKeyCode() == juce::KeyPress::escapeKey || key.getKeyCode() == juce::KeyPress::returnKey))
    {
        if (onClose)
            onClose();

        // Consumed even when no onClose is set.
        return true;
    }

    return false;
}
