#pragma once

#include "services/XmlMarkupGate.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

/** The settings file's text, read and written by the program's own code.

    The form is the one JUCE's PropertiesFile reads, so older versions of the program read it
    too: a declaration, then a PROPERTIES element holding one <VALUE name="…" val="…"/> per key.
    Every name and value is written as an escaped attribute, never as markup, whatever it holds:
    '&', '<', the attribute's quote (of '"' and '\'', the one the text holds fewer of) and every
    control character as references, so each text reads back exactly. Tabs, line ends and
    carriage returns are references too while the value's references stay within the reader's
    bound, and stand as they are beyond it (JUCE's reader keeps them so).

    The writer counts references as the reader does, so every text the reader takes, the writer
    writes back. A value that an older file holds as a child element (JUCE's writer stored any
    value that parsed as XML so) reads as that element's XML text, as JUCE's PropertiesFile reads
    it; that text may need more references than one attribute holds, and is then read cut to the
    longest beginning that fits, as the writer will store it.

    One value never costs the file: a value that an older or hand-edited file holds with more
    references than one value may carry (JUCE's writer wrote every non-ASCII character as one)
    is read cut before the first reference beyond them (see XmlMarkupGate::admitHandEditedCut),
    and every other key is kept.

    Reading admits what people add by hand (see XmlMarkupGate::admitHandEditedCut): a UTF-8
    byte-order mark, comments, a DOCTYPE without an internal subset and processing instructions
    outside the root element. A text beyond maxBytes or holding more than maxKeys values, or
    anything else the gate or JUCE's reader refuses, is damaged.
*/
namespace SettingsText
{
    constexpr std::size_t maxBytes = 1 << 20;
    constexpr int maxKeys = 4096;

    /** JUCE's reader copies a value whole for each reference in it, so the markup gate bounds
        the references of one attribute or run of text; the writer keeps each value within it.
    */
    constexpr int maxReferencesPerValue = XmlMarkupGate::maxReferences;

    /** The keys in file order, each with its text. A key named twice keeps its first place and
        its last text, as JUCE's reader gives it.
    */
    using Entries = std::vector<std::pair<juce::String, juce::String>>;

    /** The keys of a settings file's bytes (none for an empty file), or nothing when it is
        damaged. They are what format writes back within the bounds: a value is cut to the
        references one attribute holds, and a key that would take the written text past maxBytes
        (written a little longer than a dense hand-edited file, or holding values of an older
        file) is left out.
    */
    std::optional<Entries> parse (const void* data, std::size_t size);

    /** The file's text for these keys (keys without a name left out, as readers skip them), or
        nothing when it would hold more than maxBytes, maxKeys or, in a name or value,
        maxReferencesPerValue references: the reader would refuse it.
    */
    std::optional<std::string> format (const Entries& entries);
}
