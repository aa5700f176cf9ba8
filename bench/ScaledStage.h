#pragma once

#include "ui/kit/RepaintAreas.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A component shown as the editor shows it at a UI scale on a display of a scale, painted as
    a window paints it.

    The UI scale is the transform of a content parent, as the editor's content root has it. The
    display scale is JUCE's display list reporting it (the desktop's global scale factor) while
    the stage's root undoes the global factor, as a window on the desktop does. `paint` draws the
    stage into an opaque image of the device pixels, as the window's back buffer is.

    The benchmarks that use it take the UI scale and the display scale as their last two
    arguments; `addScaleCases` adds both at 1, UI scale 2, and display scale 2.
*/
class ScaledStage
{
public:
    ScaledStage (juce::Component& shownComponent, float uiScale, float displayScale)
        : shown (shownComponent), device (uiScale * displayScale), display (displayScale), ui (uiScale)
    {
        juce::Desktop::getInstance().setGlobalScaleFactor (displayScale);

        const auto width = shown.getWidth(), height = shown.getHeight();
        content.setBounds (0, 0, width, height);
        content.setTransform (juce::AffineTransform::scale (uiScale));
        content.addAndMakeVisible (shown);
        root.setTransform (juce::AffineTransform::scale (displayScale));
        root.setSize (juce::roundToInt (static_cast<float> (width) * uiScale), juce::roundToInt (static_cast<float> (height) * uiScale));
        root.addAndMakeVisible (content);

        screen = juce::Image (juce::Image::RGB, juce::roundToInt (static_cast<float> (width) * device),
                              juce::roundToInt (static_cast<float> (height) * device), true, juce::SoftwareImageType());
    }

    ~ScaledStage()
    {
        if (repaints != nullptr)
            shown.setCachedComponentImage (nullptr);

        content.removeAllChildren();
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
    }

    void paint()
    {
        juce::Graphics g (screen);
        g.addTransform (juce::AffineTransform::scale (display));
        root.paintEntireComponent (g, true);
    }

    /** Paints only what the shown component asked to have repainted since the last call, as a
        window paints the areas it was told of (paint() paints everything, whatever changed). */
    void paintRepainted()
    {
        if (repaints == nullptr)
        {
            repaints = new RepaintAreas (shown);
            shown.setCachedComponentImage (repaints); // the component owns it from here
        }

        juce::RectangleList<int> clip;

        for (const auto& area : repaints->areas)
            clip.add ((area.toFloat() * ui).getSmallestIntegerContainer());

        repaints->areas.clear();
        juce::Graphics g (screen);
        g.addTransform (juce::AffineTransform::scale (display));

        if (g.reduceClipRegion (clip))
            root.paintEntireComponent (g, true);
    }

    /** Adds the three scale cases (UI scale, display scale) after the given leading arguments. */
    static void addScaleCases (benchmark::internal::Benchmark* b, const std::vector<int64_t>& leading)
    {
        for (const auto& [ui, display] : { std::pair { 1, 1 }, std::pair { 2, 1 }, std::pair { 1, 2 } })
        {
            auto args = leading;
            args.insert (args.end(), { ui, display });
            b->Args (args);
        }
    }

    /** The three scale cases as a benchmark's only arguments. */
    static void addScaleCases (benchmark::internal::Benchmark* b)
    {
        addScaleCases (b, {});
        b->ArgNames ({ "ui", "display" });
    }

    juce::Image screen;

private:
    juce::Component& shown;
    const float device, display, ui;
    juce::Component root, content;
    RepaintAreas* repaints = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ScaledStage)
};
