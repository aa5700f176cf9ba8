#include "BenchUserHome.h"

#include "processor/QuarvaneAudioProcessor.h"
#include "services/JsonTextGate.h"
#include "services/PresetFile.h"
#include "services/PresetManager.h"
#include "services/VersionDocument.h"
#include "services/XmlMarkupGate.h"
#include "ui/views/TargetCurve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

// The worst inputs each reader of outside data admits, each at its reader's size limit: how long
// the read takes, and how long the next save takes with what the read left behind.
namespace
{
    enum Markup { manyAttributes, manyReferences, manyElements };
    enum Json { manyMembers, manyEscapes, largestNumbers };

    constexpr size_t hostStateLimit = 1024 * 1024;

    /** Two-letter names, each index below count a name of its own; the texts use all but a
        few of the distinct names a gate admits, the few left for the program's own names.
    */
    std::string cycledName (size_t index, int count)
    {
        static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        index %= static_cast<size_t> (count - 64);
        return { letters[index / letters.size()], letters[index % letters.size()] };
    }

    /** Elements that open in the text (its own, before any fill). */
    int elementsIn (const std::string& text)
    {
        int count = 0;

        for (size_t i = 0; i + 1 < text.size(); ++i)
            count += text[i] == '<' && text[i + 1] != '/' && text[i + 1] != '?' ? 1 : 0;

        return count;
    }

    /** Elements to stand among the parameters of a text that has ownElements already, taking
        at most the given number of bytes. New names come in falling order, the slowest for
        JUCE's pool of names.
    */
    std::string markupFill (Markup kind, size_t bytes, int ownElements)
    {
        std::string fill;

        if (kind == manyReferences)
        {
            const auto references = static_cast<size_t> (XmlMarkupGate::maxReferences);
            fill = "<PARAM x=\"" + std::string (bytes - 16 - 5 * references, 'a');

            for (size_t i = 0; i < references; ++i)
                fill += "&amp;";

            return fill + "\"/>";
        }

        const auto elements = XmlMarkupGate::maxElements - ownElements;

        if (kind == manyElements)
        {
            for (int i = 0; i < elements && fill.size() + 8 <= bytes; ++i)
                fill += "<PARAM/>";

            return fill;
        }

        const auto perElement = static_cast<size_t> (XmlMarkupGate::maxAttributes);
        const auto elementBytes = 9 + perElement * 6;
        auto names = std::min (bytes / elementBytes, static_cast<size_t> (elements)) * perElement;

        while (names > 0)
        {
            fill += "<PARAM";

            for (size_t i = 0; i < perElement; ++i)
                fill += " " + cycledName (--names, XmlMarkupGate::maxNames) + "=\"\"";

            fill += "/>";
        }

        return fill;
    }

    /** The text with the fill put right after its first "<Parameters>", at most limit bytes. */
    std::string withFill (const juce::String& ownText, Markup kind, size_t limit)
    {
        auto text = ownText.toStdString();
        const auto at = text.find ("<Parameters>") + std::string ("<Parameters>").size();
        return text.insert (at, markupFill (kind, limit - text.size(), elementsIn (text)));
    }

    juce::MemoryBlock binaryState (const std::string& text)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (text.size()));
        out.write (text.data(), text.size());
        out.writeByte (0);
        return block;
    }

    juce::MemoryBlock worstHostState (QuarvaneAudioProcessor& processor, Markup kind)
    {
        juce::MemoryBlock own;
        processor.getStateInformation (own);
        const auto ownText = juce::String::fromUTF8 (static_cast<const char*> (own.getData()) + 8,
                                                     static_cast<int> (own.getSize()) - 9);
        return binaryState (withFill (ownText, kind, hostStateLimit - 9));
    }

    const char* markupLabel (Markup kind)
    {
        return kind == manyAttributes ? "elements of the most attributes"
             : kind == manyReferences ? "the most references in one value"
                                      : "the most elements";
    }

    /** The host's save of the processor's state. */
    void saveHostState (QuarvaneAudioProcessor& processor)
    {
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        benchmark::DoNotOptimize (saved.getData());
    }

    /** A processor with the worst host state of the kind restored once. */
    struct RestoredProcessor
    {
        explicit RestoredProcessor (Markup kind) : state (worstHostState (processor, kind))
        {
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        }

        const juce::ScopedJuceInitialiser_GUI juce;
        QuarvaneAudioProcessor processor { NetworkEndpoints::Services::offline() };
        juce::MemoryBlock state;
    };

    /** A processor, a preset manager wired as the editor wires it, and the worst preset file of
        the kind in the preset folder.
    */
    struct PresetStage
    {
        explicit PresetStage (Markup kind)
        {
            presets.getDisplayState = [this] { return display; };
            presets.applyDisplayState = [this] (const juce::ValueTree& loaded) { display = loaded.createCopy(); };

            const auto own = PresetFile::build (processor.parameters.copyState(), display)->toString();
            const auto text = withFill (own, kind, static_cast<size_t> (PresetFile::maxFileSize));
            file.replaceWithData (text.data(), text.size());
        }

        PresetManager::Entry entry() const { return { "Worst", file }; }

        BenchUserHome home;
        const juce::ScopedJuceInitialiser_GUI juce;
        QuarvaneAudioProcessor processor { NetworkEndpoints::Services::offline() };
        PresetManager presets { processor.parameters };
        juce::ValueTree display { PresetManager::makeDefaultDisplayState() };
        juce::File file { PresetManager::getPresetFolder().getChildFile ("Worst.xml") };
    };

    /** Values in a JSON text of no empty array or object and no comma inside its strings: one,
        and one more for each comma and each array or object.
    */
    int valuesIn (const std::string& text)
    {
        return 1 + static_cast<int> (std::count (text.begin(), text.end(), ',') + std::count (text.begin(), text.end(), '{')
                                     + std::count (text.begin(), text.end(), '['));
    }

    /** A JSON text of at most limit bytes and JsonTextGate::maxValues values: the prefix's
        members, then a member "x" holding the worst part of the kind.
    */
    std::string worstJson (const std::string& prefix, Json kind, size_t limit)
    {
        auto text = prefix + ",\"x\":";
        const auto room = limit - text.size() - 3;
        auto values = JsonTextGate::maxValues - valuesIn (text) - 1;

        if (kind == manyEscapes)
            return text + "\"" + juce::String::repeatedString ("\\u0800", static_cast<int> (room / 6)).toStdString() + "\"}";

        text += "[";

        if (kind == largestNumbers)
        {
            for (; values > 1 && text.size() + 25 + 3 < limit; --values)
                text += "-1.2345678901234567e-300,";

            return text + "0]}";
        }

        const auto perObject = JsonTextGate::maxMembers;
        auto names = static_cast<size_t> (std::min (static_cast<int> (room / (static_cast<size_t> (perObject) * 7 + 3)),
                                                    values / (perObject + 1)) * perObject);

        while (names > 0)
        {
            text += "{";

            for (int i = 0; i < perObject; ++i)
                text += "\"" + cycledName (--names, JsonTextGate::maxNames) + "\":0" + (i + 1 < perObject ? "," : "");

            text += names > 0 ? "}," : "}";
        }

        return text + "]}";
    }

    const char* jsonLabel (Json kind)
    {
        return kind == manyMembers ? "objects of the most members" : kind == manyEscapes ? "one string of escapes" : "the most numbers";
    }

    /** A target curve as the program writes it at its largest size, without its closing brace. */
    std::string ownCurvePrefix()
    {
        constexpr int fftSize = 16384, bins = fftSize / 2 + 1;
        const std::vector<float> levels (static_cast<size_t> (bins), -42.5f);
        const auto text = TargetCurve::toJson (levels, levels, fftSize, bins, 48000.0, FrequencyAxis(), "M/S").toStdString();
        return text.substr (0, text.rfind ('}'));
    }
}

