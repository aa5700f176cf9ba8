#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

/** Fills the area under a spectrum curve straight into the curve layer's pixels.

    A noisy curve crosses each pixel row many times, which makes a path fill through JUCE's
    software renderer cost many times its area. The area under a curve is simpler than a general
    path: in every pixel column it runs from the curve down to the lane's bottom. So the curve is
    flattened once, its height taken at each column's centre, and the columns filled row by row,
    the top pixel of each column with the share of it that lies under the curve.
*/
class CurveFill
{
public:
    /** Where and at what resolution: the image, its pixels per component unit, the plot (in
        component coordinates; the curve's origin and the span of the ramp) and the curve's lane in
        the image's pixels. Nothing is drawn outside the lane, and the fill runs down to its bottom.
    */
    struct Target
    {
        juce::Image& image;
        float scale;
        juce::Rectangle<float> plot;
        juce::Rectangle<int> lane;
    };

    /** The area under the curve (a path in plot coordinates whose top edge is the curve) in one colour. */
    void fillSolid (const Target& target, const juce::Path& curve, juce::Colour colour);

    /** The same with a vertical ramp from topColour at the plot's top to transparent at its bottom. */
    void fillRamp (const Target& target, const juce::Path& curve, juce::Colour topColour);

private:
    void traceTops (const Target& target, const juce::Path& curve);

    template <typename Pixel>
    void fillColumns (const Target& target);

    /** The runs of whole blocks side by side in a row, as (first column, width) in runs. */
    void gatherRuns (int row, int width);

    juce::Rectangle<int> area;          // device pixels: the lane within the image
    std::vector<float> columnTops;      // the curve's device y at each column's centre
    std::vector<juce::PixelARGB> rowPixels;

    // Columns are filled in blocks; for each, its first row with any cover and its first row
    // covered whole, both from the top of the filled rows.
    static constexpr int blockWidth = 16;
    std::vector<std::pair<int, int>> blockRows;
    std::vector<int> wholeFrom;                 // the rows where some block turns whole, in order
    std::vector<std::pair<int, int>> runs;
};
