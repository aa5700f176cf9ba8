// Silence that leaves the picture as it is repaints nothing; sound repaints again at once.

#include "RepaintCounter.h"
#include "SpectrumTestSupport.h"

using namespace SpectrumTest;

namespace
{
    using SpectrumSilence = SpectrumFixture;
}

TEST_F (SpectrumSilence, TicksOfSilenceAtTheFloorRepaintNothingAndATonesRepaint)
{
    auto* repaints = new RepaintCounter();
    view->setCachedComponentImage (repaints);
    Signal tone (1000.0f, 0.5f, 0.0f), silence (1000.0f, 0.0f, 0.0f);

    // A tone, then silence long enough for its curves to fall to the floor.
    feed (*view, tone, settleFrames);
    feed (*view, silence, 48000 * 20);

    const auto settled = repaints->count;
    feed (*view, silence, settleFrames);
    EXPECT_EQ (repaints->count, settled);

    feed (*view, tone, 4096);
    EXPECT_GT (repaints->count, settled);
}
