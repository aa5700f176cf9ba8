#pragma once

#include "ui/kit/HintToken.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

/** The editor's registry of hover hints. A component the mouse enters pushes its hint and
    keeps the token; releasing the token removes it. The listener is told the hint to show
    after every change: the earliest pushed hint still registered, or the default when there
    is none. Message thread only.
*/
class HintManager
{
public:
    struct HintContent
    {
        juce::String keys; // the key line, drawn bold, e.g. "CLICK | KEY V"
        juce::String text; // the description
    };

    HintManager() = default;

    /** Marks every token as orphaned before anything else goes; calls no handler. */
    ~HintManager();

    /** Registers a hint and returns the token that keeps it registered. */
    HintToken pushHint (const juce::String& keys, const juce::String& text);

    /** Replaces the listener; a non-empty one is told the current hint at once. */
    void setOnHintChanged (std::function<void (const HintContent&)> handler);

    /** Sets the hint shown while none is registered and tells the listener the current hint. */
    void setDefaultHint (const juce::String& keys, const juce::String& text);

    /** The hint the listener was (or would be) told last. */
    const HintContent& getCurrentHint() const noexcept;

    /** How hints name the key of a shortcut action (by its ShortcutAction index): the key bound
        now, or an empty text while the shortcuts are off. Without a namer, the factory key.
    */
    void setKeyNamer (std::function<juce::String (int action)> namer);

    /** The name of the key bound now to the action; empty while the shortcuts are off. */
    juce::String keyOf (int action) const;

private:
    friend class HintToken;

    struct Entry
    {
        int id;
        int priority;
        HintContent content;
    };

    void removeHint (int id);
    void notify() const;

    std::vector<Entry> entries;
    HintContent defaultHint;
    int nextId = 0;
    std::function<void (const HintContent&)> onHintChanged;
    std::function<juce::String (int action)> keyNamer;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE (HintManager)
};
