#pragma once

#include "support/ScopedXErrorTolerance.h"
#include "ui/kit/QuarvaneLnfHolder.h"
#include "ui/kit/ThemePalette.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>

// Helpers for the interface-kit tests: offscreen rendering, pixel probes and synthetic events.
namespace KitTest
{
    /** An icon whose square fills the whole view box: every pixel of its box is ink. */
    inline const juce::String squareIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect x="0" y="0" width="10" height="10" fill="#000000"/></svg>)";

    /** Paints the component (and its children) over an opaque backdrop at the given scale,
        as the software renderer would on a display of that scale.
    */
    inline juce::Image render (juce::Component& component, float scale = 1.0f,
                               juce::Colour backdrop = juce::Colour (0xff808080))
    {
        juce::Image image (juce::Image::ARGB,
                           juce::roundToInt (static_cast<float> (component.getWidth()) * scale),
                           juce::roundToInt (static_cast<float> (component.getHeight()) * scale),
                           true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (backdrop);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
        return image;
    }

    /** The largest difference of one channel (alpha included) between two colours. */
    inline int channelDistance (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
    }

    /** Fails with a readable message when the pixel differs from the expected colour by more
        than the tolerance in any channel.
    */
    inline testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                             int tolerance = 1)
    {
        const auto actual = image.getPixelAt (x, y);

        if (channelDistance (actual, expected) <= tolerance)
            return testing::AssertionSuccess();

        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                           << actual.toDisplayString (true) << ", expected "
                                           << expected.toDisplayString (true);
    }

    /** The pixel in the area that differs most from the ground colour: the full-strength ink of
        text or an icon drawn on that ground.
    */
    inline juce::Colour inkIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
    {
        auto best = ground;
        int bestDistance = -1;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto c = image.getPixelAt (x, y); channelDistance (c, ground) > bestDistance)
                {
                    best = c;
                    bestDistance = channelDistance (c, ground);
                }

        return best;
    }

    /** Whether any pixel of the area differs from the ground colour. */
    inline bool hasInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
    {
        return channelDistance (inkIn (image, area, ground), ground) > 8;
    }

    /** The colour a translucent palette colour gives over the ground. */
    inline juce::Colour over (juce::Colour ground, juce::uint32 argb, juce::uint8 alpha)
    {
        return ground.overlaidWith (juce::Colour (argb).withAlpha (alpha));
    }

    /** A mouse event at a local position of the component. */
    inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys modifiers = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false };
    }

    /** A full click (down and up) at a local position. */
    inline void click (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers = {})
    {
        const auto event = mouseAt (component, position, modifiers);
        component.mouseDown (event);
        component.mouseUp (event);
    }

    /** Runs the message loop until the condition holds or the time is up (a generous bound,
        never an assertion on time).
    */
    template <typename Condition>
    bool runUntil (Condition condition, int timeoutMs = 5000)
    {
        return TestSupport::runMessageLoopUntil (condition, timeoutMs);
    }

    /** Runs the message loop until every message posted before the call has been handled: a
        marker posted now comes after them.
    */
    inline bool runPostedMessages()
    {
        const auto handled = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([handled] { handled->store (true); });
        return runUntil ([&handled] { return handled->load(); });
    }

    /** Closes every dialog and alert still open, as their Cancel would, and lets their endings
        run: one that a failed test left open would take the clicks and keys of the tests after it.
    */
    inline void closeModalComponents()
    {
        while (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            runPostedMessages();
    }

    using ::ScopedXErrorTolerance;

    /** A window on the (virtual) desktop holding the component, so that it counts as showing:
        JUCE's buttons ignore the mouse while they are not.
    */
    class OnDesktop
    {
    public:
        explicit OnDesktop (juce::Component& content)
        {
            window.setBounds (content.getBounds().getUnion ({ 0, 0, 1, 1 }));
            window.addAndMakeVisible (content);
            window.addToDesktop (0);
            window.setVisible (true);
        }

        ~OnDesktop()
        {
            window.removeAllChildren();
            window.removeFromDesktop();
        }

    private:
        const ScopedXErrorTolerance xErrors; // outlives the window
        juce::Component window;

        JUCE_DECLARE_NON_COPYABLE (OnDesktop)
    };

    /** The window of the open popup menu, if any. */
    inline juce::Component* findMenuWindow()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
                return c;

        return nullptr;
    }

    /** The source tree, found through the build tree's CMake cache next to the test program. */
    inline juce::File sourceRoot()
    {
        auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();

        for (; folder != folder.getParentDirectory(); folder = folder.getParentDirectory())
        {
            const auto cache = folder.getChildFile ("CMakeCache.txt");

            if (! cache.existsAsFile())
                continue;

            juce::StringArray lines;
            cache.readLines (lines);

            for (const auto& line : lines)
                if (line.startsWith ("CMAKE_HOME_DIRECTORY:"))
                    return juce::File (line.fromFirstOccurrenceOf ("=", false, false));
        }

        return {};
    }

    /** Where a gallery test writes its pictures: the folder named by QUARVANE_GALLERY_DIR, or
        the named folder beside the test program in the build tree.
    */
    inline juce::File galleryFolder (const juce::String& name)
    {
        const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("QUARVANE_GALLERY_DIR", {});
        return fromEnvironment.isNotEmpty() ? juce::File (fromEnvironment)
                                            : juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                                  .getSiblingFile (name);
    }

    /** Writes the image as a PNG file, replacing any file of that name. */
    inline bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** The three theme names, in the order of the theme indices. */
    inline const std::array<const char*, 3> themeNames { "dark", "light", "balanced" };

    /** The three theme indices: Dark, Light, Balanced. */
    inline const std::array<int, 3> themes { 0, 1, 2 };

    /** Holds the shared look-and-feel and restores the theme the test found. */
    struct KitFixture : testing::Test
    {
        std::shared_ptr<QuarvaneLnfHolder> lookAndFeel = getSharedLookAndFeel();
        const int savedTheme = ThemePalette::themeIndex;

        ~KitFixture() override
        {
            setTheme (savedTheme);
            lookAndFeel->lookAndFeel.applyPalette();
        }

        void useTheme (int index)
        {
            setTheme (index);
            lookAndFeel->lookAndFeel.applyPalette();
        }
    };
}
