// A stand-in for a JACK client library descheduled at the worst moment, preloaded (LD_PRELOAD)
// into the standalone program: opening one of JACK's semaphores (which the library does, holding
// a lock, whenever a client arrives or leaves) takes a tenth of a second of busy work, in which a
// thread cancelled asynchronously can be stopped for good with the lock held.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <chrono>
#include <cstring>

extern "C" int shm_open (const char* name, int flags, mode_t mode)
{
    if (std::strstr (name, "jack_sem") != nullptr)
    {
        // Busy, not asleep: a sleep would be a point where the cancelled thread stops cleanly.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (100);

        while (std::chrono::steady_clock::now() < end) {}
    }

    using Open = int (*) (const char*, int, mode_t);
    const auto realOpen = reinterpret_cast<Open> (dlsym (RTLD_NEXT, "shm_open"));
    return realOpen != nullptr ? realOpen (name, flags, mode) : -1;
}
