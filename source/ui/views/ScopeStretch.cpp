#include "ui/views/ScopeStretch.h"

#include <algorithm>
#include <cstdint>

namespace ScopeStretch
{
    int position (int p, int from, int to) noexcept
    {
        if (from <= 0)
            return 0;

        return static_cast<int> (static_cast<std::int64_t> (p) * to / from);
    }

    void stretch (std::vector<float>& values, int length)
    {
        const int old = static_cast<int> (values.size());

        if (length <= 0 || old <= 0 || length == old)
        {
            values.resize (static_cast<size_t> (std::max (0, length)), 0.0f);
            return;
        }

        // In place: shrinking reads at or after each position written, so from the start; growing
        // reads at or before it, so from the end.
        const auto source = [old, length] (int p) { return static_cast<size_t> (position (p, length, old)); };

        if (length < old)
        {
            for (int p = 0; p < length; ++p)
                values[static_cast<size_t> (p)] = values[source (p)];

            values.resize (static_cast<size_t> (length));
        }
        else
        {
            values.resize (static_cast<size_t> (length));

            for (int p = length - 1; p >= 0; --p)
                values[static_cast<size_t> (p)] = values[source (p)];
        }
    }
}
