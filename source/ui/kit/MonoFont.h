#pragma once

#include <juce_graphics/juce_graphics.h>

/** The monospace family every text of the interface names: the first of "JetBrains Mono",
    "Menlo", "SF Mono", "Consolas", "DejaVu Sans Mono", "Liberation Mono", "Monaco" and
    "Courier New" that is installed, chosen once per process; JUCE's default monospaced
    placeholder when none is. The shared look-and-feel answers these fonts with the embedded
    Regular face; the family matters only when that face cannot be loaded.
*/
juce::String getMonoFontFamily();

/** The choice behind getMonoFontFamily(), given the installed family names. Names match
    ignoring case; the result is the fallback list's own spelling.
*/
juce::String chooseMonoFontFamily (const juce::StringArray& installedFamilies);

/** The monospace family at the given height, plain. */
juce::Font getMonoFont (float height);

/** getMonoFont() with the bold style flag added. */
juce::Font getMonoBoldFont (float height);

/** getMonoFont() asking for the "Light" typeface style. */
juce::Font getMonoLightFont (float height);
