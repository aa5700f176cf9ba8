// A stand-in for libcurl's set-up on a starved machine, preloaded (LD_PRELOAD) into the close-time
// helper: curl_global_init waits for as many milliseconds as QUARVANE_LIBCURL_START_DELAY_MS says
// (none without it) and then sets libcurl up as usual.

#include <curl/curl.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

extern "C" CURLcode curl_global_init (long flags)
{
    if (const auto* delay = std::getenv ("QUARVANE_LIBCURL_START_DELAY_MS"))
    {
        const auto ms = std::atol (delay);
        timespec left { ms / 1000, (ms % 1000) * 1000000L };

        while (nanosleep (&left, &left) != 0 && errno == EINTR) {}
    }

    using Init = CURLcode (*) (long);
    const auto realInit = reinterpret_cast<Init> (dlsym (RTLD_NEXT, "curl_global_init"));
    return realInit != nullptr ? realInit (flags) : CURLE_FAILED_INIT;
}
