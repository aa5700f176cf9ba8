/*
 * Picks the interface's monospace family from a fixed preference list and builds plain, bold and
 * light fonts from it.
 */
#include "ui/kit/MonoFont.h"

juce::String chooseMonoFontFamily (const juce::StringArray& installedFamilies)
{
    static const char* const fallbacks[] { "JetBrains Mono", "Menlo", "SF Mono", "Consolas",
                                           "DejaVu Sans Mono", "Liberation Mono", "Monaco",
                                           "Courier New" };

    for (const auto* family : fallbacks)
        if (installedFamilies.contains (family, true))
            return family;

    return juce::Font::getDefaultMonospacedFontName();
}

juce::String getMonoFontFamily()
{
    // The families are enumerated and chosen only on the first call, so a font installed later in
    // the process is not seen.
    static const juce::String family = chooseMonoFontFamily (juce::Font::findAllTypefaceNames());
    return family;
}

juce::Font getMonoFont (float height)
{
    return juce::Font (getMonoFontFamily(), height, juce::Font::plain);
}

juce::Font getMonoBoldFont (float height)
{
    const auto font = getMonoFont (height);
    // Adds bold to the style flags the plain font already carries rather than replacing them.
    return font.withStyle (font.getStyleFlags() | juce::Font::bold);
}

juce::Font getMonoLightFont (float height)
{
    return getMonoFont (height).withTypefaceStyle ("Light");
}
