#include "EditorTestSupport.h"

#include "ui/editor/DialogTestSupport.h"
#include "ui/views/SpectrumTestSupport.h"

using namespace EditorTest;
using namespace KitTest;

namespace
{
    /** The first component of the type under the root (the root included) that matches. */
    template <typename Type>
    Type* findComponent (juce::Component& root, const std::function<bool (Type&)>& matches = {})
    {
        if (auto* found = dynamic_cast<Type*> (&root); found != nullptr && (! matches || matches (*found)))
            return found;

        for (auto* child : root.getChildren())
            if (auto* found = findComponent<Type> (*child, matches))
                return found;

        return nullptr;
    }

    /** The file dialog that is modal now, once it has come up. */
    juce::FileChooserDialogBox* waitForFileDialog()
    {
        juce::FileChooserDialogBox* dialog = nullptr;
        runUntil ([&]
        {
            dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
            return dialog != nullptr;
        }, 2000);
        return dialog;
    }

    /** Types the file's path into the open file dialog and presses the button of that text. */
    testing::AssertionResult answerFileDialog (const juce::File& file, const juce::String& buttonText)
    {
        auto* dialog = waitForFileDialog();

        if (dialog == nullptr)
            return testing::AssertionFailure() << "no file dialog";

        auto* browser = findComponent<juce::FileBrowserComponent> (*dialog);
        auto* button = findComponent<juce::TextButton> (*dialog, [&] (juce::TextButton& b) { return b.getButtonText() == buttonText; });

        if (browser == nullptr || button == nullptr)
            return testing::AssertionFailure() << "no file browser or no button " << buttonText.quoted();

        // The button follows the typed name through a posted message.
        if (file != juce::File())
        {
            browser->setFileName (file.getFullPathName());

            if (! runPostedMessages())
                return testing::AssertionFailure() << "the typed name never reached the button";
        }

        const juce::Component::SafePointer<juce::Component> window (dialog);
        button->triggerClick();

        // The file chooser deletes its dialog as it finishes, just before it calls back; a dialog
        // that asks before replacing a file stays open under its question.
        if (! runUntil ([&] { return window == nullptr || (window->isCurrentlyModal (false) && ! window->isCurrentlyModal()); }))
            return testing::AssertionFailure() << "the file dialog stays open";

        return testing::AssertionSuccess();
    }

    struct EditorTargetCurve : EditorFixture
    {
        EditorTargetCurve()
        {
            processor.setRateAndBufferSizeDetails (48000.0, 512);
            processor.prepareToPlay (48000.0, 512);
            folder.createDirectory();
        }

        const juce::File folder = home.getHome().getChildFile ("curves");
    };
}

// SAVE, LOAD and TARGET through the program's own file dialog (used where the desktop offers
// none): a saved file loads back, a refused one or a cancelled dialog set TARGET by whether a
// curve is loaded after the attempt.
TEST_F (EditorTargetCurve, TheFooterSavesAndLoadsThroughTheFileDialog)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the desktop's own file dialog would open";

    auto& e = open();
    const OnDesktop shown (e);
    auto& footer = e.getFooterBar();
    auto& spectrum = e.getSpectrum();

    footer.holdPill.triggerClick();
    runUntil ([&] { return spectrum.isPeakHold(); });
    SpectrumTest::Signal tone { 1000.0f, 0.25f, 0.3f, false };
    SpectrumTest::feed (spectrum, tone, SpectrumTest::SpectrumFixture::settleFrames);
    const auto peaks = spectrum.getPeakHold().mainPrimary;

    const auto saved = folder.getChildFile ("mine.json");
    footer.savePill.triggerClick();
    ASSERT_TRUE (answerFileDialog (folder.getChildFile ("mine"), "Save"));
    ASSERT_TRUE (saved.existsAsFile());

    // The dialog asks before replacing the file it was given; cancelled, it saves nothing.
    ASSERT_TRUE (saved.replaceWithText ("older"));
    footer.savePill.triggerClick();
    ASSERT_TRUE (answerFileDialog (saved, "Save"));
    EXPECT_TRUE (DialogTest::answerAlert ("File already exists", "Cancel"));
    ASSERT_TRUE (answerFileDialog ({}, "Cancel"));
    EXPECT_EQ (saved.loadFileAsString(), "older");

    footer.savePill.triggerClick();
    ASSERT_TRUE (answerFileDialog (saved, "Save"));
    EXPECT_TRUE (DialogTest::answerAlert ("File already exists", "Overwrite"));
    ASSERT_TRUE (runUntil ([&] { return saved.getSize() > 1000; }));

    const auto broken = folder.getChildFile ("broken.json");
    ASSERT_TRUE (broken.replaceWithText ("{\"type\": \"target_curve\"}"));

    const struct { juce::File file; const char* button; bool hasCurve, targetOn; } loads[] {
        { broken, "Open", false, false },
        { saved, "Open", true, true },
        { {}, "Cancel", true, true },
        { broken, "Open", false, false },
    };

    for (const auto& load : loads)
    {
        SCOPED_TRACE (load.file.getFileName() + " " + load.button);
        footer.loadPill.triggerClick();
        ASSERT_TRUE (answerFileDialog (load.file, load.button));
        EXPECT_EQ (spectrum.hasTargetCurve(), load.hasCurve);
        EXPECT_EQ (footer.targetPill.isEnabled(), load.hasCurve);
        EXPECT_EQ (footer.targetPill.getToggleState(), load.targetOn);

        if (load.hasCurve)
        {
            EXPECT_TRUE (spectrum.isTargetCurveVisible());
            EXPECT_EQ (spectrum.getTargetCurve().primaryDb, peaks);
        }
    }

    // Closing the editor with a dialog open takes the dialog with it.
    footer.loadPill.triggerClick();
    ASSERT_NE (waitForFileDialog(), nullptr);
    editor.reset();
    EXPECT_TRUE (runPostedMessages());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