static void BM_HostStateRestore (benchmark::State& state)
{
    const auto kind = static_cast<Markup> (state.range (0));
    RestoredProcessor stage (kind);

    for (auto _ : state)
        stage.processor.setStateInformation (stage.state.getData(), static_cast<int> (stage.state.getSize()));

    state.SetLabel (markupLabel (kind));
}
BENCHMARK (BM_HostStateRestore)->DenseRange (manyAttributes, manyElements)->Unit (benchmark::kMillisecond);

static void BM_HostStateSaveAfterRestore (benchmark::State& state)
{
    const auto kind = static_cast<Markup> (state.range (0));
    RestoredProcessor stage (kind);

    for (auto _ : state)
        saveHostState (stage.processor);

    state.SetLabel (markupLabel (kind));
}
BENCHMARK (BM_HostStateSaveAfterRestore)->DenseRange (manyAttributes, manyElements)->Unit (benchmark::kMillisecond);

static void BM_PresetLoad (benchmark::State& state)
{
    const auto kind = static_cast<Markup> (state.range (0));
    PresetStage stage (kind);

    for (auto _ : state)
        benchmark::DoNotOptimize (stage.presets.loadPreset (stage.entry()));

    state.SetLabel (markupLabel (kind));
}
BENCHMARK (BM_PresetLoad)->DenseRange (manyAttributes, manyElements)->Unit (benchmark::kMillisecond);

// A preset save, and the host's next save, after the worst preset was loaded.
static void BM_SavesAfterPresetLoad (benchmark::State& state)
{
    const auto kind = static_cast<Markup> (state.range (0));
    const bool hostSave = state.range (1) != 0;
    PresetStage stage (kind);
    stage.presets.loadPreset (stage.entry());

    for (auto _ : state)
    {
        if (hostSave)
            saveHostState (stage.processor);
        else
            benchmark::DoNotOptimize (stage.presets.savePreset ("Saved"));
    }

    state.SetLabel (std::string (markupLabel (kind)) + (hostSave ? ", host save" : ", preset save"));
}
BENCHMARK (BM_SavesAfterPresetLoad)->ArgsProduct ({ { manyAttributes, manyReferences, manyElements }, { 0, 1 } })
                                   ->Unit (benchmark::kMillisecond);

static void BM_TargetCurveRead (benchmark::State& state)
{
    const auto kind = static_cast<Json> (state.range (0));
    const auto text = worstJson (ownCurvePrefix(), kind, static_cast<size_t> (TargetCurve::maxFileBytes));
    TargetCurve curve;

    for (auto _ : state)
        benchmark::DoNotOptimize (curve.fromJsonText (text.data(), text.size()));

    state.SetLabel (jsonLabel (kind));
}
BENCHMARK (BM_TargetCurveRead)->DenseRange (manyMembers, largestNumbers)->Unit (benchmark::kMillisecond);

static void BM_VersionDocumentRead (benchmark::State& state)
{
    const auto kind = static_cast<Json> (state.range (0));
    const auto text = worstJson (R"({"name":"Quarvane","version":"1.3.0")", kind, VersionDocument::maxBodyBytes);

    for (auto _ : state)
        benchmark::DoNotOptimize (VersionDocument::readVersion (text.data(), text.size()));

    state.SetLabel (jsonLabel (kind));
}
BENCHMARK (BM_VersionDocumentRead)->DenseRange (manyMembers, largestNumbers)->Unit (benchmark::kMillisecond);
