/*
 * A colour chip that, on a click, opens a ColourSelector in an asynchronously launched call-out
 * box and turns each change the selector broadcasts into its own opaque colour. The swatch listens
 * to the selector through openSelector, a safe pointer that empties once the box deletes the
 * selector. mouseDown drops the listener from any earlier selector before opening a new one, and
 * the destructor drops it too. The box is placed inside the nearest ancestor carrying the content
 * root's ID, or on the screen when there is none.
 */
#include "ui/kit/ColourSwatch.h"

#include "ui/kit/MonoFont.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    const juce::String contentRootId ("quarvane.contentRoot");

    // Starts at the parent, so the swatch itself never counts; returns the first ancestor whose ID
    // matches, or null once the top is passed.
    juce::Component* findContentRoot (juce::Component& from)
    {
        for (auto* c = from.getParentComponent(); c != nullptr; c = c->getParentComponent())
            if (c->getComponentID() == contentRootId)
                return c;

        return nullptr;
    }
}

ColourSwatch::ColourSwatch (juce::Colour initial, const juce::String& text)
    : colour (initial), label (text)
{
}

ColourSwatch::~ColourSwatch()
{
    // A selector left open must not call back into a deleted swatch.
    if (openSelector != nullptr)
        openSelector->removeChangeListener (this);
}

void ColourSwatch::setSwatchColour (juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void ColourSwatch::setLabel (const juce::String& text)
{
    label = text;
    repaint();
}

void ColourSwatch::mouseDown (const juce::MouseEvent&)
{
    if (openSelector != nullptr)
        openSelector->removeChangeListener (this);

    auto selector = std::make_unique<juce::ColourSelector> (juce::ColourSelector::showColourAtTop
                                                                | juce::ColourSelector::showSliders
                                                                | juce::ColourSelector::showColourspace,
                                                            4);
    // Opens on the current colour made opaque, the same form changeListenerCallback stores back.
    selector->setCurrentColour (colour.withAlpha (1.0f));
    selector->setSize (200, 260);
    selector->addChangeListener (this);
    openSelector = selector.get();

    auto* root = findContentRoot (*this);
    // With a root, the swatch's bounds in the root's coordinates, so the box is laid inside the
    // root; without one, screen bounds, and the box goes on the desktop.
    const auto area = root != nullptr ? root->getLocalArea (this, getLocalBounds()) : getScreenBounds();
    juce::CallOutBox::launchAsynchronously (std::move (selector), area, root);
}

void ColourSwatch::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* selector = dynamic_cast<juce::ColourSelector*> (source);

    // Only a ColourSelector's broadcasts count; any other source changes nothing.
    if (selector == nullptr)
        return;

    // The selector shows no alpha channel, so the chosen colour is always opaque.
    colour = selector->getCurrentColour().withAlpha (1.0f);

    if (onColourChanged)
        onColourChanged (colour);

    repaint();
}

void ColourSwatch::paint (juce::Graphics& g)
{
    // Inset by one pixel on each side so the one-pixel outline fits inside the bounds; jmax keeps
    // a swatch under 2 pixels from getting a negative size.
    const juce::Rectangle<float> chip (1.0f, 1.0f,
                                       juce::jmax (0.0f, static_cast<float> (getWidth()) - 2.0f),
                                       juce::jmax (0.0f, static_cast<float> (getHeight()) - 2.0f));

    g.setColour (colour);
    g.fillRoundedRectangle (chip, 3.0f);

    g.setColour (juce::Colour (ThemePalette::overlayLight));
    g.drawRoundedRectangle (chip, 3.0f, 1.0f);

    if (label.isEmpty())
        return;

    // A colour far from the chip's, so the label stays readable on light and dark chips alike.
    g.setColour (colour.contrasting (0.8f));
    g.setFont (getMonoBoldFont (14.0f));
    g.drawText (label, getLocalBounds(), juce::Justification::centred, true);
}
