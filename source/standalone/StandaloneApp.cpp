/*
 * The application object that JUCE's standalone wrapper creates through juce_CreateApplication.
 * From construction it routes caught quit signals to the application. initialise builds the
 * wrapper window over the program's settings file and then a WindowPlace for it. shutdown destroys
 * both before it stores the frame's corner and the settings. A system quit request saves the
 * plug-in state and retries until no modal component is left.
 */
#include "standalone/StandaloneApp.h"

#include "standalone/QuitSignals.h"
#include "standalone/WindowPlace.h"
#include "standalone/WrapperSettings.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

StandaloneApp::StandaloneApp()
{
    // In the constructor, so signals caught since the process started reach systemRequestedQuit as
    // soon as the message loop runs, even before initialise.
    QuitSignals::install();
}

StandaloneApp::~StandaloneApp() = default;

const juce::String StandaloneApp::getApplicationName()
{
    return JucePlugin_Name;
}

const juce::String StandaloneApp::getApplicationVersion()
{
    return JucePlugin_VersionString;
}

void StandaloneApp::initialise (const juce::String&)
{
    // The wrapper's file, where JUCE's wrapper kept it: ~/.config/Quarvane.settings.
    wrapperSettings = std::make_unique<WrapperSettings> (WrapperSettings::fileOf (getApplicationName()));
    // The window and WindowPlace only borrow the settings, so wrapperSettings must outlive both;
    // shutdown keeps this by destroying them first.
    auto* settings = wrapperSettings.get();
    const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);

    // The last argument is takeOwnershipOfSettings: false leaves the settings with
    // wrapperSettings.
    mainWindow = std::make_unique<juce::StandaloneFilterWindow> (getApplicationName(), background, settings, false);
    // Made before the window shows, because WindowPlace takes it off the desktop to switch to the
    // native title bar and place it.
    windowPlace = std::make_unique<WindowPlace> (*mainWindow, settings);
    mainWindow->setVisible (true);
}

void StandaloneApp::shutdown()
{
    // JUCE's wrapper stores the place of the window's content as it goes: the frame's replaces it.
    const auto keepsPlace = windowPlace != nullptr && wrapperSettings != nullptr;
    // The corner is read while the window exists. The window is destroyed after its WindowPlace,
    // and storing comes last so it overwrites the place the wrapper writes as it goes.
    const auto place = windowPlace != nullptr ? windowPlace->frameCorner() : juce::Point<int>();
    windowPlace = nullptr;
    mainWindow = nullptr;

    if (keepsPlace)
        WindowPlace::store (place, *wrapperSettings);

    if (wrapperSettings != nullptr && ! wrapperSettings->storeAtExit())
        juce::Logger::outputDebugString ("The audio setup and last state could not be saved.");
}

void StandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->pluginHolder->savePluginState();

    // A true result means some modal dialog was dismissed. The quit is asked again 100 ms later,
    // saving the state again, until none are left.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100, []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
    }
    else
    {
        quit();
    }
}

// JUCE's standalone wrapper makes the application through this.
juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new StandaloneApp();
}
