/*
 * Rebuilds a saved tree so that it holds only what the program reads back. KnownStateContent::of
 * picks a builder by the tree's type: plugin state, parameter list or display. The plugin state's
 * builder calls of again on each child it keeps. Every builder starts a fresh tree of the input's
 * type and copies only listed names, rewriting numbers through numberAsRead and switches through
 * HostStateValidation::toBool; all else is dropped. A preset reference's own display child gets
 * properties only, so the nesting depth stays fixed.
 */
#include "processor/KnownStateContent.h"

#include "processor/HostStateValidation.h"
#include "processor/ParameterIds.h"
#include "processor/StateIds.h"
#include "services/DecimalNumber.h"
#include "services/PresetReference.h"
#include "services/XmlMarkupGate.h"

#include <algorithm>
#include <charconv>

namespace
{
    const juce::Identifier idProperty ("id"), valueProperty ("value"), presetReference ("PresetReference");

    // Pointers, so the list follows ParameterIds; the preset reference writes its values in this
    // order, whatever order the input had.
    const juce::String* const parameterIds[] {
        &ParameterIds::gain, &ParameterIds::dryWet, &ParameterIds::bypass, &ParameterIds::outputPrimaryEnable,
        &ParameterIds::outputSecondaryEnable, &ParameterIds::transientLength, &ParameterIds::testSignalEnable,
        &ParameterIds::testSignalType, &ParameterIds::testSignalFreq, &ParameterIds::testSignalLevelDb,
        &ParameterIds::testSignalStereoMode, &ParameterIds::testSignalSweepRate
    };

    const juce::Identifier* const displayNumbers[] {
        &StateIds::channelMode, &StateIds::viewMode, &StateIds::vScale, &StateIds::timeDivision,
        &StateIds::wtfFftIndex, &StateIds::wtfScrollSpeed, &StateIds::wtfColorScheme, &StateIds::fftOrder,
        &StateIds::overlapFactor, &StateIds::curveDecay, &StateIds::slope, &StateIds::smoothing
    };

    const juce::Identifier* const displaySwitches[] {
        &StateIds::spectralColoring, &StateIds::primaryVisible, &StateIds::secondaryVisible, &StateIds::wtfReassign
    };

    template <typename Item, size_t size>
    bool isAmong (const Item* const (&items)[size], const Item& item)
    {
        // Compares the pointed-to values, so an id matches by content rather than by address.
        return std::any_of (std::begin (items), std::end (items), [&item] (const Item* known) { return *known == item; });
    }

    /** The shortest text that reads back as the same number; not-a-number and the infinities as
        the words DecimalNumber reads ("nan", "inf", "-inf").
    */
    juce::var numberAsRead (const juce::var& value)
    {
        char text[32] {};
        // With no precision given, std::to_chars writes the shortest text that parses back to the
        // same double; the returned end pointer gives the length.
        const auto written = std::to_chars (std::begin (text), std::end (text), DecimalNumber::toDouble (value));
        return juce::String (text, static_cast<size_t> (written.ptr - text));
    }

    /** Whether JUCE writes the text as an attribute value in a form the markup gate admits, and
        within maxNameBytes.
    */
    bool isWrittenReadable (const juce::String& text)
    {
        // Builds the attribute exactly as a saved state would carry it, escapes included, so the
        // size limit and the gate apply to the written bytes, not to the raw string.
        juce::XmlElement element ("v");
        element.setAttribute ("a", text);
        const auto written = element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        const auto bytes = written.getNumBytesAsUTF8();

        return bytes <= static_cast<size_t> (KnownStateContent::maxNameBytes)
            && XmlMarkupGate::admits (reinterpret_cast<const unsigned char*> (written.toRawUTF8()), bytes, false);
    }

