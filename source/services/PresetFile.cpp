/*
 * Reads, checks and writes preset files. read() loads a bounded regular file and hands the bytes
 * to parse(), which checks the markup through HostStateValidation, then the root tag and the
 * parameter values. write() builds the XML with build() and stores it only after readableText()
 * has confirmed that parse() takes those very bytes back. When it does not, write() tries again
 * with trees cut down by KnownStateContent.
 */
#include "services/PresetFile.h"

#include "processor/HostStateValidation.h"
#include "processor/KnownStateContent.h"
#include "processor/StateIds.h"
#include "services/FileReplacement.h"
#include "services/RegularFile.h"

namespace PresetFile
{
    namespace
    {
        const juce::Identifier rootTag { "Preset" };

        juce::ValueTree firstChildTree (const juce::XmlElement& root, const juce::Identifier& type)
        {
            // Only the first child of that name counts; when there is none, the tree stays
            // invalid.
            if (const auto* child = root.getChildByName (type))
                return juce::ValueTree::fromXml (*child);

            return {};
        }

        /** The text of the preset, when read() takes it back. */
        std::optional<juce::MemoryBlock> readableText (const juce::ValueTree& parameters, const juce::ValueTree& display)
        {
            juce::MemoryOutputStream text;
            // Serialised exactly as write() would store it, then parsed again, so no text is
            // stored that read() would refuse.
            build (parameters, display)->writeTo (text);

            if (text.getDataSize() > static_cast<size_t> (maxFileSize) || ! parse (text.getData(), text.getDataSize()).has_value())
                return std::nullopt;

            return text.getMemoryBlock();
        }
    }

    std::optional<Contents> read (const juce::File& file)
    {
        juce::MemoryBlock data;

        if (! RegularFile::read (file, maxFileSize, RegularFile::Links::refused, data))
            return std::nullopt;

        return parse (data.getData(), data.getSize());
    }

    std::optional<Contents> parse (const void* data, size_t size)
    {
        const auto xml = HostStateValidation::parsePlainXml (data, size);

        if (xml == nullptr || xml->getTagName() != rootTag.toString())
            return std::nullopt;

        Contents contents { firstChildTree (*xml, StateIds::parameters), firstChildTree (*xml, StateIds::display) };

        // A missing parameters tree is allowed; only a present one must hold finite values.
        if (contents.parameters.isValid() && ! HostStateValidation::hasValidParameterValues (contents.parameters))
            return std::nullopt;

        return contents;
    }

    std::unique_ptr<juce::XmlElement> build (const juce::ValueTree& parameters, const juce::ValueTree& display)
    {
        auto root = std::make_unique<juce::XmlElement> (rootTag);

        for (const auto* tree : { &parameters, &display })
            if (auto xml = tree->createXml())
                root->addChildElement (xml.release());

        return root;
    }

    bool write (const juce::File& file, const juce::ValueTree& parameters, const juce::ValueTree& display)
    {
        auto text = readableText (parameters, display);

        // The second try keeps only what the program reads.
        if (! text.has_value())
            text = readableText (KnownStateContent::of (parameters), KnownStateContent::of (display));

        // When neither form reads back, nothing is written and the old file stays.
        return text.has_value() && FileReplacement::replace (file, text->getData(), text->getSize(), FileReplacement::Writers::unlocked);
    }
}
