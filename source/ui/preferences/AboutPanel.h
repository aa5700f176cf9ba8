#pragma once

#include "ui/kit/PillButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The about overlay: the logo mark, the product's name, subtitle and version, a link to the
    maker's web site, the credits and licences, and a Close pill.

    Escape or Return (without Shift, Ctrl or Alt) and the Close pill ask the owner to close it
    through onClose.
*/
class AboutPanel : public juce::Component
{
public:
    static constexpr int defaultWidth = 360, defaultHeight = 324;

    /** The maker's site: the link's text and the page it opens. */
    static inline const juce::String siteName { "pellucorde.com" };
    static inline const juce::String siteAddress { "https://pellucorde.com" };

    explicit AboutPanel (const juce::String& versionText);

    /** Called by the Close pill, Escape and Return; filled by the editor. */
    std::function<void()> onClose;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    /** Where the separator line is drawn; empty before the first layout. */
    juce::Rectangle<int> getSeparatorBounds() const noexcept { return separatorBounds; }

private:
    void addCentredLabel (juce::Label&, const juce::String& text, const juce::Font&, juce::uint32 colour);

    std::unique_ptr<juce::Drawable> logoMark;
    juce::Label nameLabel, subtitleLabel, versionLabel, developerCreditLabel, designCreditLabel, licenceLabel;
    juce::HyperlinkButton siteLink;
    PillButton closePill;
    juce::Rectangle<int> separatorBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
