// Built into the standalone program alone, never into the shared code a plug-in host loads: the
// program takes charge of its quit signals as its own code first runs, before JUCE and the
// application start (see QuitSignals).

#include "standalone/QuitSignals.h"

namespace
{
    [[gnu::constructor (101)]] void catchQuitSignalsAtStart()
    {
        QuitSignals::catchNow();
    }
}
