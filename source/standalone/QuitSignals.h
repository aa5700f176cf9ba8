#pragma once

/** The standalone program quits on SIGTERM, SIGINT and SIGHUP (logout, shutdown, Ctrl+C, a
    closed terminal) as it quits when the system asks: the application's systemRequestedQuit,
    which stores the state and closes the window as its close button does, so the settings and
    the audio setup are saved and the program ends with status 0.

    The handler only writes a byte into a pipe; the message loop reads it and asks to quit, so a
    signal that comes while the program starts is taken up as soon as its window is there. Call
    on the message thread once the application object exists (the program does so as it is made);
    later calls and calls without one (tests, a plug-in host) do nothing.
*/
namespace QuitSignals
{
    void install();
}
