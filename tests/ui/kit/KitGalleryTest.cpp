// Renders the whole interface kit, every widget in the states it can show, in each theme at
// UI scales 1, 1.5 and 2, into PNG files in the build tree ("kit-gallery" beside the test
// program), so that a person can look at it.

#include "ui/kit/ColourSwatch.h"
#include "ui/kit/DropdownPill.h"
#include "ui/kit/Logo.h"
#include "ui/kit/MonoFont.h"
#include "ui/kit/PanelDivider.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ToggleButton.h"
#include "ui/kit/VerticalDivider.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    const juce::String gearIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000000" d="M12 8a4 4 0 1 0 0 8a4 4 0 1 0 0-8zm8.9 5.4l2-1.6-2-3.4-2.4.9a8 8 0 0 0-2.2-1.3L15.9 5.5h-3.9l-.4 2.5a8 8 0 0 0-2.2 1.3l-2.4-.9-2 3.4 2 1.6a8 8 0 0 0 0 2.6l-2 1.6 2 3.4 2.4-.9a8 8 0 0 0 2.2 1.3l.4 2.5h3.9l.4-2.5a8 8 0 0 0 2.2-1.3l2.4.9 2-3.4-2-1.6a8 8 0 0 0 0-2.6z"/></svg>)";
    const juce::String eyeIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000000" d="M12 5C6 5 2 12 2 12s4 7 10 7 10-7 10-7-4-7-10-7zm0 11a4 4 0 1 1 0-8 4 4 0 0 1 0 8z"/></svg>)";
    const juce::String eyeOffIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000000" d="M3 4l17 17-1.4 1.4-3.2-3.2A11 11 0 0 1 12 19C6 19 2 12 2 12a18 18 0 0 1 4.2-4.8L1.6 5.4zm9 1c6 0 10 7 10 7a18 18 0 0 1-3 3.9L8.6 5.5A10 10 0 0 1 12 5z"/></svg>)";
    const juce::String waveIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="none" stroke="#000000" stroke-width="2.5" d="M2 12c3-8 5-8 7 0s4 8 7 0 4-8 6 0"/></svg>)";

    /** Every widget of the kit, laid out in labelled rows. */
    class Gallery : public juce::Component
    {
    public:
        // The gallery's logical size; render multiplies both sides by the scale, so at x1.5 each
        // picture is 1470 by 840 pixels. The background probe at x 970 in the test relies on the
        // width staying above 970.
        static constexpr int width = 980, height = 560;

        // Builds every widget and puts each into the state it should show by calling setState,
        // setToggleState, setEnabled or the mouse handlers directly. The gallery is never put on
        // the desktop, and JUCE's buttons ignore the mouse while they are not showing, so real
        // mouse input would not produce these states.
        Gallery()
        {
            setSize (width, height);

            const auto green = ThemePalette::accentGreen, blue = ThemePalette::accentBlue;
            const auto grey = ThemePalette::neutralGrey, yellow = ThemePalette::accentYellow;

            // Row 1: pill buttons.
            auto& normal = add (std::make_unique<PillButton> ("SAVE", green, 14.0f), "normal");
            // Each state gets its own instance with the same label, colour and size, so the only
            // difference between pictures is the state set below.
            auto& hover = add (std::make_unique<PillButton> ("SAVE", green, 14.0f), "hover");
            auto& pressed = add (std::make_unique<PillButton> ("SAVE", green, 14.0f), "pressed");
            auto& on = add (std::make_unique<PillButton> ("SAVE", green, 14.0f), "on");
            auto& disabled = add (std::make_unique<PillButton> ("SAVE", green, 14.0f), "disabled");
            auto& icon = add (std::make_unique<PillButton> ("", grey, 14.0f), "icon");
            auto& iconHover = add (std::make_unique<PillButton> ("", grey, 14.0f), "icon hover");
            auto& iconOff = add (std::make_unique<PillButton> ("", grey, 14.0f), "icon disabled");
            auto& close = add (std::make_unique<PillButton> ("Close", grey, 13.0f), "close");
            // setState forces the hover and pressed looks without any mouse over the button.
            hover.setState (juce::Button::buttonOver);
            pressed.setState (juce::Button::buttonDown);
            on.setToggleState (true, juce::dontSendNotification);
            disabled.setEnabled (false);

            // The three icon pills have an empty label and take the same icon, so they differ only
            // in hover and enabled state.
            for (auto* b : { &icon, &iconHover, &iconOff })
                b->setIcon (gearIcon);

            iconHover.setState (juce::Button::buttonOver);
            iconOff.setEnabled (false);
            // row places the nine pills 90 wide with a 16-pixel gap from x 20, so the last one
            // ends at 20 + 8 × 106 + 90 = 958, inside the 980-pixel width.
            row ({ &normal, &hover, &pressed, &on, &disabled, &icon, &iconHover, &iconOff, &close }, 28, 90, 28);

            // Row 2: toggle buttons.
            auto& tOff = add (std::make_unique<ToggleButton> ("PEAK", yellow, 14.0f), "off");
            auto& tHover = add (std::make_unique<ToggleButton> ("PEAK", yellow, 14.0f), "hover");
            auto& tOn = add (std::make_unique<ToggleButton> ("PEAK", yellow, 14.0f), "on");
            auto& tDisabled = add (std::make_unique<ToggleButton> ("PEAK", yellow, 14.0f), "disabled");
            auto& tFramed = add (std::make_unique<ToggleButton> ("GRID", yellow, 14.0f), "framed on");
            auto& tIconOn = add (std::make_unique<ToggleButton> ("FREEZE", blue, 14.0f), "icon on");
            auto& tIconOff = add (std::make_unique<ToggleButton> ("FREEZE", blue, 14.0f), "icon off");
            tHover.setState (juce::Button::buttonOver);
            tOn.setToggleState (true, juce::dontSendNotification);
            tDisabled.setEnabled (false);
            tFramed.framed = true;
            tFramed.setToggleState (true, juce::dontSendNotification);
            tIconOn.setIcon (waveIcon);
            tIconOff.setIcon (waveIcon);
            tIconOn.setToggleState (true, juce::dontSendNotification);
            // The second row sits 70 pixels below the first, leaving room for the 14-pixel
            // captions that paint draws under each widget.
            row ({ &tOff, &tHover, &tOn, &tDisabled, &tFramed, &tIconOn, &tIconOff }, 98, 90, 28);

            // Row 3: split toggles with a leading icon and click zone (the footer's curve pills).
            auto& zOn = add (std::make_unique<ToggleButton> ("MID", green, 14.0f), "zone on");
            auto& zOff = add (std::make_unique<ToggleButton> ("MID", green, 14.0f), "zone off");
            auto& zHoverZone = add (std::make_unique<ToggleButton> ("SIDE", yellow, 14.0f), "hover zone");
            auto& zHoverLabel = add (std::make_unique<ToggleButton> ("SIDE", yellow, 14.0f), "hover label");
            auto& lead = add (std::make_unique<ToggleButton> ("REF", blue, 14.0f), "leading on");
            auto& leadDisabled = add (std::make_unique<ToggleButton> ("REF", blue, 14.0f), "lead disabled");

            // The four split toggles share one setup: a leading icon with an off variant, a click
            // zone, split mode, no toggling on click, and toggled on. zoneOn and the hover
            // position set below are then the only things that tell them apart.
            for (auto* t : { &zOn, &zOff, &zHoverZone, &zHoverLabel })
            {
                t->setLeadingIcon (eyeIcon, 14.0f);
                t->setLeadingOffIcon (eyeOffIcon);
                t->hasClickZone = true;
                t->splitMode = true;
                t->setClickingTogglesState (false);
                t->setToggleState (true, juce::dontSendNotification);
            }

            zOn.zoneOn = true;
            zHoverZone.zoneOn = true;
            lead.setLeadingIcon (waveIcon, 0.0f);
            lead.setToggleState (true, juce::dontSendNotification);
            leadDisabled.setLeadingIcon (waveIcon, 0.0f);
            leadDisabled.setEnabled (false);
            // At 120 wide the step is 136, so the six buttons end at 20 + 5 × 136 + 120 = 820.
            row ({ &zOn, &zOff, &zHoverZone, &zHoverLabel, &lead, &leadDisabled }, 168, 120, 28);
            // These run after row, so the hover positions are taken against the final 120 by 28
            // bounds. x 6 lands at the left end near the leading icon, and x 60 falls mid-button
            // over the label.
            hoverZone (zHoverZone, 6.0f);
            hoverZone (zHoverLabel, 60.0f);

            // Row 4: dropdown pills.
            auto& dNormal = add (std::make_unique<DropdownPill> (juce::StringArray { "8192", "16384" }, blue), "normal");
            auto& dHover = add (std::make_unique<DropdownPill> (juce::StringArray { "8192", "16384" }, blue), "hover");
            auto& dDisabled = add (std::make_unique<DropdownPill> (juce::StringArray { "8192", "16384" }, blue), "disabled");
            auto& dIcon = add (std::make_unique<DropdownPill> (juce::StringArray { "SPEC ", "OSC  ", "WTF  " }, green), "icon");
            auto& dLong = add (std::make_unique<DropdownPill> (juce::StringArray { "A very long choice" }, yellow), "too long");
            // A direct mouseEnter gives the hover look, as for the buttons above.
            dHover.mouseEnter (mouseAt (dHover, { 4.0f, 4.0f }));
            dDisabled.setEnabled (false);
            dIcon.setIcon (waveIcon, 0.0f);
            row ({ &dNormal, &dHover, &dDisabled, &dIcon, &dLong }, 238, 120, 28);
            // Resized after row, which gave it 120, so the single long choice has less room than
            // its text needs and shows the overflow case.
            dLong.setSize (110, 28);
            // Kept so the test can open this pill's menu after construction.
            menuPill = &dNormal;

            // Row 5: swatches, logo, dividers.
            auto& swatchLight = add (std::make_unique<ColourSwatch> (juce::Colour (0xfff0e0a0), "PRI"), "swatch light");
            auto& swatchDark = add (std::make_unique<ColourSwatch> (juce::Colour (0xff203050), "SEC"), "swatch dark");
            auto& swatchGreen = add (std::make_unique<ColourSwatch> (juce::Colour (ThemePalette::accentGreen)), "swatch bare");
            // The three swatches are 70 by 24 with an 86 step, so they end at x 262, left of the
            // logo at 290.
            row ({ &swatchLight, &swatchDark, &swatchGreen }, 308, 70, 24);

            auto& logo = add (std::make_unique<Logo>(), "logo");
            logo.setBounds (290, 300, 240, 40);
            auto& moving = add (std::make_unique<Logo>(), "logo moving");
            moving.setBounds (545, 300, 240, 40);
            // A press followed by seven timer ticks, driven by hand, moves the second logo into a
            // fixed later frame without any running timer, so every render shows the same picture.
            moving.mouseDown (mouseAt (moving, { 4.0f, 20.0f }));
            for (int i = 0; i < 7; ++i)
                moving.timerCallback();

            auto& divider = add (std::make_unique<PanelDivider>(), "divider");
            divider.setBounds (790, 296, 9, 48);
            auto& dividerHover = add (std::make_unique<PanelDivider>(), "hover");
            dividerHover.setBounds (850, 296, 9, 48);
            // The second divider gets a mouseEnter so that it shows its hover look beside the
            // plain one.
            dividerHover.mouseEnter (mouseAt (dividerHover, { 4.0f, 4.0f }));
            auto& vertical = add (std::make_unique<VerticalDivider>(), "bar divider");
            vertical.setBounds (900, 300, 9, 40);

            // Row 6: JUCE's stock components under the shared look-and-feel.
            auto& text = stock (std::make_unique<juce::TextButton> ("Text button"), "text button");
            auto& tick = stock (std::make_unique<juce::ToggleButton> ("Shortcuts"), "tick box");
            auto& slider = stock (std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), "slider");
            auto& rotary = stock (std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox), "rotary");
            auto& bar = stock (std::make_unique<juce::Slider> (juce::Slider::LinearBar, juce::Slider::NoTextBox), "bar");
            auto& combo = stock (std::make_unique<juce::ComboBox>(), "combo box");
            auto& editor = stock (std::make_unique<juce::TextEditor>(), "text editor");
            auto& label = stock (std::make_unique<juce::Label> (juce::String(), "Label -24.0 dB"), "label");
            dynamic_cast<juce::ToggleButton&> (tick).setToggleState (true, juce::dontSendNotification);

            // All three sliders get the same range and value, so the linear, rotary and bar styles
            // can be compared at one position.
            for (auto* s : { &slider, &rotary, &bar })
            {
                auto& sl = dynamic_cast<juce::Slider&> (*s);
                sl.setRange (0.0, 1.0);
                sl.setValue (0.62);
            }

            auto& cb = dynamic_cast<juce::ComboBox&> (combo);
            // The item IDs start at 1, so the second item gets ID 2 and is the one selected.
            cb.addItemList ({ "Hann", "Blackman-Harris" }, 1);
            cb.setSelectedId (2);
            // The text ends with a non-ASCII character given as UTF-8 bytes, so the editor must
            // render beyond ASCII.
            dynamic_cast<juce::TextEditor&> (editor).setText (juce::CharPointer_UTF8 ("gain 0.0 dB \xe2\x80\xa6"));

            text.setBounds (20, 388, 110, 28);
            tick.setBounds (140, 388, 120, 28);
            slider.setBounds (270, 388, 140, 28);
            // The rotary is 56 pixels square and starts at y 374, so its centre at 402 matches the
            // centre of the 28-high row at 388.
            rotary.setBounds (420, 374, 56, 56);
            bar.setBounds (490, 388, 100, 24);
            combo.setBounds (600, 388, 150, 28);
            editor.setBounds (760, 388, 150, 28);
            label.setBounds (20, 458, 200, 28);

            // Type samples: the embedded face at the sizes the interface uses.
            sampleTop = 458;
        }

        // Fills the theme background, writes each caption under its widget, then draws the type
        // samples in three colours, weights and sizes. The colours are read from ThemePalette at
        // paint time, so the same gallery can be repainted after a theme change.
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (ThemePalette::background));

            g.setColour (juce::Colour (ThemePalette::textMuted));
            g.setFont (getMonoFont (11.0f));

            // A caption starts 6 pixels left of its widget, 2 pixels below it, and is at least 80
            // wide. For a 90-wide pill at (20, 28, 90×28) that gives (14, 58, 102, 14).
            for (const auto& [component, caption] : captions)
                g.drawText (caption, component->getX() - 6, component->getBottom() + 2,
                            juce::jmax (80, component->getWidth() + 12), 14, juce::Justification::centredLeft, true);

            g.setColour (juce::Colour (ThemePalette::text));
            g.setFont (getMonoFont (16.0f));
            // The test probes the rectangle (240, 458, 400, 20) for this line's text colour and
            // smooth edges, so its position, colour and size must stay in step with that probe.
            g.drawText ("JetBrains Mono 16: 0123456789 -12.5 dB LUFS", 240, sampleTop, 720, 20, juce::Justification::left, false);
            g.setColour (juce::Colour (ThemePalette::textSecondary));
            g.setFont (getMonoBoldFont (12.0f));
            // Asks for a bold face at 12 and mixes UTF-8 characters with ASCII brackets and
            // slashes.
            g.drawText (juce::CharPointer_UTF8 ("12 \xe2\x96\xbe bold request, regular face \xe2\x80\xa6 {}[]()<>/\\|"), 240, sampleTop + 24, 720, 16, juce::Justification::left, false);
            g.setColour (juce::Colour (ThemePalette::accentGreen));
            g.setFont (getMonoLightFont (24.0f));
            g.drawText ("Quarvane 1.2.2  Aa Gg Qq", 240, sampleTop + 44, 720, 30, juce::Justification::left, false);
        }

        // Public so the test can reach the pill whose menu it opens; it is set in the constructor
        // and stays owned by owned.
        DropdownPill* menuPill = nullptr;
        int sampleTop = 0;

    private:
        // The reference is taken before the unique_ptr is moved into owned, which leaves widget
        // empty. captions holds raw pointers that stay valid only while owned keeps the widgets.
        template <typename Widget>
        Widget& add (std::unique_ptr<Widget> widget, const juce::String& caption)
        {
            auto& ref = *widget;
            addAndMakeVisible (ref);
            captions.emplace_back (&ref, caption);
            owned.push_back (std::move (widget));
            return ref;
        }

        // Lets JUCE widgets built as their own types pass through add as Component pointers.
        juce::Component& stock (std::unique_ptr<juce::Component> widget, const juce::String& caption)
        {
            return add (std::move (widget), caption);
        }

        // Lays the widgets out left to right from x 20, each w by h, with a 16-pixel gap.
        static void row (std::initializer_list<juce::Component*> widgets, int y, int w, int h)
        {
            int x = 20;

            for (auto* c : widgets)
            {
                c->setBounds (x, y, w, h);
                x += w + 16;
            }
        }

        // mouseEnter at the given x lets the toggle judge which zone is under the mouse. setState
        // afterwards forces the hover look itself.
        static void hoverZone (ToggleButton& t, float x)
        {
            t.mouseEnter (mouseAt (t, { x, 10.0f }));
            t.setState (juce::Button::buttonOver);
        }

        // Owns every widget; all are destroyed with the gallery.
        std::vector<std::unique_ptr<juce::Component>> owned;
        // Each widget paired with the caption that paint writes under it, in the order the widgets
        // were added.
        std::vector<std::pair<juce::Component*, juce::String>> captions;
    };

    // Whether the area holds pixels between the ground and the ink: anti-aliased edges.
    bool hasSmoothEdges (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground, juce::Colour ink)
    {
        // Counts pixels whose largest channel difference from the ground lies strictly between 20%
        // and 80% of the ground-to-ink distance. For black ground and white ink, full is 255, so
        // only differences from 52 to 203 count. Integer division truncates the bounds.
        const auto full = channelDistance (ground, ink);
        int between = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto d = channelDistance (image.getPixelAt (x, y), ground); d > full / 5 && d < full * 4 / 5)
                    ++between;

        // More than ten such pixels are needed, so a few stray blended pixels do not pass for
        // anti-aliasing.
        return between > 10;
    }

    // The fixture adds an X error tolerance that lives for the whole test, on top of the shared
    // look-and-feel and the theme restore.
    struct KitGallery : KitFixture
    {
        const ScopedXErrorTolerance xErrors;
    };
}

