// Where to click to open the standalone program's overlays, and whether a photo of its window
// shows one of them. Every position comes from an editor built over the same user settings as
// the program that was photographed (the same HOME), so the clicks and the checks follow the
// layout rules the code uses.
//
//     quarvane_overlay_photo_probe where CONTROL          CONTROL: help, settings, preset, mark,
//         prints the control's centre as "X Y" in window pixels        freeze or spectrum (its plot);
//                                                                      in the settings: guidelines and
//                                                                      display (their pages' pills),
//                                                                      guideline-label (the last line's),
//                                                                      min-hz (its value box), ui-scale
//                                                                      (the Display page's combo box); in
//                                                                      the calibration panel: level (its
//                                                                      value box)
//     quarvane_overlay_photo_probe menu-item
//         prints how far below the top of a popup menu its first item's middle lies
//     quarvane_overlay_photo_probe shows PHOTO OVERLAY    OVERLAY: about, calibration, arcade,
//     quarvane_overlay_photo_probe absent PHOTO OVERLAY            performance, preferences or
//                                                                  audio-notice (no audio device)
//         compares the photo, where the editor places the overlay, with the editor's own
//         drawing of it
//     quarvane_overlay_photo_probe same PHOTO OTHER
//         whether two photos agree where the window holds still (header, footer and hint bar,
//         outside the performance readout)
//     quarvane_overlay_photo_probe freeze PHOTO on|off
//         whether the photo's FREEZE pill looks as the editor draws it on (or off)
//     quarvane_overlay_photo_probe view PHOTO
//         prints which main view the photo shows (spectrum, oscilloscope or waterfall): the one
//         whose drawing it is nearest; no while the view area is blank (not painted yet)
//     quarvane_overlay_photo_probe drawn PHOTO level
//         whether the photo shows the calibration panel's level slider (its track and value box)
//         as the editor draws it at the parameter's default
//
// Exit status 0 when the answer is yes, 1 when it is no, 2 on bad use.

#include "ui/editor/QuarvaneAudioProcessorEditor.h"
#include "ui/kit/Logo.h"
#include "ui/preferences/CalibrationPanel.h"
#include "ui/preferences/RefLinesTab.h"
#include "ui/preferences/SpectrumTab.h"

#include <array>
#include <iostream>
#include <limits>

namespace
{
    // Live content (meter numbers, the game's sprites, the readout's figures, the curves under a
    // translucent overlay) differs between the photo and the drawing; the overlay's own surface,
    // frame and labels do not.
    constexpr double showsAtLeast = 0.6;
    constexpr double stillAtLeast = 0.99;
    constexpr int channelTolerance = 24;

    /** The value box of a slider: the label it edits with. */
    juce::Component* valueBoxOf (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
                return box;

        return nullptr;
    }

    /** The calibration panel's level slider, the panel opened as its menu item opens it. */
    juce::Slider& levelSliderOf (QuarvaneAudioProcessorEditor& editor)
    {
        auto& panels = editor.getPanels();

        if (panels.getCalibrationPanel() == nullptr)
            panels.toggleCalibration();

        return panels.getCalibrationPanel()->levelSlider;
    }

    /** A control of the preference panel, opened on the page that shows it (the program's
        panel opens on the first page; its own pill shows the guidelines' page).
    */
    juce::Component* findInSettings (QuarvaneAudioProcessorEditor& editor, const juce::String& name)
    {
        constexpr int guidelinesPage = 2, displayPage = 3;
        auto& panels = editor.getPanels();

        if (panels.getPreferencePanel() == nullptr)
            panels.togglePreferences();

        auto& panel = *panels.getPreferencePanel();

        if (name == "guidelines")
            return &panel.getTabPill (guidelinesPage);

        if (name == "display")
            return &panel.getTabPill (displayPage);

        if (name == "ui-scale")
        {
            panel.showTab (displayPage);

            for (auto* child : panel.getPage (displayPage).getChildren())
                if (auto* combo = dynamic_cast<juce::ComboBox*> (child); combo != nullptr && combo->indexOfItemId (6) >= 0
                                                                         && combo->getItemText (5) == "200%")
                    return combo;
        }

        if (name == "min-hz")
            return valueBoxOf (dynamic_cast<SpectrumTab&> (panel.getPage (0)).minHzSlider);

        if (name == "guideline-label")
        {
            panel.showTab (guidelinesPage);
            auto& page = dynamic_cast<RefLinesTab&> (panel.getPage (guidelinesPage));

            for (int i = maxReferenceLines; --i >= 0;)
                if (page.getRow (i).isVisible())
                    return &page.getRow (i).label;
        }

        return nullptr;
    }

