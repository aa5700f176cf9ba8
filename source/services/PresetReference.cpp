/*
 * Builds, reads back and compares the snapshot that tells whether the settings still match a
 * preset. capture and ofDefaults share make, which stores each ranged parameter's normalised value
 * as a double under its parameter ID and appends a copy of the display tree. read rebuilds that
 * same shape from stored outside data and refuses it whole when a parameter is missing or not a
 * finite number. differs then measures live values against either kind. The file signature rides
 * along as a text property that setFile writes and fileOf parses back.
 */
#include "services/PresetReference.h"

#include "processor/StateIds.h"
#include "services/DecimalNumber.h"

#include <cmath>

namespace PresetReference
{
    namespace
    {
        const juce::Identifier fileSignature { "fileSignature" };

        // Far below any step a control makes, far above what a text round trip of a value leaves.
        constexpr double tolerance = 1.0e-5;

        // valueOf chooses which value is taken, the current or the default one; parameters that
        // are not ranged are skipped, as in read and differs.
        template <typename ValueOf>
        juce::ValueTree make (juce::AudioProcessor& processor, const juce::ValueTree& display, ValueOf valueOf)
        {
            juce::ValueTree reference (type);

            for (auto* parameter : processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                    reference.setProperty (ranged->getParameterID(), static_cast<double> (valueOf (*ranged)), nullptr);

            // A deep copy, so that later edits to the editor's tree do not alter the snapshot.
            reference.appendChild (display.createCopy(), nullptr);
            return reference;
        }

        int countProperties (const juce::ValueTree& tree)
        {
            // "presetName" is left out of the count, so that a display carrying the name can still
            // match one without it.
            return tree.getNumProperties() - (tree.hasProperty (StateIds::presetName) ? 1 : 0);
        }

        /** Equal as text, or as numbers (a stored 0 and a control's 0.0) read without JUCE's reader. */
        bool sameValue (const juce::var& a, const juce::var& b)
        {
            // Text first: "0" and "0.0" differ as text and fall through to the numeric test.
            if (a.toString() == b.toString())
                return true;

            const auto x = DecimalNumber::toDouble (a), y = DecimalNumber::toDouble (b);
            // The allowed gap grows with the size of the value but never drops below 1e-9; for x =
            // 1000 it is 1e-6.
            return std::abs (x - y) <= 1.0e-9 * juce::jmax (1.0, std::abs (x));
        }

        bool sameProperties (const juce::ValueTree& a, const juce::ValueTree& b)
        {
            // Equal counts, together with every key of a being found in b, mean both trees hold
            // the same keys.
            if (countProperties (a) != countProperties (b))
                return false;

            for (int i = 0; i < a.getNumProperties(); ++i)
            {
                const auto name = a.getPropertyName (i);

                if (name != StateIds::presetName
                    && (! b.hasProperty (name) || ! sameValue (a.getProperty (name), b.getProperty (name))))
                    return false;
            }

            return true;
        }
    }

    juce::ValueTree capture (juce::AudioProcessor& processor, const juce::ValueTree& display)
    {
        return make (processor, display, [] (const juce::RangedAudioParameter& p) { return p.getValue(); });
    }

    juce::ValueTree ofDefaults (juce::AudioProcessor& processor, const juce::ValueTree& display)
    {
        return make (processor, display, [] (const juce::RangedAudioParameter& p) { return p.getDefaultValue(); });
    }

    juce::ValueTree read (const juce::ValueTree& stored, juce::AudioProcessor& processor)
    {
        const auto display = stored.getChildWithName (StateIds::display);

        // Without the type and a "Display" child the result is an invalid tree, which callers take
        // as no reference.
        if (! stored.hasType (type) || ! display.isValid())
            return {};

        juce::ValueTree reference (type);

        for (auto* parameter : processor.getParameters())
        {
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            {
                const juce::Identifier id (ranged->getParameterID());
                const auto value = DecimalNumber::toDouble (stored.getProperty (id));

                // A single missing or non-finite parameter rejects the whole reference rather than
                // leaving a gap in it.
                if (! stored.hasProperty (id) || ! std::isfinite (value))
                    return {};

                // A stored 1.2 becomes 1.0, the same range that getValue reports.
                reference.setProperty (id, juce::jlimit (0.0, 1.0, value), nullptr);
            }
        }

        // Only the properties are copied, so children in stored data never reach the reference.
        juce::ValueTree displayProperties (StateIds::display);
        displayProperties.copyPropertiesFrom (display, nullptr);
        reference.appendChild (displayProperties, nullptr);
        // The signature survives only when fileOf can parse it; otherwise the new tree simply has
        // none.
        setFile (reference, fileOf (stored));
        return reference;
    }

    void setFile (juce::ValueTree& reference, const std::optional<FileSignature>& file)
    {
        if (file.has_value())
            reference.setProperty (fileSignature, file->toText(), nullptr);
        else
            reference.removeProperty (fileSignature, nullptr);
    }

    std::optional<FileSignature> fileOf (const juce::ValueTree& reference)
    {
        const auto* stored = reference.getPropertyPointer (fileSignature);
        // An absent property or one that is not a string counts as no signature.
        return stored != nullptr && stored->isString() ? FileSignature::fromText (stored->toString()) : std::nullopt;
    }

    bool differs (const juce::ValueTree& reference, juce::AudioProcessor& processor, const juce::ValueTree& display)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (std::abs (static_cast<double> (ranged->getValue()) - DecimalNumber::toDouble (reference.getProperty (ranged->getParameterID())))
                    > tolerance)
                    return true;

        // An invalid display means only the parameters are compared.
        return display.isValid() && ! sameProperties (display, reference.getChildWithName (StateIds::display));
    }
}
