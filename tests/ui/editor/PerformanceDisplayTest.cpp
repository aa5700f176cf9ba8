#include "ui/editor/PerformanceDisplay.h"

#include "processor/QuarvaneAudioProcessor.h"
#include "services/ProcessCpuClock.h"
#include "ui/kit/KitTestSupport.h"

#include <sys/resource.h>

#include <chrono>
#include <thread>

using namespace KitTest;

namespace
{
    struct PerformanceDisplayTest : KitFixture
    {
        QuarvaneAudioProcessor processor;
        PerformanceDisplay display;

        PerformanceDisplayTest()
        {
            display.setSize (210, 178);
            display.stopTimer(); // the test ticks by hand
        }

        /** The strongest ink of the text line whose top is at y. */
        juce::Colour lineInk (int y)
        {
            const auto image = render (display, 1.0f, juce::Colours::black);
            const auto ground = juce::Colours::black.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
            return inkIn (image, { 5, y, display.getWidth() - 10, 14 }, ground);
        }
    };

    double rusageSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (const timeval& t) { return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_usec) * 1.0e-6; };
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }

    double steadySeconds()
    {
        return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    /** The process's CPU and wall clocks read together. */
    struct PerformanceClockReading
    {
        double cpu = rusageSeconds(), wall = steadySeconds();
    };

    /** Keeps a thread other than the caller's busy until the process has used the given CPU time
        more than it had, however long the machine takes to give it that.
    */
    void spinAnotherThreadFor (double cpuSeconds)
    {
        const auto until = rusageSeconds() + cpuSeconds;

        std::thread worker ([until]
        {
            volatile double sink = 0.0;

            while (rusageSeconds() < until)
                for (int i = 0; i < 10000; ++i)
                    sink = sink + 1.0;
        });
        worker.join();
    }
}

TEST_F (PerformanceDisplayTest, LinesTakeTheirColourFromTheThresholds)
{
    display.setProcessor (&processor);

    struct Case { double averageMs, dspPercent; juce::uint32 averageColour, dspColour; };
    const Case cases[] {
        { 0.99, 24.0, 0xff90ee90, 0xff90ee90 },
        { 1.00, 25.0, 0xffffff00, 0xffffff00 },
        { 2.99, 74.0, 0xffffff00, 0xffffff00 },
        { 3.00, 75.0, 0xffff0000, 0xffff0000 },
    };

    for (const auto& c : cases)
    {
        processor.stats.averageMs = c.averageMs;
        processor.stats.cpuPercent = c.dspPercent;
        SCOPED_TRACE (c.averageMs);
        EXPECT_LE (channelDistance (lineInk (5), juce::Colour (c.averageColour)), 40);
        EXPECT_LE (channelDistance (lineInk (19), juce::Colour (c.dspColour)), 40);
    }

    EXPECT_LE (channelDistance (lineInk (33), juce::Colour (0xff808080)), 40) << "CPU: -- before two samples";
    EXPECT_LE (channelDistance (lineInk (47), juce::Colour (0xff808080)), 40) << "GPU: n/a";
}

TEST_F (PerformanceDisplayTest, WithoutProcessorShowsOnlyThatAndIgnoresClicks)
{
    const auto image = render (display, 1.0f, juce::Colours::black);
    const auto ground = juce::Colours::black.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));

    EXPECT_FALSE (hasInk (image, { 5, 5, 200, 14 }, ground)) << "no Avg line";
    EXPECT_GT (inkIn (image, display.getLocalBounds().withSizeKeepingCentre (200, 14), ground).getBrightness(), 0.9f)
        << "white text in the middle";

    // Without a processor there is nothing to reset: the click leaves the picture as it was.
    click (display, { 50.0f, 50.0f });
    const auto afterClick = render (display, 1.0f, juce::Colours::black);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (afterClick.getPixelAt (x, y), image.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (PerformanceDisplayTest, ClickSetsTheStatisticsToZero)
{
    display.setProcessor (&processor);
    processor.stats.averageMs = 2.5;
    processor.stats.cpuPercent = 40.0;

    click (display, { 20.0f, 20.0f });

    EXPECT_EQ (processor.stats.averageMs.load(), 0.0);
    EXPECT_EQ (processor.stats.cpuPercent.load(), 0.0);

    // A block in flight at the click read the averages before they were cleared and stores
    // what it folded from them; the next block must start afresh rather than carry that on.
    processor.stats.averageMs = 2.5;
    processor.stats.cpuPercent = 40.0;
    constexpr double elapsedMs = 0.5, sampleRate = 48000.0;
    constexpr int blockSize = 480; // 10 ms: the block took 5 % of its time
    processor.stats.update (elapsedMs, sampleRate, blockSize);

    EXPECT_DOUBLE_EQ (processor.stats.averageMs.load(), 0.01 * elapsedMs);
    EXPECT_DOUBLE_EQ (processor.stats.cpuPercent.load(), 0.01 * 5.0);

    // Once restarted, blocks fold into the average again.
    processor.stats.update (elapsedMs, sampleRate, blockSize);
    EXPECT_DOUBLE_EQ (processor.stats.averageMs.load(), 0.99 * 0.01 * elapsedMs + 0.01 * elapsedMs);
}

// The reading is the CPU time of the whole process (another thread does the work) over the wall
// time between two ticks. Both are read around each tick, so the reading has to lie between the
// least and the most CPU time over the most and the least wall time the ticks can have seen,
// however loaded the machine is.
TEST_F (PerformanceDisplayTest, CpuLoadAgreesWithTheProcessTimesOverTheSameInterval)
{
    ASSERT_TRUE (processCpuSeconds().has_value());

    const PerformanceClockReading beforeFirst;
    display.timerCallback();
    const PerformanceClockReading afterFirst;
    EXPECT_EQ (display.getProcessCpuPercent(), -1.0) << "the first tick only takes a sample";

    spinAnotherThreadFor (0.2);

    const PerformanceClockReading beforeSecond;
    display.timerCallback();
    const PerformanceClockReading afterSecond;

    // The two clocks of the process's CPU time round apart by a few microseconds.
    constexpr double cpuRounding = 1.0e-4;
    const auto least = (beforeSecond.cpu - afterFirst.cpu - cpuRounding) / (afterSecond.wall - beforeFirst.wall) * 100.0;
    const auto most = (afterSecond.cpu - beforeFirst.cpu + cpuRounding) / (beforeSecond.wall - afterFirst.wall) * 100.0;

    ASSERT_GT (least, 0.0);
    EXPECT_GE (display.getProcessCpuPercent(), least);
    EXPECT_LE (display.getProcessCpuPercent(), most);
}
