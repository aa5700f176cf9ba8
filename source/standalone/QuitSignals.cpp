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
    /** How long the program has to quit once asked; a quit still under way then never ends. */
    constexpr unsigned int quitWithinSeconds = 20;

    int wakePipe[2] { -1, -1 };
    bool passedOn = false;
    volatile std::sig_atomic_t quitSignal = 0;

    void onQuitSignal (int signal)
    {
        // Only what a signal handler may do: one write and the alarm, errno left as it was.
        const auto savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (wakePipe[1], &byte, 1);

        if (quitSignal == 0)
        {
            quitSignal = signal;
            ::alarm (quitWithinSeconds);
        }

        errno = savedErrno;
    }

    /** The quit asked for has not ended in time (the message thread is held for good, in the
        audio system's client library): the program ends as the signal ends a program. */
    void onQuitOverdue (int)
    {
        if (quitSignal == 0)
            return;

        ::signal (quitSignal, SIG_DFL);
        ::raise (quitSignal);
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

    action.sa_handler = onQuitOverdue;
    sigaction (SIGALRM, &action, nullptr);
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
