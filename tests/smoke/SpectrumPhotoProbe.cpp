// Reads a photo of the standalone program's window and checks the spectrum it shows: the test
// tone's peaks stand high at their frequencies, and no signal shows where the tone has none.
// Every position comes from the editor itself, built over the same user settings as the program
// that was photographed (the same HOME), so the probe follows the layout rules the code uses.
//
//     quarvane_spectrum_photo_probe PHOTO.png
//
// Exit status 0 when the photo shows the tone, 1 when it does not, 2 on bad use.

#include "ui/editor/QuarvaneAudioProcessorEditor.h"

#include <iostream>

namespace
{
    // The tone of the session: 240 Hz on the left, 720 Hz on the right, each at 0.2 of full
    // scale, so the mid and side curves carry both at -20 dB.
    constexpr float toneFrequencies[] { 240.0f, 720.0f };
    constexpr float silentFrequencies[] { 60.0f, 3000.0f, 10000.0f };
    constexpr float peakAtLeastDb = -40.0f;
    constexpr float silenceAtMostDb = -70.0f;

    int channelDistance (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()));
    }

    /** The level of the highest curve pixel within three pixels of the frequency's column. */
    float curveLevelAt (const juce::Image& photo, QuarvaneAudioProcessorEditor& editor, float frequency)
    {
        auto& spectrum = editor.getSpectrum();
        const auto plot = spectrum.getPlotBounds();
        const auto& axis = spectrum.getFrequencyAxis();
        const juce::Colour curves[] { spectrum.getPrimaryColour(), spectrum.getSecondaryColour() };
        const auto x = plot.getX() + axis.positionForFrequency (frequency, plot.getWidth());
        auto level = -std::numeric_limits<float>::infinity();

        for (int dx = -3; dx <= 3; ++dx)
        {
            for (auto y = plot.getY(); y < plot.getBottom(); y += 0.5f)
            {
                const auto inPhoto = editor.getLocalPoint (&spectrum, juce::Point<float> (x + static_cast<float> (dx), y)).roundToInt();
                const auto pixel = photo.getPixelAt (inPhoto.x, inPhoto.y);

                if (std::any_of (std::begin (curves), std::end (curves), [pixel] (juce::Colour c) { return channelDistance (pixel, c) <= 48; }))
                {
                    level = juce::jmax (level, axis.maxDb - (y - plot.getY()) / plot.getHeight() * (axis.maxDb - axis.minDb));
                    break;
                }
            }
        }

        return level;
    }
}

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " PHOTO.png\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    const auto photo = juce::ImageFileFormat::loadFrom (juce::File (juce::CharPointer_UTF8 (argv[1])));

    if (! photo.isValid())
    {
        std::cerr << "Cannot read " << argv[1] << "\n";
        return 2;
    }

    QuarvaneAudioProcessor processor { NetworkEndpoints::Services::offline() };
    const std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto& editor = dynamic_cast<QuarvaneAudioProcessorEditor&> (*created);
    bool shown = true;

    if (photo.getWidth() != editor.getWidth() || photo.getHeight() != editor.getHeight())
    {
        std::cerr << "The photo is " << photo.getWidth() << " x " << photo.getHeight() << ", the editor "
                  << editor.getWidth() << " x " << editor.getHeight() << "\n";
        return 1;
    }

    for (const auto frequency : toneFrequencies)
    {
        const auto level = curveLevelAt (photo, editor, frequency);
        std::cout << "tone at " << frequency << " Hz: curve at " << level << " dB\n";
        shown = shown && level >= peakAtLeastDb;
    }

    for (const auto frequency : silentFrequencies)
    {
        const auto level = curveLevelAt (photo, editor, frequency);
        std::cout << "nothing at " << frequency << " Hz: curve at " << level << " dB\n";
        shown = shown && level <= silenceAtMostDb;
    }

    std::cout << (shown ? "The photo shows the tone's spectrum\n" : "The photo does not show the tone's spectrum\n");
    return shown ? 0 : 1;
}
