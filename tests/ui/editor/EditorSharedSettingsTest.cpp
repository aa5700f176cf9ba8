#include "ui/editor/AnalyserSettingChoices.h"
#include "ui/editor/EditorTestSupport.h"

#include <map>

using namespace EditorTest;

// Two instances of the plug-in in one host process, each with its editor open, share the user
// settings: a change the person makes in one never erases one made in the other, both land in
// the file, and each editor shows the other's.
namespace
{
    struct EditorSharedSettings : EditorFixture
    {
        QuarvaneAudioProcessor otherProcessor;
        std::unique_ptr<QuarvaneAudioProcessorEditor> otherEditor { dynamic_cast<QuarvaneAudioProcessorEditor*> (otherProcessor.createEditor()) };

        ~EditorSharedSettings() override
        {
            otherEditor.reset();
        }

        /** An item chosen from one of the hint bar's menus. */
        static void chooseInSharedSettings (DropdownPill& pill, int index)
        {
            pill.setSelectedIndex (index);
            pill.onChange (index);
        }

        /** A guideline added on the "Guidelines" page and saved. */
        static void addGuideline (QuarvaneAudioProcessorEditor& e)
        {
            auto& spectrum = e.getSpectrum();
            spectrum.setLineCount (5);
            spectrum.setLineSlope (4, -1.5f);
            spectrum.setLineLabel (4, "Added");
            spectrum.getSharedSettings().store();
        }

        static void chooseSlope (QuarvaneAudioProcessorEditor& e)  { chooseInSharedSettings (e.getHintBar().slopePill, 2); }
    };
}

TEST_F (EditorSharedSettings, ChangesInTwoEditorsAreBothStoredAndShownInBoth)
{
    struct Case
    {
        const char* what;
        void (*changeInFirst) (QuarvaneAudioProcessorEditor&);
        std::map<juce::String, double> storedByFirst;
        bool (*shownInSecond) (QuarvaneAudioProcessorEditor&);
        int decayChosenInSecond;
    };

    const Case cases[] = {
        { "slope", &EditorSharedSettings::chooseSlope, { { "slopeDb", 3.0 } },
          [] (QuarvaneAudioProcessorEditor& e) { return e.getSpectrum().getSlope() == 3.0f && e.getHintBar().slopePill.getSelectedIndex() == 2; }, 0 },
        { "guideline", &EditorSharedSettings::addGuideline, { { "refLineCount", 5.0 }, { "refLine4Slope", -1.5 } },
          [] (QuarvaneAudioProcessorEditor& e) { return e.getSpectrum().getLineCount() == 5 && e.getSpectrum().getLineLabel (4) == "Added"; }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        open();
        ASSERT_NE (otherEditor, nullptr);

        // The first editor changes its setting; then the second, which opened before that
        // change, changes the decay.
        c.changeInFirst (*editor);
        EXPECT_TRUE (c.shownInSecond (*otherEditor));
        chooseInSharedSettings (otherEditor->getHintBar().decayPill, c.decayChosenInSecond);
        const auto decay = AnalyserSettingChoices::curveDecays[(size_t) c.decayChosenInSecond];

        for (const auto& [key, value] : c.storedByFirst)
            EXPECT_EQ (home.readStoredValue (key).value_or ("absent").getDoubleValue(), value) << key;

        EXPECT_NEAR (home.readStoredValue ("curveDecay").value_or ("absent").getDoubleValue(), decay, 1.0e-6) << "the second editor's change";
        EXPECT_EQ (editor->getSpectrum().getCurveDecay(), decay);
        EXPECT_EQ (editor->getHintBar().decayPill.getSelectedIndex(), c.decayChosenInSecond);

        // The next opening of either shows both.
        editor.reset();
        otherEditor.reset();
        otherEditor.reset (dynamic_cast<QuarvaneAudioProcessorEditor*> (otherProcessor.createEditor()));
        EXPECT_TRUE (c.shownInSecond (*otherEditor));
        EXPECT_EQ (otherEditor->getSpectrum().getCurveDecay(), decay);
    }
}
