#pragma once

/** The standalone program quits on SIGTERM, SIGINT and SIGHUP (logout, shutdown, Ctrl+C, a
    closed terminal) as it quits when the system asks: the application's systemRequestedQuit,
    which stores the state and closes the window as its close button does, so the settings and
    the audio setup are saved and the program ends with status 0.

    The handler only writes a byte into a pipe; the message loop reads it and asks to quit. A quit
    that has not ended 20 s after the first signal never will (the message thread is held for
    good, as the JACK client library can hold it when it closes a client): the program then ends
    as the signal ends a program, with nothing saved.
*/
namespace QuitSignals
{
    /** Takes charge of the signals: each one is kept until install() passes it on. Safe before
        anything else of the program runs (the program's process calls it as its code first runs,
        see StartOfProcess.cpp); later calls do nothing.
    */
    void catchNow();

    /** Passes every signal caught, earlier ones included, to the application. Call on the message
        thread once the application object exists (the program does so as it is made); later calls
        and calls without one (tests, a plug-in host) do nothing.
    */
    void install();
}