    juce::Component* findControl (QuarvaneAudioProcessorEditor& editor, const juce::String& name)
    {
        auto& header = editor.getHeaderBar();

        if (name == "level")
            return valueBoxOf (levelSliderOf (editor));

        if (name == "help" || name == "settings" || name == "preset")
            return header.findChildWithID ("quarvane." + name + "Pill");

        if (name == "mark")
            for (auto* child : header.getChildren())
                if (dynamic_cast<Logo*> (child) != nullptr)
                    return child;

        if (name == "freeze")
            return &editor.getFooterBar().freezePill;

        if (name == "spectrum")
            return &editor.getSpectrum();

        return findInSettings (editor, name);
    }

    juce::Point<int> clickPoint (QuarvaneAudioProcessorEditor& editor, juce::Component& control)
    {
        auto centre = control.getLocalBounds().toFloat().getCentre();

        if (auto* logo = dynamic_cast<Logo*> (&control))
            centre = logo->getMarkArea().getCentre();

        if (auto* spectrum = dynamic_cast<SpectrumAnalyzer*> (&control))
            centre = spectrum->getPlotBounds().getCentre();

        return editor.getLocalPoint (&control, centre).roundToInt();
    }

    /** Opens the overlay the way the program's controls do and returns it; null for an unknown name. */
    juce::Component* openOverlay (QuarvaneAudioProcessorEditor& editor, const juce::String& name)
    {
        auto& panels = editor.getPanels();

        if (name == "about")        { panels.toggleAbout();              return panels.getAboutPanel(); }
        if (name == "calibration")  { panels.toggleCalibration();        return panels.getCalibrationPanel(); }
        if (name == "arcade")       { panels.toggleGameOverlay();        return panels.getGameOverlay(); }
        if (name == "performance")  { panels.togglePerformanceDisplay(); return &panels.getPerformanceDisplay(); }
        if (name == "preferences")  { panels.togglePreferences();        return panels.getPreferencePanel(); }

        if (name == "audio-notice")
        {
            editor.getAudioDeviceNotice().setVisible (true);
            return &editor.getAudioDeviceNotice();
        }

        return nullptr;
    }

