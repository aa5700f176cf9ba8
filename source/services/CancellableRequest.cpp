#include "services/CancellableRequest.h"

#include <curl/curl.h>

#include <cstring>
#include <dlfcn.h>

namespace
{
    /** Longest wait for the network between two looks at the cancel flag; cancel() also wakes
        the wait at once.
    */
    constexpr int pollLimitMs = 1000;

    /** What arrives, up to the request's limit; a longer body fails the transfer. */
    struct ReceivedBody
    {
        juce::MemoryBlock bytes;
        size_t limit = 0;
    };

    size_t receive (char* data, size_t size, size_t count, void* destination)
    {
        auto& body = *static_cast<ReceivedBody*> (destination);
        const auto length = size * count;

        if (body.bytes.getSize() + length > body.limit)
            return 0;

        body.bytes.append (data, length);
        return length;
    }

    /** One request's easy handle inside a multi handle of its own, taken apart in the order
        libcurl asks for. Its handles cancel a name lookup without waiting for it (quick exit).
    */
    class Transfer
    {
    public:
        explicit Transfer (const CancellableRequest::Request& request)
        {
            body.limit = request.maxBodyBytes;

            if (multi != nullptr && easy != nullptr && configure (request))
                added = curl_multi_add_handle (multi, easy) == CURLM_OK;
        }

        ~Transfer()
        {
            if (added)
                curl_multi_remove_handle (multi, easy);

            curl_easy_cleanup (easy);
            curl_multi_cleanup (multi);
            curl_slist_free_all (headers);
        }

        bool isReady() const noexcept { return added; }

        /** The transfer's own result once it ended, or nothing while it has not. */
        std::optional<CURLcode> result()
        {
            int pending = 0;

            while (const auto* message = curl_multi_info_read (multi, &pending))
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                    return message->data.result;

            return std::nullopt;
        }

        int status() const
        {
            long code = 0;
            curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &code);
            return static_cast<int> (code);
        }

        CURLM* const multi = curl_multi_init();
        CURL* const easy = curl_easy_init();
        ReceivedBody body;

    private:
        template <typename Value>
        bool set (CURLoption option, Value value)
        {
            return curl_easy_setopt (easy, option, value) == CURLE_OK;
        }

        bool configure (const CancellableRequest::Request& request)
        {
            const auto lowSpeedSeconds = static_cast<long> ((request.connectionTimeoutMs + 999) / 1000);
            const auto userAgent = juce::String ("curl/") + curl_version_info (CURLVERSION_NOW)->version;

            const auto common = set (CURLOPT_URL, request.address.toString (true).toRawUTF8())
                             && set (CURLOPT_PROTOCOLS_STR, "http,https")
                             && set (CURLOPT_FOLLOWLOCATION, 0L)
                             && set (CURLOPT_MAXREDIRS, 0L)
                             && set (CURLOPT_NOSIGNAL, 1L)
                             && set (CURLOPT_QUICK_EXIT, 1L)
                             && set (CURLOPT_USERAGENT, userAgent.toRawUTF8())
                             && set (CURLOPT_CONNECTTIMEOUT_MS, static_cast<long> (request.connectionTimeoutMs))
                             && set (CURLOPT_TIMEOUT_MS, static_cast<long> (request.timeLimitMs))
                             && set (CURLOPT_LOW_SPEED_LIMIT, 100L)
                             && set (CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds)
                             && set (CURLOPT_WRITEFUNCTION, receive)
                             && set (CURLOPT_WRITEDATA, &body);

            if (! common || request.jsonBody.isEmpty())
                return common;

            // The body goes out at once, without waiting for a "100 Continue".
            headers = curl_slist_append (headers, "Content-Type: application/json");
            headers = curl_slist_append (headers, "Expect:");
            const auto* json = request.jsonBody.toRawUTF8();

            return headers != nullptr
                && set (CURLOPT_HTTPHEADER, headers)
                && set (CURLOPT_POSTFIELDSIZE, static_cast<long> (std::strlen (json)))
                && set (CURLOPT_COPYPOSTFIELDS, json);
        }

        curl_slist* headers = nullptr;
        bool added = false;

        JUCE_DECLARE_NON_COPYABLE (Transfer)
    };
}

//==============================================================================
std::optional<CancellableRequest::Answer> CancellableRequest::perform (const Request& request)
{
    if (cancelled || ! prepare())
        return std::nullopt;

    Transfer transfer (request);

    if (! transfer.isReady())
        return std::nullopt;

    {
        const juce::ScopedLock sl (lock);

        if (cancelled)
            return std::nullopt;

        activeMulti = transfer.multi;
    }

    int running = 1;

    while (running > 0 && ! cancelled)
        if (curl_multi_perform (transfer.multi, &running) != CURLM_OK
            || (running > 0 && curl_multi_poll (transfer.multi, nullptr, 0, pollLimitMs, nullptr) != CURLM_OK))
            break;

    {
        const juce::ScopedLock sl (lock);
        activeMulti = nullptr;
    }

    if (cancelled || transfer.result() != CURLE_OK)
        return std::nullopt;

    return Answer { transfer.status(), std::move (transfer.body.bytes) };
}

void CancellableRequest::cancel()
{
    const juce::ScopedLock sl (lock);
    cancelled = true;

    if (activeMulti != nullptr)
        curl_multi_wakeup (activeMulti);
}

bool CancellableRequest::prepare()
{
    // libcurl stays loaded until the process ends, even when the module that uses it (the
    // plug-in) is unloaded first: a resolver thread left behind by a cancelled request goes on
    // running libcurl's code until its name lookup returns.
    static const bool ready = []
    {
        // The version record lies in libcurl's own data, wherever the caller was linked.
        Dl_info library {};

        if (dladdr (curl_version_info (CURLVERSION_NOW), &library) != 0)
            dlopen (library.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);

        return curl_global_init (CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }();

    return ready;
}
