/*
 * Checks saved host state and its parameter values before any of it reaches JUCE's parsers or the
 * parameter state. readStateXml checks the size limit, the header word and the stored length, then
 * passes the text to parsePlainXml. parsePlainXml lets only text that passes isPlainMarkup reach
 * XmlDocument, and refuses any parse error. The var readers turn stored values into numbers,
 * switches and modes without JUCE's own text conversions. prepareParameterState uses
 * hasValidParameterValues to refuse a damaged Parameters tree as a whole, then returns a copy with
 * the test signal switched off.
 */
#include "processor/HostStateValidation.h"

#include "processor/ParameterIds.h"
#include "processor/StateIds.h"
#include "services/DecimalNumber.h"
#include "services/SettingsValue.h"
#include "services/XmlMarkupGate.h"

#include <cmath>
#include <limits>

namespace
{
    /** Parameters hold floats: a finite double beyond a float's range is as bad as infinity. */
    bool fitsAFloat (double number)
    {
        return std::isfinite (number) && std::abs (number) <= static_cast<double> (std::numeric_limits<float>::max());
    }
}

namespace HostStateValidation
{
    std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
    {
        constexpr juce::uint32 magic = 0x21324356;   // "VC2!"
        constexpr int headerSize = 8;

        // A header with no text after it is refused too: sizeInBytes must exceed the 8 header
        // bytes.
        if (data == nullptr || sizeInBytes <= headerSize || sizeInBytes > maxStateBytes)
            return nullptr;

        const auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != magic)
            return nullptr;

        // Widened to int64 so that the comparison below cannot overflow. For example, 100 bytes of
        // data allow a stored length of at most 92.
        const auto storedLength = static_cast<juce::int64> (juce::ByteOrder::littleEndianInt (bytes + 4));

        if (storedLength <= 0 || storedLength > sizeInBytes - headerSize)
            return nullptr;

        return parsePlainXml (bytes + headerSize, static_cast<size_t> (storedLength));
    }

    std::unique_ptr<juce::XmlElement> parsePlainXml (const void* text, size_t length)
    {
        const auto* textBytes = static_cast<const juce::uint8*> (text);

        // The length must fit an int because String::fromUTF8 takes an int byte count.
        if (textBytes == nullptr || length == 0 || length > static_cast<size_t> (std::numeric_limits<int>::max()))
            return nullptr;

        if (! isPlainMarkup (textBytes, length))
            return nullptr;

        juce::XmlDocument document (juce::String::fromUTF8 (static_cast<const char*> (text), static_cast<int> (length)));
        auto xml = document.getDocumentElement();

        // Any parse error refuses the whole text, even when an element was returned.
        if (document.getLastParseError().isNotEmpty())
            return nullptr;

        return xml;
    }

    bool isPlainMarkup (const void* text, size_t sizeInBytes)
    {
        return XmlMarkupGate::admits (static_cast<const unsigned char*> (text), sizeInBytes, false);
    }

    bool isFiniteNumber (const juce::var& value)
    {
        // Ints and bools are whole numbers, so they pass without a range check.
        if (value.isInt() || value.isInt64() || value.isBool())
            return true;

        if (value.isDouble())
            return fitsAFloat (static_cast<double> (value));

        if (! value.isString())
            return false;

        // Read without JUCE's reader, which overflows an int on a long exponent; text that passes
        // is safe for it when the parameter state converts it again.
        const auto number = DecimalNumber::read (value.toString());
        return number.has_value() && fitsAFloat (*number);
    }

    bool toBool (const juce::var& value)
    {
        if (! value.isString())
            return static_cast<bool> (value);

        const auto text = value.toString().trim();
        return SettingsValue::parseLeadingInteger (text) != 0 || text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes");
    }

    int readChannelMode (const juce::var& value)
    {
        const auto number = DecimalNumber::toDouble (value);
        // Limiting before the cast keeps the conversion defined. For example, 2.7 truncates to
        // mode 2 and -5 limits to 0.
        return std::isfinite (number) ? static_cast<int> (juce::jlimit (0.0, 3.0, number)) : 0;
    }

    int readVersion (const juce::ValueTree& state)
    {
        return SettingsValue::parseLeadingInteger (state.getProperty (StateIds::version).toString());
    }

    bool hasValidParameterValues (const juce::ValueTree& parameterState)
    {
        static const juce::Identifier valueId ("value");

        for (const auto& child : parameterState)
            if (child.hasProperty (valueId) && ! isFiniteNumber (child.getProperty (valueId)))
                return false;

        return true;
    }

    juce::ValueTree prepareParameterState (const juce::ValueTree& parameterState, bool& testSignalWasOn)
    {
        static const juce::Identifier idId ("id"), valueId ("value");
        testSignalWasOn = false;

        if (! parameterState.isValid() || ! hasValidParameterValues (parameterState))
            return {};

        auto copy = parameterState.createCopy();

        for (auto child : copy)
        {
            if (child.getProperty (idId).toString() == ParameterIds::testSignalEnable)
            {
                // Any entry with this id whose value is above 0.5 marks the test signal as on, and
                // every such entry is then set to 0.
                testSignalWasOn = testSignalWasOn || static_cast<float> (child.getProperty (valueId)) > 0.5f;
                child.setProperty (valueId, 0.0f, nullptr);
            }
        }

        return copy;
    }
}