    int channelDistance (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()));
    }

    /** Among the pixels of the area that the overlay changes, the share where the photo agrees
        with the drawing that has the overlay. */
    double agreement (const juce::Image& photo, const juce::Image& without, const juce::Image& with,
                      juce::Rectangle<int> area)
    {
        int changed = 0, same = 0;

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                if (channelDistance (without.getPixelAt (x, y), with.getPixelAt (x, y)) > channelTolerance)
                {
                    ++changed;
                    same += channelDistance (photo.getPixelAt (area.getX() + x, area.getY() + y), with.getPixelAt (x, y)) <= channelTolerance ? 1 : 0;
                }

        return static_cast<double> (same) / static_cast<double> (juce::jmax (1, changed));
    }

    juce::Rectangle<int> areaOf (QuarvaneAudioProcessorEditor& editor, juce::Component& part)
    {
        return editor.getLocalArea (&part, part.getLocalBounds());
    }

    /** The share of the still parts' pixels (outside the performance readout) that agree. */
    double stillAgreement (QuarvaneAudioProcessorEditor& editor, const juce::Image& photo, const juce::Image& other)
    {
        const auto readout = areaOf (editor, editor.getPanels().getPerformanceDisplay());
        int compared = 0, same = 0;

        for (auto* part : std::initializer_list<juce::Component*> { &editor.getHeaderBar(), &editor.getFooterBar(), &editor.getHintBar() })
        {
            const auto area = areaOf (editor, *part).getIntersection (photo.getBounds()).getIntersection (other.getBounds());

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (! readout.contains (x, y))
                    {
                        ++compared;
                        same += channelDistance (photo.getPixelAt (x, y), other.getPixelAt (x, y)) <= channelTolerance ? 1 : 0;
                    }
        }

        return static_cast<double> (same) / static_cast<double> (juce::jmax (1, compared));
    }

    /** Whether the photo's FREEZE pill is nearer the editor's drawing of it on than off. */
    bool freezeShownOn (QuarvaneAudioProcessorEditor& editor, const juce::Image& photo)
    {
        auto& pill = editor.getFooterBar().freezePill;
        const auto area = areaOf (editor, pill);
        std::array<juce::int64, 2> distance {};

        for (const auto on : { false, true })
        {
            pill.setToggleState (on, juce::dontSendNotification);
            const auto drawing = editor.createComponentSnapshot (area, true, 1.0f);

            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                    distance[on ? 1 : 0] += channelDistance (photo.getPixelAt (area.getX() + x, area.getY() + y), drawing.getPixelAt (x, y));
        }

        return distance[1] < distance[0];
    }

    /** The main view whose drawing the photo's view area is nearest. */
    juce::String viewShown (QuarvaneAudioProcessorEditor& editor, const juce::Image& photo)
    {
        const std::array<std::pair<ViewMode, const char*>, 3> views {
            { { ViewMode::Spectrum, "spectrum" }, { ViewMode::Oscilloscope, "oscilloscope" }, { ViewMode::Waterfall, "waterfall" } }
        };
        juce::String nearest;
        auto least = std::numeric_limits<juce::int64>::max();

        for (const auto& [mode, name] : views)
        {
            editor.setViewMode (mode);
            const auto area = areaOf (editor, editor.getSpectrum());
            const auto drawing = editor.createComponentSnapshot (area, true, 1.0f);
            juce::int64 distance = 0;

            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                    distance += channelDistance (photo.getPixelAt (area.getX() + x, area.getY() + y), drawing.getPixelAt (x, y));

            if (distance < least)
            {
                least = distance;
                nearest = name;
            }
        }

        return nearest;
    }

    /** Whether the photo's view area is one flat colour, as a window not painted yet is (black,
        or the window manager's background): every view draws a grid or axes there. */
    bool viewAreaBlank (QuarvaneAudioProcessorEditor& editor, const juce::Image& photo)
    {
        const auto area = areaOf (editor, editor.getSpectrum()).getIntersection (photo.getBounds());

        if (area.isEmpty())
            return true;

        const auto first = photo.getPixelAt (area.getX(), area.getY());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (channelDistance (photo.getPixelAt (x, y), first) > channelTolerance)
                    return false;

        return true;
    }

    /** The share of the slider's pixels where the photo agrees with the editor's drawing. */
    double drawnAgreement (QuarvaneAudioProcessorEditor& editor, const juce::Image& photo, juce::Slider& slider)
    {
        const auto area = areaOf (editor, slider);
        const auto drawing = editor.createComponentSnapshot (area, true, 1.0f);
        int same = 0;

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                same += channelDistance (photo.getPixelAt (area.getX() + x, area.getY() + y), drawing.getPixelAt (x, y)) <= channelTolerance ? 1 : 0;

        return static_cast<double> (same) / static_cast<double> (juce::jmax (1, area.getWidth() * area.getHeight()));
    }

    int usage (const char* program)
    {
        std::cerr << "usage: " << program << " where help|settings|preset|mark|freeze|spectrum|guidelines|display|guideline-label|min-hz|ui-scale|level\n"
                  << "       " << program << " menu-item\n"
                  << "       " << program << " shows|absent PHOTO about|calibration|arcade|performance|preferences|audio-notice\n"
                  << "       " << program << " same PHOTO OTHER\n"
                  << "       " << program << " freeze PHOTO on|off\n"
                  << "       " << program << " view PHOTO\n"
                  << "       " << program << " drawn PHOTO level\n";
        return 2;
    }

    juce::Image loadPhoto (const char* path)
    {
        const auto photo = juce::ImageFileFormat::loadFrom (juce::File (juce::CharPointer_UTF8 (path)));

        if (! photo.isValid())
            std::cerr << "Cannot read " << path << "\n";

        return photo;
    }
}

