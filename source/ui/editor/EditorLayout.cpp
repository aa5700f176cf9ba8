/*
 * Places the editor's parts in an area, in normal mode through nested JUCE FlexBoxes and in
 * fullscreen through direct bounds. place is the only entry point: the side column is built into
 * the middle row, the middle row into the content column, and the content column into the root
 * above the hint bar. Null parts are either skipped or become empty flex items, and the header,
 * footer, divider and open side panels are shown here.
 */
#include "ui/editor/EditorLayout.h"

namespace EditorLayout
{
    namespace
    {
        void setVisible (juce::Component* c, bool shouldBeVisible)
        {
            if (c != nullptr)
                c->setVisible (shouldBeVisible);
        }

        juce::FlexItem itemFor (juce::Component* c)
        {
            // An empty FlexItem still takes the height or width it is given, so a missing footer,
            // view or hint bar leaves a gap instead of shifting the other parts.
            return c != nullptr ? juce::FlexItem (*c) : juce::FlexItem();
        }

        void placeFullscreen (juce::Rectangle<int> area, const Parts& parts)
        {
            for (auto* c : { parts.header, parts.footer, parts.loudnessPanel, parts.stereoPanel, parts.divider })
                setVisible (c, false);

            if (parts.hintBar != nullptr)
                parts.hintBar->setBounds (area.getX(), area.getBottom() - hintBarHeight, area.getWidth(), hintBarHeight);

            for (auto* view : parts.views)
                view->setBounds (area.getX(), area.getY(), area.getWidth(), juce::jmax (area.getHeight() - hintBarHeight, 0));
        }
    }

    void place (juce::Rectangle<int> area, const Parts& parts)
    {
        if (parts.fullscreen)
        {
            placeFullscreen (area, parts);
            return;
        }

        setVisible (parts.header, true);
        setVisible (parts.footer, true);

        // An open flag counts only when there is a panel to show; with neither open, the divider
        // is hidden and the middle row is the view alone.
        const auto loudnessOpen = parts.loudnessOpen && parts.loudnessPanel != nullptr;
        const auto stereoOpen = parts.stereoOpen && parts.stereoPanel != nullptr;
        const auto sideColumn = loudnessOpen || stereoOpen;

        if (loudnessOpen)
            parts.loudnessPanel->setVisible (true);

        if (stereoOpen)
            parts.stereoPanel->setVisible (true);

        setVisible (parts.divider, sideColumn);

        juce::FlexBox side;
        side.flexDirection = juce::FlexBox::Direction::column;

        // With both open, loudness gets a fixed 240 and stereo takes the rest of the column's
        // height; with loudness alone, it fills the column.
        if (loudnessOpen && stereoOpen)
            side.items.add (juce::FlexItem (*parts.loudnessPanel).withHeight (static_cast<float> (loudnessHeightAboveStereo)));
        else if (loudnessOpen)
            side.items.add (juce::FlexItem (*parts.loudnessPanel).withFlex (1.0f));

        if (stereoOpen)
            side.items.add (juce::FlexItem (*parts.stereoPanel).withFlex (1.0f));

        juce::FlexBox middle;
        middle.flexDirection = juce::FlexBox::Direction::row;
        middle.items.add (itemFor (parts.currentView).withFlex (1.0f));

        if (sideColumn)
        {
            middle.items.add (itemFor (parts.divider).withWidth (static_cast<float> (dividerWidth)));
            // The width is taken from parts as it stands; it is not held here to the min and max
            // side column widths.
            middle.items.add (juce::FlexItem (side).withWidth (static_cast<float> (parts.sideColumnWidth)));
        }

        juce::FlexBox content;
        content.flexDirection = juce::FlexBox::Direction::column;

        if (parts.header != nullptr)
            content.items.add (juce::FlexItem (*parts.header).withHeight (static_cast<float> (headerHeight)));

        content.items.add (juce::FlexItem (middle).withFlex (1.0f));
        content.items.add (itemFor (parts.footer).withHeight (static_cast<float> (footerHeight)));

        juce::FlexBox root;
        root.flexDirection = juce::FlexBox::Direction::column;
        // Margins are on the left and right only: for an area 800 by 600, the content is 776 wide
        // and 576 high, leaving 484 for the middle row under the 40 header and above the 52
        // footer.
        root.items.add (juce::FlexItem (content).withFlex (1.0f).withMargin (juce::FlexItem::Margin (0.0f, static_cast<float> (margin), 0.0f, static_cast<float> (margin))));
        root.items.add (itemFor (parts.hintBar).withHeight (static_cast<float> (hintBarHeight)));

        // The root's performLayout also lays out the nested boxes, which must live until here
        // because their items refer to them.
        root.performLayout (area);
    }
}
