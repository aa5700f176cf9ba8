/*
 * Installs the look-and-feel as JUCE's default for as long as a holder lives, and hands out a
 * single shared holder.
 */
#include "ui/kit/QuarvaneLnfHolder.h"

QuarvaneLnfHolder::QuarvaneLnfHolder()
{
    lookAndFeel.applyPalette();
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    // Fonts resolved before now came from the previous default; resolve them again.
    juce::Typeface::clearTypefaceCache();
}

QuarvaneLnfHolder::~QuarvaneLnfHolder()
{
    // This runs before the lookAndFeel member is destroyed, so JUCE's default never points at a
    // dead object.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

std::shared_ptr<QuarvaneLnfHolder> getSharedLookAndFeel()
{
    struct Shared
    {
        juce::SpinLock lock;
        std::weak_ptr<QuarvaneLnfHolder> current;
    };

    // Only a weak pointer is kept, so the holder dies with its last user and the next call builds
    // and installs a fresh one. The spin lock makes the check and the creation one step across
    // threads.
    static Shared shared;

    const juce::SpinLock::ScopedLockType scope (shared.lock);

    if (auto live = shared.current.lock())
        return live;

    auto created = std::make_shared<QuarvaneLnfHolder>();
    shared.current = created;
    return created;
}
