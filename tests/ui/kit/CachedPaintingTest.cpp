// The pill-shaped widgets are buffered to an image: a repaint of their parent only blits the
// image, and the widget paints again only when something marks it dirty.

#include "ui/kit/DropdownPill.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ToggleButton.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    template <typename Widget>
    struct Counting : Widget
    {
        using Widget::Widget;
        int paints = 0;

        void paint (juce::Graphics& g) override
        {
            ++paints;
            Widget::paint (g);
        }
    };

    struct Pill : Counting<PillButton>
    {
        Pill() : Counting ("SAVE", ThemePalette::accentGreen, 14.0f) {}
        void changeSomething() { setState (getState() == buttonOver ? buttonNormal : buttonOver); }
    };

    struct Toggle : Counting<ToggleButton>
    {
        Toggle() : Counting ("PEAK", ThemePalette::accentYellow, 14.0f) {}
        void changeSomething() { setToggleState (! getToggleState(), juce::dontSendNotification); }
    };

    struct Dropdown : Counting<DropdownPill>
    {
        Dropdown() : Counting (juce::StringArray { "A", "B" }, ThemePalette::accentBlue) {}
        void changeSomething() { setSelectedIndex (1 - getSelectedIndex()); }
    };

    template <typename Widget>
    struct CachedPainting : KitFixture {};

    using Widgets = testing::Types<Pill, Toggle, Dropdown>;
    TYPED_TEST_SUITE (CachedPainting, Widgets, testing::internal::DefaultNameGenerator);
}

TYPED_TEST (CachedPainting, PaintsAgainOnlyWhenDirtyOrRescaled)
{
    juce::Component bar;
    bar.setSize (200, 40);
    TypeParam widget;
    widget.setBounds (10, 8, 120, 24);
    bar.addAndMakeVisible (widget);

    render (bar);
    render (bar);
    EXPECT_EQ (widget.paints, 1);

    widget.changeSomething();
    render (bar);
    render (bar);
    EXPECT_EQ (widget.paints, 2);

    // A new display scale needs a sharper image.
    render (bar, 2.0f);
    EXPECT_EQ (widget.paints, 3);
}