    /** JUCE's parameter state takes an entry of any type that carries a parameter's id, and of
        several with one id the last: only that one is kept.
    */
    juce::ValueTree knownParameters (const juce::ValueTree& parameters)
    {
        juce::ValueTree known (parameters.getType());

        for (const auto& entry : parameters)
        {
            const auto id = entry.getProperty (idProperty).toString();

            // Entries whose id is not one of the twelve are dropped, whatever their element type.
            if (! isAmong (parameterIds, id))
                continue;

            juce::ValueTree knownEntry (entry.getType());
            knownEntry.setProperty (idProperty, id, nullptr);

            // An entry without a value keeps only its id rather than gaining one.
            if (entry.hasProperty (valueProperty))
                knownEntry.setProperty (valueProperty, numberAsRead (entry.getProperty (valueProperty)), nullptr);

            // Removing an earlier entry with this id before appending leaves one entry per id: the
            // last one read, at that last entry's place.
            known.removeChild (known.getChildWithProperty (idProperty, id), nullptr);
            known.appendChild (knownEntry, nullptr);
        }

        return known;
    }

    juce::ValueTree knownDisplayProperties (const juce::ValueTree& display)
    {
        juce::ValueTree known (display.getType());

        // Only properties are copied here; children are left out, and knownDisplay adds back the
        // preset reference.
        for (int i = 0; i < display.getNumProperties(); ++i)
        {
            const auto name = display.getPropertyName (i);
            const auto& value = display.getProperty (name);

            // A listed number or switch is rewritten to the form the program reads; the preset
            // name is kept as text only if it writes back readably; every other property is
            // dropped.
            if (isAmong (displayNumbers, name))
                known.setProperty (name, numberAsRead (value), nullptr);
            else if (isAmong (displaySwitches, name))
                known.setProperty (name, HostStateValidation::toBool (value), nullptr);
            else if (name == StateIds::presetName && isWrittenReadable (value.toString()))
                known.setProperty (name, value.toString(), nullptr);
        }

        return known;
    }

    /** The editor's reference to the current preset: each parameter's value as an attribute
        named by its id, the signature of the preset's file when it reads back, and the display
        of that moment as the child "Display".
    */
    juce::ValueTree knownPresetReference (const juce::ValueTree& reference)
    {
        juce::ValueTree known (reference.getType());

        for (const auto* id : parameterIds)
            if (const juce::Identifier name (*id); reference.hasProperty (name))
                known.setProperty (name, numberAsRead (reference.getProperty (name)), nullptr);

        // The first Display child goes through knownDisplayProperties, not knownDisplay, so a
        // preset reference nested inside it is not kept.
        if (const auto display = reference.getChildWithName (StateIds::display); display.isValid())
            known.appendChild (knownDisplayProperties (display), nullptr);

        PresetReference::setFile (known, PresetReference::fileOf (reference));
        return known;
    }

    juce::ValueTree knownDisplay (const juce::ValueTree& display)
    {
        auto known = knownDisplayProperties (display);

        if (const auto reference = display.getChildWithName (presetReference); reference.isValid())
            known.appendChild (knownPresetReference (reference), nullptr);

        return known;
    }

    juce::ValueTree knownPluginState (const juce::ValueTree& state)
    {
        juce::ValueTree known (state.getType());
        // The version is set first, through HostStateValidation::readVersion rather than copied.
        known.setProperty (StateIds::version, HostStateValidation::readVersion (state), nullptr);

        // Each type is looked up once, so only its first child is kept, in this fixed order; every
        // kept child's type is one that of() handles.
        for (const auto* type : { &StateIds::parameters, &StateIds::display, &StateIds::legacyDisplay })
            if (const auto child = state.getChildWithName (*type); child.isValid())
                known.appendChild (KnownStateContent::of (child), nullptr);

        return known;
    }
}

namespace KnownStateContent
{
    juce::ValueTree of (const juce::ValueTree& tree)
    {
        if (tree.hasType (StateIds::pluginState))
            return knownPluginState (tree);

        if (tree.hasType (StateIds::parameters))
            return knownParameters (tree);

        if (tree.hasType (StateIds::display) || tree.hasType (StateIds::legacyDisplay))
            return knownDisplay (tree);

        // Any other type gives a default-constructed, invalid tree.
        return {};
    }
}
