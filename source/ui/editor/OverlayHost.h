#pragma once

#include "ui/kit/PanelBackdrop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** Opens and closes the editor's overlays inside its content component.

    A panel (preferences, calibration, about) opens into its slot over a fresh click-catching
    backdrop. Closing hides both at once and deletes them on a later message, so a panel may
    close itself from its own button handler; the deletion happens only while the editor still
    exists and its slot still holds that very panel (safe pointers, never bare addresses, so a
    new panel at a recycled address stays). Free overlays (the arcade game) are deleted the same
    way without being hidden first. Message thread only.
*/
class OverlayHost
{
public:
    /** Where an overlay goes, given the content area. */
    using Placement = std::function<juce::Rectangle<int> (juce::Rectangle<int> area)>;

    /** owner is the editor (its deletion voids pending deletions); parent holds the overlays;
        relayout places everything again.
    */
    OverlayHost (juce::Component& owner, juce::Component& parent, std::function<void()> relayout);

    /** Puts the panel into the slot (a panel still there is deleted) over a new backdrop whose
        click calls onBackdropClick; both are shown above every other child, then placed. The
        panel's controls take no keyboard focus, its text fields do (see KeyboardFocus).
    */
    template <typename Panel>
    Panel& open (std::unique_ptr<Panel>& slot, std::unique_ptr<Panel> panel, std::function<void()> onBackdropClick,
                 Placement placement)
    {
        slot = std::move (panel);
        showWithBackdrop (*slot, std::move (onBackdropClick), std::move (placement));
        return *slot;
    }

    /** Hides the slot's panel and the backdrop now and deletes both later, when still in place. */
    template <typename Panel>
    void close (std::unique_ptr<Panel>& slot)
    {
        if (slot == nullptr)
            return;

        slot->setVisible (false);

        if (backdrop != nullptr)
            backdrop->setVisible (false);

        postDeletion (slot, true);
    }

    /** Deletes the slot's overlay on a later message, when the slot still holds it. */
    template <typename Overlay>
    void deleteLater (std::unique_ptr<Overlay>& slot)
    {
        if (slot != nullptr)
            postDeletion (slot, false);
    }

    /** Keeps an overlay placed by layout while it lives. */
    void place (juce::Component& overlay, Placement placement);

    /** Places the backdrop over the whole area and every live overlay by its placement. */
    void layout (juce::Rectangle<int> area);

    PanelBackdrop* getBackdrop() const noexcept { return backdrop.get(); }

private:
    void showWithBackdrop (juce::Component& panel, std::function<void()> onBackdropClick, Placement placement);

    template <typename Overlay>
    void postDeletion (std::unique_ptr<Overlay>& slot, bool withBackdrop)
    {
        juce::MessageManager::callAsync ([safeOwner = juce::Component::SafePointer<juce::Component> (&owner),
                                          host = this, slotAddress = &slot,
                                          overlay = juce::Component::SafePointer<juce::Component> (slot.get()),
                                          closedBackdrop = juce::Component::SafePointer<juce::Component> (withBackdrop ? backdrop.get() : nullptr)]
        {
            // The slot and the host are members of the owner: valid exactly while it is.
            if (safeOwner == nullptr)
                return;

            if (overlay != nullptr && slotAddress->get() == overlay.getComponent())
                slotAddress->reset();

            if (closedBackdrop != nullptr && host->backdrop.get() == closedBackdrop.getComponent())
                host->backdrop.reset();
        });
    }

    struct Placed
    {
        juce::Component::SafePointer<juce::Component> overlay;
        Placement placement;
    };

    juce::Component& owner;
    juce::Component& parent;
    std::function<void()> relayout;
    std::unique_ptr<PanelBackdrop> backdrop;
    std::vector<Placed> placed;

    JUCE_DECLARE_NON_COPYABLE (OverlayHost)
};
