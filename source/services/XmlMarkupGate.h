#pragma once

#include <cstddef>
#include <optional>
#include <string>

/** The markup gate: the check every XML text from outside (a host state, a preset, the settings
    file) passes before it reaches JUCE's XML reader, which trusts its input. That reader recurses
    once per element, loops forever on a comment or processing instruction among an element's
    children, reads past the end of its text on a malformed entity, and builds elements without
    a name from a tag that is no XML; JUCE's writer then writes such an element with a null name.

    Only well-formed XML of the kind JUCE writes passes:
    - strict UTF-8, with no control character but tab, CR and LF (JUCE writes the others as
      character references);
    - an optional declaration at the very start, then exactly one root element, blanks around it;
    - names of XML's grammar in ASCII: a letter, '_' or ':' first, then letters, digits, '.', '-',
      '_' or ':';
    - attributes written name="value" or name='value', one '=' each, each name once per element,
      separated by blanks, at most maxAttributes to an element and maxNames distinct names of
      elements and attributes in the text;
    - every closing tag matching the open element, at most maxDepth elements inside one another
      and maxElements in all;
    - in values and text only the five predefined entities and character references to a code
      point from 1 to U+10FFFF outside the surrogates, at most maxReferences in one value or one
      run of text;
    - between tags only blanks, or text when admitted (JUCE writes text for a text element, as a
      settings value that is itself XML may hold); no comments, CDATA, DOCTYPE or processing
      instructions, except in a hand-edited file (see admitHandEditedCut).
*/
namespace XmlMarkupGate
{
    /** The program's own files nest a few elements; deeper text is refused whole. */
    constexpr int maxDepth = 32;

    /** JUCE adds an attribute after a look at each one before it, when it reads a tree and when
        it writes one: the program's own elements carry a few dozen at most.
    */
    constexpr int maxAttributes = 64;

    /** JUCE's reader grows an attribute's value by a few bytes at each entity or reference, a
        copy of the whole value each time: the program's own values, a settings label included,
        hold far fewer.
    */
    constexpr int maxReferences = 256;

    /** Distinct names (of elements and attributes) in one text, see DistinctNames: the program's
        own files use a few dozen.
    */
    constexpr int maxNames = 1024;

    /** Elements in one text: JUCE allocates a few times for each, when it reads a tree and when
        it writes one. A settings file holds one for each of its at most 4096 keys.
    */
    constexpr int maxElements = 16384;

    /** Whether the text passes the gate. */
    bool admits (const unsigned char* text, std::size_t length, bool textAdmitted);

    /** The text of a file that people edit by hand (the settings file) as it passes: the gate
        with text admitted, and also comments between tags, and before and after the root element
        processing instructions and, after the declaration, a DOCTYPE without an internal subset
        (a name, then at most an external identifier). JUCE's reader skips all of these. A
        processing instruction inside an element stays refused: JUCE's reader loops forever on
        one that text follows.

        Where a value or run of text holds more than maxReferences references (an older version
        of the program wrote every non-ASCII character as one), it is cut before the first
        reference beyond them: a reference is never split, and the characters before it stay
        whole. Nothing when the gate refuses the text for any other reason.
    */
    std::optional<std::string> admitHandEditedCut (const unsigned char* text, std::size_t length);
}
