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
    '&', '<', '"' and every control character (tab, CR and LF included, which a reader would
    otherwise turn into spaces) as references, so each text reads back exactly. A value
    that an older file holds as a child element (JUCE's writer stored any value that parsed as
    XML so) reads as that element's XML text, as JUCE's PropertiesFile reads it.

    Reading admits what people add by hand (see XmlMarkupGate::admitsHandEdited): a UTF-8
    byte-order mark, comments, a DOCTYPE without an internal subset and processing instructions
    outside the root element. A text beyond maxBytes or holding more than maxKeys values, or
    anything else the gate or JUCE's reader refuses, is damaged.
*/
namespace SettingsText
{
    constexpr std::size_t maxBytes = 1 << 20;
    constexpr int maxKeys = 4096;

    /** JUCE's reader copies a value whole for each reference in it, so the markup gate bounds
        the references of one value; the writer never needs more.
    */
    constexpr int maxReferencesPerValue = XmlMarkupGate::maxReferences;

    /** The keys in file order, each with its text. A key named twice keeps its first place and
        its last text, as JUCE's reader gives it.
    */
    using Entries = std::vector<std::pair<juce::String, juce::String>>;

    /** The keys of a settings file's bytes (none for an empty file), or nothing when it is
        damaged.
    */
    std::optional<Entries> parse (const void* data, std::size_t size);

    /** The file's text for these keys (keys without a name left out, as readers skip them), or
        nothing when it would hold more than maxBytes, maxKeys or, in a name or value,
        maxReferencesPerValue references: the reader would refuse it.
    */
    std::optional<std::string> format (const Entries& entries);
}
