#pragma once

// Xlib's connection type, declared here so that its macros stay out of the tests.
struct _XDisplay;

/** What an X11 host sets up before it opens a plug-in's editor, for the lifetime of the test:
    an X error handler that reports errors instead of letting Xlib end the process (JUCE
    installs none outside a JUCEApplication), and the window-manager atoms that JUCE's windows
    only look up, which a bare X server without a window manager has not created yet. The
    connection stays open, so the server keeps those atoms for the whole run.
*/
class HostDisplay
{
public:
    HostDisplay();
    ~HostDisplay();

    HostDisplay (const HostDisplay&) = delete;
    HostDisplay& operator= (const HostDisplay&) = delete;

private:
    _XDisplay* display = nullptr;
};
