#pragma once

#include <functional>

/** Calls the callback when one is set. */
inline void callIfSet (const std::function<void()>& callback)
{
    if (callback)
        callback();
}