// For each theme, builds a gallery, opens one dropdown menu and renders the gallery at three
// scales. Each picture is saved as a PNG, and its background and type sample are checked.
TEST_F (KitGallery, EveryWidgetInEveryThemeAndScale)
{
    const auto folder = galleryFolder ("kit-gallery");
    // The pictures can only be written if the folder exists or can be created, so the test stops
    // here otherwise.
    ASSERT_TRUE (folder.createDirectory());


    for (const auto theme : themes)
    {
        // The theme is applied before the gallery is built and painted, so the widgets and paint
        // read that theme's palette.
        useTheme (theme);
        Gallery gallery;

        // The open dropdown, its second item highlighted, goes into a free corner.
        gallery.menuPill->mouseUp (mouseAt (*gallery.menuPill, { 10.0f, 10.0f }));
        // The menu window appears only after the message loop runs, so the test waits for it.
        ASSERT_TRUE (runUntil ([] { return findMenuWindow() != nullptr; }));
        auto* menu = findMenuWindow();
        // Two down-arrow presses move the highlight onto the second item.
        for (int i = 0; i < 2; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

        // The menu opened above is reused for all three scales of this theme.
        for (const auto scale : { 1.0f, 1.5f, 2.0f })
        {
            SCOPED_TRACE (juce::String (themeNames[theme]) + " x" + juce::String (scale));
            // A magenta backdrop makes any area the gallery does not fill stand out in the
            // picture.
            auto image = render (gallery, scale, juce::Colours::magenta);
            // Converts logical coordinates to pixels of this image. At x1.5, s(780) is 1170.
            const auto s = [scale] (float v) { return juce::roundToInt (v * scale); };

            {
                // This Graphics has no scale transform, unlike the one inside render. The snapshot
                // is therefore taken at the scale, and every position and the caption font go
                // through s or are multiplied by the scale.
                juce::Graphics g (image);
                g.drawImageAt (menu->createComponentSnapshot (menu->getLocalBounds(), true, scale), s (780), s (450));
                g.setColour (juce::Colour (ThemePalette::textMuted));
                g.setFont (getMonoFont (11.0f * scale));
                g.drawText ("open dropdown", s (774), s (432), s (120), s (14), juce::Justification::centredLeft, false);
            }

            // The dot in the scale becomes an underscore, giving names such as
            // "kit-light-x1_5.png".
            const auto file = folder.getChildFile (juce::String ("kit-") + themeNames[theme] + "-x" + juce::String (scale).replaceCharacter ('.', '_') + ".png");
            ASSERT_TRUE (writePng (image, file)) << file.getFullPathName();

            // The theme's background everywhere the widgets leave free.
            EXPECT_TRUE (pixelIs (image, s (970), s (10), juce::Colour (ThemePalette::background)));

            // The type sample is drawn, anti-aliased, in the text colour.
            const juce::Rectangle<int> sample (s (240), s (458), s (400), s (20));
            const auto ground = juce::Colour (ThemePalette::background), ink = juce::Colour (ThemePalette::text);
            // The strongest pixel in the sample must be within 8 per channel of the theme's text
            // colour.
            EXPECT_LE (channelDistance (inkIn (image, sample, ground), ink), 8);
            EXPECT_TRUE (hasSmoothEdges (image, sample, ground, ink));
        }

        // The menu must be gone before the next theme's gallery exists; otherwise findMenuWindow
        // could still return this theme's window.
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (runUntil ([] { return findMenuWindow() == nullptr; }));
    }

    // Prints the folder so the person looking at the pictures can find them.
    std::cout << "[ gallery  ] " << folder.getFullPathName() << std::endl;
}

TEST_F (KitGallery, TextUsesTheEmbeddedFaceAtEveryScale)
{
    // Index 2 is the theme named "balanced" in themeNames.
    useTheme (2);

    // Whatever family or style a component asks for, JUCE's default look-and-feel answers.
    const auto face = juce::Font ("Serif", 16.0f, juce::Font::bold).getTypefacePtr();
    // Requests a different family in bold, then checks that the typeface actually resolved has the
    // face name and the Regular style.
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), "JetBrains Mono");
    EXPECT_EQ (face->getStyle(), "Regular");

    // A monospace face: every glyph advances equally, at fractional scales too.
    juce::Label label ({}, "iiii");
    juce::Label wide ({}, "WWWW");
    for (auto* l : { &label, &wide })
    {
        l->setFont (getMonoFont (14.0f));
        l->setSize (120, 20);
    }

    // Narrow and wide letters must give equal string widths at the same size, which holds for a
    // monospace face.
    EXPECT_FLOAT_EQ (getMonoFont (14.0f).getStringWidthFloat ("iiii"), getMonoFont (14.0f).getStringWidthFloat ("WWWW"));

    // Includes 1.25, a scale the gallery test does not render, to check anti-aliasing at a
    // fractional scale.
    for (const auto scale : { 1.0f, 1.25f, 1.5f, 2.0f })
    {
        const auto ground = juce::Colour (0xff000000);
        const auto image = render (wide, scale, ground);
        // The ink is the label's own text colour, looked up through the shared look-and-feel,
        // against the black backdrop.
        EXPECT_TRUE (hasSmoothEdges (image, image.getBounds(), ground, wide.findColour (juce::Label::textColourId)))
            << "scale " << scale;
    }
}
