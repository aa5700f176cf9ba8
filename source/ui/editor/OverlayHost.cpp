/*
 * Shows a panel over a new backdrop in the parent and keeps a list of overlays with their
 * placements. Each layout call places them for the current area, after first dropping any overlay
 * already deleted.
 */
#include "ui/editor/OverlayHost.h"

#include "ui/kit/KeyboardFocus.h"

OverlayHost::OverlayHost (juce::Component& ownerToWatch, juce::Component& parentToUse, std::function<void()> relayoutAll)
    : owner (ownerToWatch), parent (parentToUse), relayout (std::move (relayoutAll))
{
}

void OverlayHost::showWithBackdrop (juce::Component& panel, std::function<void()> onBackdropClick, Placement placement)
{
    // Assigning a new backdrop deletes any earlier one at once. A deletion still pending for that
    // one then finds a different backdrop here and leaves it alone.
    backdrop = std::make_unique<PanelBackdrop>();
    backdrop->onClick = std::move (onBackdropClick);

    KeyboardFocus::keepOffControlsIn (panel);
    // Added in this order, the panel lies above its backdrop, and both lie above every earlier
    // child.
    parent.addAndMakeVisible (*backdrop);
    parent.addAndMakeVisible (panel);
    place (panel, std::move (placement));

    if (relayout)
        relayout();
}

void OverlayHost::place (juce::Component& overlay, Placement placement)
{
    placed.push_back ({ &overlay, std::move (placement) });
}

void OverlayHost::layout (juce::Rectangle<int> area)
{
    if (backdrop != nullptr)
        backdrop->setBounds (area);

    // The SafePointer of a deleted overlay reads null. Erasing those entries first keeps the list
    // from growing with every opening and keeps setBounds off dead components.
    placed.erase (std::remove_if (placed.begin(), placed.end(), [] (const Placed& p) { return p.overlay == nullptr; }), placed.end());

    for (const auto& p : placed)
        p.overlay->setBounds (p.placement (area));
}
