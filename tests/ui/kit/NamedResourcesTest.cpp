/*
 * Checks findNamedResource, which maps a resource name to a pointer and byte count. The lookup
 * keys names by a 32-bit string hash, but a name whose hash collides with a resource still finds
 * nothing. Unknown, empty and null names give nullptr and set the size to 0. Each embedded
 * resource must match the bytes of its source file. The note and the logo have fixed sizes, and
 * the logo parses as an SVG of five bars.
 */
#include "ui/kit/NamedResources.h"

#include "ui/kit/KitTestSupport.h"

#include <cstdint>
#include <cstring>

namespace
{
    // The lookup's hash, written out here independently: h = 31 h + c over signed chars, 32-bit wrap.
    std::int32_t nameHash (const char* name)
    {
        // Unsigned arithmetic makes the 32-bit wrap well defined; the result is read as signed
        // only at the end.
        std::uint32_t h = 0;

        for (auto* p = name; *p != 0; ++p)
            h = 31u * h + static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (*p)));

        return static_cast<std::int32_t> (h);
    }

    struct Resource
    {
        const char* name;
        std::int32_t hash;
        juce::File source;
    };

    const juce::File fontFolder ("/usr/share/fonts/truetype/jetbrains-mono");

    // Each row gives a resource name, its expected hash and the file its bytes come from; the hash
    // column is checked against nameHash before the lookup.
    const Resource resources[] {
        { "JetBrainsMonoBold_ttf",    -308284315, fontFolder.getChildFile ("JetBrainsMono-Bold.ttf") },
        { "JetBrainsMonoLight_ttf",    557219620, fontFolder.getChildFile ("JetBrainsMono-Light.ttf") },
        { "JetBrainsMonoRegular_ttf",  -62170902, fontFolder.getChildFile ("JetBrainsMono-Regular.ttf") },
        { "README_md",                1685659080, KitTest::sourceRoot().getChildFile ("resources/README.md") },
        { "logoicon_svg",              895299657, KitTest::sourceRoot().getChildFile ("resources/logo-icon.svg") },
    };
}

TEST (NamedResources, EveryResourceHoldsTheBytesOfItsFile)
{
    for (const auto& r : resources)
    {
        SCOPED_TRACE (r.name);
        EXPECT_EQ (nameHash (r.name), r.hash);

        juce::MemoryBlock expected;
        // A source file that cannot be read fails and ends the test, since ASSERT returns from the
        // test body.
        ASSERT_TRUE (r.source.loadFileAsData (expected)) << r.source.getFullPathName();

        // Preset to -1 so that a lookup which never wrote the size cannot pass as a match.
        int size = -1;
        const auto* data = findNamedResource (r.name, size);
        ASSERT_NE (data, nullptr);
        ASSERT_EQ (static_cast<size_t> (size), expected.getSize());
        EXPECT_EQ (std::memcmp (data, expected.getData(), expected.getSize()), 0);
    }
}

TEST (NamedResources, NoteAndLogoHaveTheirFixedSizes)
{
    // The fonts are Debian's and vary with its package; the note and the logo mark are ours.
    for (const auto& [name, expected] : { std::pair { "README_md", 208 }, std::pair { "logoicon_svg", 467 } })
    {
        int size = 0;
        EXPECT_NE (findNamedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, expected) << name;
    }
}

TEST (NamedResources, UnknownEmptyAndCollidingNamesFindNothing)
{
    // "README_nE" hashes like "README_md" ('n' = 'm' + 1, 'E' = 'd' - 31).
    ASSERT_EQ (nameHash ("README_nE"), nameHash ("README_md"));

    // A colliding hash, the file name instead of the resource name, a prefix, the wrong case and
    // the empty name all miss; size starts at 123 to prove a miss resets it to 0.
    for (const char* name : { "README_nE", "JetBrainsMono-Regular.ttf", "logo", "jetbrainsmonoregular_ttf", "" })
    {
        int size = 123;
        EXPECT_EQ (findNamedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }

    int size = 123;
    // A null name is also handled as a miss, with the same reset of size.
    EXPECT_EQ (findNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (NamedResources, LogoMarkIsTheFiveBarSvg)
{
    int size = 0;
    const auto* data = findNamedResource ("logoicon_svg", size);
    ASSERT_NE (data, nullptr);

    // The text is built from the returned size rather than read up to a terminator.
    const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 530 370");
    EXPECT_EQ (xml->getIntAttribute ("width"), 530);
    EXPECT_EQ (xml->getIntAttribute ("height"), 370);

    // Each row is x, y, height of one bar: the bars step 115 apart at width 70, and the tops and
    // heights put their bottoms at 320 or 370.
    const int expected[5][3] { { 0, 50, 270 }, { 115, 0, 370 }, { 230, 220, 150 }, { 345, 0, 320 }, { 460, 220, 150 } };
    int i = 0;

    for (auto* rect : xml->getChildWithTagNameIterator ("rect"))
    {
        // Stops before expected is indexed past its five rows if the SVG has extra rects.
        ASSERT_LT (i, 5);
        EXPECT_EQ (rect->getIntAttribute ("x"), expected[i][0]);
        EXPECT_EQ (rect->getIntAttribute ("y"), expected[i][1]);
        EXPECT_EQ (rect->getIntAttribute ("height"), expected[i][2]);
        EXPECT_EQ (rect->getIntAttribute ("width"), 70);
        EXPECT_EQ (rect->getIntAttribute ("rx"), 27);
        EXPECT_EQ (rect->getStringAttribute ("fill"), "#ffffff");
        ++i;
    }

    EXPECT_EQ (i, 5);
}
