#pragma once

#include <juce_core/juce_core.h>

/** Pieces of text that take a reader of outside data to one of its bounds, or one past it. Names
    are distinct within a piece and across pieces of different kinds.
*/
namespace BoundedTexts
{
    /** count attributes: ` a0="" a1="" ...`. */
    inline juce::String attributes (int count)
    {
        juce::String text;

        for (int i = 0; i < count; ++i)
            text << " a" << i << "=\"\"";

        return text;
    }

    /** count entity references in a row. */
    inline juce::String references (int count)
    {
        return juce::String::repeatedString ("&amp;", count);
    }

    /** count empty elements: `<e0/><e1/>...`. */
    inline juce::String elements (int count)
    {
        juce::String text;

        for (int i = 0; i < count; ++i)
            text << "<e" << i << "/>";

        return text;
    }

    /** count empty elements of one name: `<e/><e/>...`. */
    inline juce::String sameElements (int count)
    {
        return juce::String::repeatedString ("<e/>", count);
    }

    /** A JSON array of count zeros: `[0,0,...]`. */
    inline juce::String zeros (int count)
    {
        return "[" + juce::String::repeatedString ("0,", count).dropLastCharacters (1) + "]";
    }

    /** count JSON members in one object: `{"m0": 0, "m1": 0, ...}`. */
    inline juce::String object (int count)
    {
        juce::StringArray members;

        for (int i = 0; i < count; ++i)
            members.add ("\"m" + juce::String (i) + "\": 0");

        return "{" + members.joinIntoString (", ") + "}";
    }

    /** An array of count objects of one member each: `[{"o0": 0}, {"o1": 0}, ...]`. */
    inline juce::String objects (int count)
    {
        juce::StringArray items;

        for (int i = 0; i < count; ++i)
            items.add ("{\"o" + juce::String (i) + "\": 0}");

        return "[" + items.joinIntoString (", ") + "]";
    }
}
