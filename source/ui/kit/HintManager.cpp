#include "ui/kit/HintManager.h"

#include "ui/kit/ShortcutAction.h"

#include <algorithm>

namespace
{
    constexpr int hintPriority = 20; // every hint of the program is pushed at this priority
}

HintManager::~HintManager()
{
    alive->exchange (false);
}

HintToken HintManager::pushHint (const juce::String& keys, const juce::String& text)
{
    const auto id = nextId++;

    // Kept sorted by descending priority; behind every entry of equal priority, so that equal
    // priorities keep the order of pushing (as appending and sorting stably would).
    const auto position = std::upper_bound (entries.begin(), entries.end(), hintPriority,
                                            [] (int priority, const Entry& e) { return priority > e.priority; });
    entries.insert (position, { id, hintPriority, { keys, text } });

    notify();
    return HintToken (*this, id, alive);
}

void HintManager::setOnHintChanged (std::function<void (const HintContent&)> handler)
{
    onHintChanged = std::move (handler);
    notify();
}

void HintManager::setDefaultHint (const juce::String& keys, const juce::String& text)
{
    defaultHint = { keys, text };
    notify();
}

const HintManager::HintContent& HintManager::getCurrentHint() const noexcept
{
    return entries.empty() ? defaultHint : entries.front().content;
}

void HintManager::setKeyNamer (std::function<juce::String (int action)> namer)
{
    keyNamer = std::move (namer);
}

juce::String HintManager::keyOf (int action) const
{
    if (keyNamer)
        return keyNamer (action);

    return juce::isPositiveAndBelow (action, ShortcutAction::count) ? ShortcutAction::keyName (ShortcutAction::defaultKeyCodes()[(size_t) action])
                                                                    : juce::String();
}

void HintManager::removeHint (int id)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(), [id] (const Entry& e) { return e.id == id; }),
                   entries.end());

    // Told even when nothing was removed, so the listener always ends on the current hint.
    notify();
}

void HintManager::notify() const
{
    // A copy: a handler that pushes or releases hints must not see its argument move.
    if (onHintChanged)
        onHintChanged (HintContent (getCurrentHint()));
}
