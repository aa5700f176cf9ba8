#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Drawing steps shared by the pill-shaped widgets. */
namespace PillPainting
{
    /** The pill of a w x h component: (0.5, 0.5, max(0, w - 1), max(0, h - 1)). */
    juce::Rectangle<float> pillArea (int width, int height) noexcept;

    constexpr float cornerRadius = 4.0f;

    /** A palette colour with its alpha byte replaced. */
    juce::Colour withAlphaByte (juce::uint32 argb, juce::uint8 alpha) noexcept;

    /** The colour with red, green and blue halved (the bottom of a hover blend). */
    juce::Colour halved (juce::Colour) noexcept;

    /** Sets a vertical blend from top at y 0 to bottom at y = lastRow (plain top when lastRow <= 0). */
    void setVerticalBlend (juce::Graphics&, juce::Colour top, juce::Colour bottom, float lastRow);

    /** Places a row of items of the given widths across a row of the given width, left-aligned
        or centred. When the row is too narrow the text item (at textIndex) gives way first, so
        that its text ends in an ellipsis while spacers, icons and marks keep their size; only
        when those alone do not fit does every item shrink in proportion. Returns each item's
        box, full row height.
    */
    template <size_t N>
    std::array<juce::Rectangle<float>, N> layoutRow (std::array<float, N> widths, size_t textIndex,
                                                     float rowWidth, float rowHeight, bool centred)
    {
        const auto sum = [&widths]
        {
            float total = 0.0f;
            for (const auto w : widths)
                total += w;
            return total;
        };

        if (const auto overflow = sum() - rowWidth; overflow > 0.0f)
            widths[textIndex] = juce::jmax (0.0f, widths[textIndex] - overflow);

        const auto total = sum();
        const auto scale = total > rowWidth && total > 0.0f ? juce::jmax (0.0f, rowWidth) / total : 1.0f;
        auto x = centred ? (rowWidth - total * scale) * 0.5f : 0.0f;

        std::array<juce::Rectangle<float>, N> boxes;

        for (size_t i = 0; i < N; ++i)
        {
            boxes[i] = { x, 0.0f, widths[i] * scale, rowHeight };
            x += widths[i] * scale;
        }

        return boxes;
    }
}
