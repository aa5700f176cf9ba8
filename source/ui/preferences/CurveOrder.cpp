/*
 * Holds the paint order of the layer ids and keeps it in UserSettings as comma-joined text.
 * setOrder and resetToDefault both pass through applyAndStore, which takes the order, saves it,
 * then fires onChange. loadFromSettings only reads, replacing the order only when the stored text
 * yields exactly numLayers valid ids.
 */
#include "ui/preferences/CurveOrder.h"

#include "services/SettingsValue.h"
#include "services/UserSettings.h"

std::vector<int> CurveOrder::getDefaultOrder()
{
    return { primary, secondary, ghost, peakHold, referenceLines, targetCurve };
}

void CurveOrder::setOrder (const std::vector<int>& newOrder)
{
    // Only the length is checked: a vector with repeated or out-of-range ids is still taken.
    if (newOrder.size() == order.size())
        applyAndStore (newOrder);
}

void CurveOrder::resetToDefault()
{
    applyAndStore (getDefaultOrder());
}

void CurveOrder::loadFromSettings()
{
    const auto text = UserSettings::loadCurveDrawOrder();

    // Empty text means nothing was stored, so the default order stays.
    if (text.isEmpty())
        return;

    // Worked: "1,2,0,3,4,9" drops the 9, leaving five ids, so the current order is kept.
    if (auto ids = parseText (text); ids.size() == order.size())
        order = std::move (ids);
}

void CurveOrder::save() const
{
    UserSettings::saveCurveDrawOrder (toText (order));
}

juce::String CurveOrder::toText (const std::vector<int>& ids)
{
    juce::StringArray pieces;

    for (const auto id : ids)
        pieces.add (juce::String (id));

    return pieces.joinIntoString (",");
}

std::vector<int> CurveOrder::parseText (const juce::String& text)
{
    std::vector<int> ids;

    for (const auto& piece : juce::StringArray::fromTokens (text, ",", {}))
        if (const auto id = SettingsValue::parseLeadingInteger (piece); id >= 0 && id < numLayers)
            ids.push_back (id);

    return ids;
}

void CurveOrder::applyAndStore (const std::vector<int>& newOrder)
{
    // Saved before onChange fires, so a listener already finds the new order stored.
    order = newOrder;
    save();

    if (onChange != nullptr)
        onChange();
}
