#include "standalone/QuitSignals.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <csignal>
 #include <fcntl.h>
 #include <unistd.h>
#endif

namespace
{
#if JUCE_LINUX || JUCE_BSD
    int wakePipe[2] { -1, -1 };
    bool passedOn = false;

    void onQuitSignal (int)
    {
        // Only what a signal handler may do: one write, errno left as it was.
        const auto savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (wakePipe[1], &byte, 1);
        errno = savedErrno;
    }

    void quitAsAsked (int fd)
    {
        char bytes[16];

        while (::read (fd, bytes, sizeof (bytes)) > 0) {}

        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    }
#endif
}

void QuitSignals::catchNow()
{
#if JUCE_LINUX || JUCE_BSD
    if (wakePipe[0] >= 0 || ::pipe2 (wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    for (const auto signal : { SIGTERM, SIGINT, SIGHUP })
        sigaction (signal, &action, nullptr);
#endif
}

void QuitSignals::install()
{
#if JUCE_LINUX || JUCE_BSD
    JUCE_ASSERT_MESSAGE_THREAD

    if (passedOn || juce::JUCEApplicationBase::getInstance() == nullptr)
        return;

    catchNow();

    if (wakePipe[0] < 0)
        return;

    // A signal caught before waits in the pipe: the message loop takes it up as it starts.
    juce::LinuxEventLoop::registerFdCallback (wakePipe[0], quitAsAsked);
    passedOn = true;
#endif
}
