/*
 * Checks how a monospaced family is chosen from the installed ones. The first entry of a fixed
 * fallback list that is installed wins, matched regardless of case but returned as the list spells
 * it. Names that only start like a listed family do not match, and with no match JUCE's default
 * monospaced name comes back. It also checks that the plain, bold and light fonts share the family
 * and height and differ only in style.
 */
#include "ui/kit/MonoFont.h"

#include <gtest/gtest.h>

TEST (MonoFontFamily, FirstInstalledFallbackWinsInTheListsOwnSpelling)
{
    struct Case
    {
        juce::StringArray installed;
        juce::String expected;
    };

    // The list order, not the installed order, decides: "Courier New, Menlo" gives Menlo, and
    // "consolas" comes back as "Consolas". "Menlo Bold" or a suffixed family is not a match.
    const Case cases[] {
        { { "DejaVu Sans", "JetBrains Mono", "Menlo", "Courier New" }, "JetBrains Mono" },
        { { "Courier New", "Menlo" }, "Menlo" },
        { { "consolas", "Noto Sans" }, "Consolas" },
        { { "COURIER NEW", "liberation mono" }, "Liberation Mono" },
        { { "Monaco", "DejaVu Sans Mono", "SF Mono" }, "SF Mono" },
        { { "Courier New" }, "Courier New" },
        { { "JetBrains Mono NL", "Menlo Bold", "Noto Sans Mono" }, juce::Font::getDefaultMonospacedFontName() },
        { {}, juce::Font::getDefaultMonospacedFontName() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (chooseMonoFontFamily (c.installed), c.expected) << c.installed.joinIntoString (", ");

    EXPECT_EQ (juce::Font::getDefaultMonospacedFontName(), "<Monospaced>");
}

TEST (MonoFontFamily, ThisSystemGetsJetBrainsMonoAndKeepsIt)
{
    // Debian's fonts-jetbrains-mono is a build dependency, so the first fallback is installed.
    EXPECT_EQ (getMonoFontFamily(), "JetBrains Mono");
    EXPECT_EQ (getMonoFontFamily(), getMonoFontFamily());
}

TEST (MonoFont, VariantsDifferOnlyInTheStyleTheyAskFor)
{
    const auto plain = getMonoFont (12.0f);
    const auto bold = getMonoBoldFont (12.0f);
    const auto light = getMonoLightFont (12.0f);

    for (const auto& font : { plain, bold, light })
    {
        EXPECT_EQ (font.getTypefaceName(), getMonoFontFamily());
        EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
        EXPECT_FALSE (font.isItalic());
        EXPECT_FALSE (font.isUnderlined());
    }

    EXPECT_FALSE (plain.isBold());
    EXPECT_TRUE (bold.isBold());
    // Light is asked for by the typeface style name, since a font has no light flag the way it has
    // a bold one.
    EXPECT_EQ (light.getTypefaceStyle(), "Light");
    EXPECT_EQ (plain.getTypefaceStyle(), "Regular");
}
