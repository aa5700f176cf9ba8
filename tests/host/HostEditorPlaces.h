#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where a person clicks the controls that the host tests use, in the editor's own pixels, in a
    freshly opened editor (UI scale 1, 1100 x 600, default settings). A host knows the plug-in
    only from outside; the unit tests check every place against the editor's real layout.
*/
namespace HostEditorPlaces
{
    // The header spans the content column (12 in from each side) and is 40 high; the settings
    // pill (28 wide) lies 8 to the left of the help pill at the right end.
    inline constexpr juce::Point<int> settingsPill { 1100 - 12 - 28 - 8 - 14, 20 };

    // The settings panel: 520 wide at 36 from the top and 8 from the right; inside its margin
    // of 8, the title (34) and the tab row (28 high, six tabs of 82): "Guidelines" is the third.
    inline constexpr juce::Point<int> panel { 1100 - 528, 36 };
    inline constexpr juce::Point<int> panelTitle { panel.x + 100, panel.y + 8 + 15 };
    inline constexpr juce::Point<int> guidelinesTab { panel.x + 8 + 2 * 82 + 41, panel.y + 8 + 34 + 14 };

    // The Guidelines page starts 8 below the tabs; inside its section (padding 8), the column
    // headers (18) and a gap (4) lie above the first line's row (30 high), which holds the
    // toggle and swatch (60), the slope slider (140), the anchor slider (140, its value box
    // the right 46) and, from x 348 on, the label's text field.
    inline constexpr juce::Point<int> firstLineRow { panel.x + 8 + 8, panel.y + 8 + 34 + 28 + 8 + 8 + 18 + 4 };
    inline constexpr juce::Point<int> firstLineLabel { firstLineRow.x + 348 + 30, firstLineRow.y + 15 };
    inline constexpr juce::Point<int> firstLineAnchorBox { firstLineRow.x + 204 + 140 - 23, firstLineRow.y + 15 };

    // The panel's Save pill: 74 wide from x 128, 30 high, 38 above the panel's bottom (550 high).
    inline constexpr juce::Point<int> savePill { panel.x + 128 + 37, panel.y + 550 - 38 + 15 };

    // The middle of the spectrum's plot, where a click changes nothing.
    inline constexpr juce::Point<int> spectrumPlot { 550, 300 };
}
