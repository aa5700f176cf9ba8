#pragma once

#include <juce_core/juce_core.h>

/** Keeps benign X errors from ending the test run while windows are open.

    Xlib's default handler exits on any error, and JUCE 7 replaces it only in standalone
    programs (a plug-in's host installs its own). On Xvfb without a window manager JUCE asks
    for window-manager properties whose atoms do not exist, which is harmless but an error.
*/
class ScopedXErrorTolerance
{
public:
    ScopedXErrorTolerance()
    {
        if (x11.open ("libX11.so.6"))
            if (auto* set = reinterpret_cast<SetHandler> (x11.getFunction ("XSetErrorHandler")))
                previous = set (&ignore);
    }

    ~ScopedXErrorTolerance()
    {
        if (auto* set = reinterpret_cast<SetHandler> (x11.getFunction ("XSetErrorHandler")))
            set (previous);
    }

private:
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    static int ignore (void*, void*) { return 0; }

    juce::DynamicLibrary x11;
    Handler previous = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ScopedXErrorTolerance)
};