int main (int argc, char* argv[])
{
    if (argc < 2)
        return usage (argv[0]);

    const juce::String verb (argv[1]);
    const juce::ScopedJuceInitialiser_GUI gui;
    QuarvaneAudioProcessor processor { NetworkEndpoints::Services::offline() };
    const std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto& editor = dynamic_cast<QuarvaneAudioProcessorEditor&> (*created);

    if (verb == "where" && argc == 3)
    {
        editor.createComponentSnapshot (editor.getLocalBounds());   // the logo finds its letter as it paints
        auto* control = findControl (editor, argv[2]);

        if (control == nullptr)
            return usage (argv[0]);

        const auto point = clickPoint (editor, *control);
        std::cout << point.x << " " << point.y << "\n";
        return 0;
    }

    if (verb == "menu-item" && argc == 2)
    {
        // A popup menu's items follow its border from the top, each as high as the look-and-feel makes it.
        auto& lookAndFeel = editor.getLookAndFeel();
        const juce::PopupMenu::Options options;
        int width = 0, height = 0;
        lookAndFeel.getIdealPopupMenuItemSizeWithOptions ("About Quarvane", false, options.getStandardItemHeight(), width, height, options);
        std::cout << lookAndFeel.getPopupMenuBorderSizeWithOptions (options) + height / 2 << "\n";
        return 0;
    }

    const auto knownVerb = verb == "shows" || verb == "absent" || verb == "same" || verb == "freeze" || verb == "drawn";

    if (! (knownVerb && argc == 4) && ! (verb == "view" && argc == 3))
        return usage (argv[0]);

    const auto photo = loadPhoto (argv[2]);

    if (! photo.isValid())
        return 2;

    if (verb == "view")
    {
        // The editor as the window holds it (a window manager may have sized it).
        editor.setSize (photo.getWidth(), photo.getHeight());

        if (viewAreaBlank (editor, photo))
        {
            std::cout << "none: the view area is blank\n";
            return 1;
        }

        std::cout << viewShown (editor, photo) << "\n";
        return 0;
    }

    if (verb == "drawn")
    {
        if (juce::String (argv[3]) != "level")
            return usage (argv[0]);

        const auto share = drawnAgreement (editor, photo, levelSliderOf (editor));
        std::cout << juce::roundToInt (share * 100.0) << "% of the level slider agrees with its drawing\n";
        return share >= stillAtLeast ? 0 : 1;
    }

    if (verb == "same")
    {
        const auto other = loadPhoto (argv[3]);

        if (! other.isValid())
            return 2;

        const auto share = stillAgreement (editor, photo, other);
        std::cout << juce::roundToInt (share * 100.0) << "% of the header, footer and hint bar agree\n";
        return share >= stillAtLeast ? 0 : 1;
    }

    if (verb == "freeze")
    {
        const auto on = freezeShownOn (editor, photo);
        std::cout << "FREEZE shows " << (on ? "on" : "off") << "\n";
        return on == (juce::String (argv[3]) == "on") ? 0 : 1;
    }

    const auto before = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    auto* overlay = openOverlay (editor, argv[3]);

    if (overlay == nullptr)
        return usage (argv[0]);

    const auto area = editor.getLocalArea (overlay, overlay->getLocalBounds());
    const auto share = agreement (photo, before.getClippedImage (area),
                                  editor.createComponentSnapshot (area, true, 1.0f), area);
    const auto shows = share >= showsAtLeast;

    std::cout << argv[3] << " at " << area.toString() << ": " << juce::roundToInt (share * 100.0)
              << "% of what the overlay changes agrees with its drawing\n";
    return (shows == (verb == "shows")) ? 0 : 1;
}
