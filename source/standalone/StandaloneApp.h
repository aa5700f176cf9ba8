#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace juce { class StandaloneFilterWindow; }
class WindowPlace;
class WrapperSettings;

/** The standalone program: JUCE's standalone wrapper (its StandaloneFilterWindow, which holds the
    processor, the audio device and the editor), started and ended as the program needs.

    From the start of the process SIGTERM, SIGINT and SIGHUP quit as the system's quit request
    does (see QuitSignals), also before the window shows. The wrapper's own settings are the
    program's (see WrapperSettings): read through the program's reader (a refused file is kept
    aside and the wrapper starts with the default audio setup and no stored state) and stored by
    its writer, at the latest when the program quits. The window shows once, with the native
    title bar, where it was closed (see WindowPlace).
*/
class StandaloneApp : public juce::JUCEApplication
{
public:
    StandaloneApp();
    ~StandaloneApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    /** Stores the state and quits, once no modal dialog is left open (they are dismissed first). */
    void systemRequestedQuit() override;

private:
    std::unique_ptr<WrapperSettings> wrapperSettings;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    std::unique_ptr<WindowPlace> windowPlace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneApp)
};
