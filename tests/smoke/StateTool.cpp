#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

// The processor state that JUCE's standalone wrapper keeps in its settings file ("filterState"),
// reached from a test script:
//   quarvane_state_tool seed SETTINGS_FILE     stores a state whose display differs from the
//                                              defaults, as a session of the program would leave it
//   quarvane_state_tool display SETTINGS_FILE  prints the stored state's Display element
//   quarvane_state_tool view SETTINGS_FILE N   stores a state whose display names only the main
//                                              view (0 spectrum, 1 oscilloscope, 2 waterfall)
namespace
{
    const juce::String stateKey { "filterState" };

    std::unique_ptr<juce::XmlElement> readSettings (const juce::File& file)
    {
        if (auto xml = juce::parseXMLIfTagMatches (file, "PROPERTIES"))
            return xml;

        return std::make_unique<juce::XmlElement> ("PROPERTIES");
    }

    /** A state with no parameters and an empty display, for the caller to fill in. */
    juce::XmlElement makeState()
    {
        juce::XmlElement state ("PluginState");
        state.setAttribute ("version", 1);
        state.createNewChildElement ("Parameters");
        state.createNewChildElement ("Display");
        return state;
    }

    int store (const juce::File& file, const juce::XmlElement& state)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (state, block);

        auto settings = readSettings (file);
        settings->deleteAllChildElementsWithTagName ("VALUE");
        auto* value = settings->createNewChildElement ("VALUE");
        value->setAttribute ("name", stateKey);
        value->setAttribute ("val", block.toBase64Encoding());

        if (auto previous = readSettings (file))
            for (auto* kept : previous->getChildWithTagNameIterator ("VALUE"))
                if (kept->getStringAttribute ("name") != stateKey)
                    settings->addChildElement (new juce::XmlElement (*kept));

        return settings->writeTo (file) ? 0 : 1;
    }

    int seed (const juce::File& file)
    {
        auto state = makeState();
        auto* display = state.getChildByName ("Display");
        display->setAttribute ("channelMode", 1);
        display->setAttribute ("viewMode", 2);
        display->setAttribute ("fftOrder", 11);
        display->setAttribute ("smoothing", 2);
        display->setAttribute ("wtfColorScheme", 3);
        display->setAttribute ("presetName", "Smoke session");
        return store (file, state);
    }

    int view (const juce::File& file, int mode)
    {
        auto state = makeState();
        state.getChildByName ("Display")->setAttribute ("viewMode", mode);
        return store (file, state);
    }

    int display (const juce::File& file)
    {
        const auto settings = readSettings (file);

        for (auto* value : settings->getChildWithTagNameIterator ("VALUE"))
        {
            if (value->getStringAttribute ("name") != stateKey)
                continue;

            juce::MemoryBlock block;
            block.fromBase64Encoding (value->getStringAttribute ("val"));

            if (const auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
                if (const auto* displayElement = state->getChildByName ("Display"))
                {
                    std::cout << displayElement->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) << std::endl;
                    return 0;
                }
        }

        return 1;
    }
}

int main (int argc, char** argv)
{
    if (argc < 3)
        return 2;

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String command (argv[1]);
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    if (argc == 4 && command == "view")
        return view (file, juce::String (argv[3]).getIntValue());

    return argc != 3 ? 2 : command == "seed" ? seed (file) : command == "display" ? display (file) : 2;
}
