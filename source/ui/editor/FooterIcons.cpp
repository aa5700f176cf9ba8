/*
 * Builds the footer's icons once, at static initialisation, as SVG strings drawn only in black, so
 * a caller can recolour them. Each icon wraps its elements in an outer svg tag through a small
 * helper that adds the view box. Two lookups turn an integer view or channel mode into one of
 * these strings and fall back to a default for any unlisted value. They return references to
 * namespace-scope constants, which stay valid for the program's life.
 */
#include "ui/editor/FooterIcons.h"

namespace FooterIcons
{
    namespace
    {
        // The view box is pasted into the attribute as given, with no checking, so a caller must
        // pass four numbers such as "0 0 12 12".
        juce::String svg (const char* viewBox, const juce::String& elements)
        {
            return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"") + viewBox + "\">" + elements + "</svg>";
        }

        // The speaker's body, shared by the speaker and the muted speaker.
        const juce::String speakerBody = R"(<path d="M3,4.5 L4.5,4.5 L6.5,2.5 L6.5,9.5 L4.5,7.5 L3,7.5 Z" fill="#000000"/>)";
    }

    // Icons share a 12 by 12 view box unless they need another shape; strokes use a round cap so
    // short lines keep soft ends at small sizes.
    const juce::String spectrum = svg ("0 0 12 12",
        R"(<g stroke="#000000" stroke-width="1.4" stroke-linecap="round"><line x1="2" y1="10" x2="2" y2="6"/><line x1="4.5" y1="10" x2="4.5" y2="3"/><line x1="7" y1="10" x2="7" y2="5"/><line x1="9.5" y1="10" x2="9.5" y2="8"/></g>)");

    const juce::String scope = svg ("0 0 12 12",
        R"(<path d="M1,6 C2.5,1 4.5,1 6,6 C7.5,11 9.5,11 11,6" fill="none" stroke="#000000" stroke-width="1.4" stroke-linecap="round"/>)");

    const juce::String waterfall = svg ("0 0 12 12",
        R"(<g stroke="#000000" stroke-width="1.4" stroke-linecap="round"><line x1="2" y1="3" x2="10" y2="3"/><line x1="2" y1="6" x2="10" y2="6"/><line x1="2" y1="9" x2="10" y2="9"/></g>)");

    const juce::String midSide = svg ("0 0 12 12",
        R"(<circle cx="6" cy="6" r="2" fill="#000000"/><g fill="none" stroke="#000000" stroke-width="1.2" stroke-linecap="round"><path d="M2.5,2.5 A5,5 0 0,0 2.5,9.5"/><path d="M9.5,2.5 A5,5 0 0,1 9.5,9.5"/></g>)");

    // The view box is 14 wide because the two radius-4 circles centred at x 5 and 9 reach from 1
    // to 13.
    const juce::String leftRight = svg ("0 0 14 12",
        R"(<g fill="none" stroke="#000000" stroke-width="1.3"><circle cx="5" cy="6" r="4"/><circle cx="9" cy="6" r="4"/></g>)");

    const juce::String transient = svg ("0 0 12 12",
        R"(<path d="M1,9 L3.5,7 L5,9 L6,2 L7,9 L8.5,7 L11,9" fill="none" stroke="#000000" stroke-width="1.2" stroke-linecap="round" stroke-linejoin="round"/>)");

    const juce::String mono = svg ("0 0 12 12", R"(<circle cx="6" cy="6" r="3" fill="#000000"/>)");

    // The muted speaker below reuses the same body and swaps these two arcs for a cross, so both
    // icons line up when one replaces the other.
    const juce::String speaker = svg ("0 0 12 12", speakerBody
        + R"(<g fill="none" stroke="#000000" stroke-width="1.0" stroke-linecap="round"><path d="M7.5,4.5 Q8.7,6 7.5,7.5"/><path d="M8.7,3.2 Q10.5,6 8.7,8.8"/></g>)");

    const juce::String mutedSpeaker = svg ("0 0 12 12", speakerBody
        + R"(<g stroke="#000000" stroke-width="1.2" stroke-linecap="round"><line x1="7.8" y1="3.6" x2="11.0" y2="8.4"/><line x1="11.0" y1="3.6" x2="7.8" y2="8.4"/></g>)");

    const juce::String freeze = svg ("0 0 12 12",
        R"(<g stroke="#000000" stroke-width="1.2" stroke-linecap="round"><line x1="6" y1="0.5" x2="6" y2="11.5"/><line x1="0.5" y1="6" x2="11.5" y2="6"/><line x1="2" y1="2" x2="10" y2="10"/><line x1="10" y1="2" x2="2" y2="10"/></g>)");

    // The 10 by 12 view box fits the 8-wide body at x 1 with a 1-unit margin on each side.
    const juce::String lock = svg ("0 0 10 12",
        R"(<path d="M2.5,5 V3.5 A2.5,2.5 0 0,1 7.5,3.5 V5" fill="none" stroke="#000000" stroke-width="1.2" stroke-linecap="round"/><rect x="1" y="5" width="8" height="6" rx="1" fill="#000000"/>)");

    const juce::String download = svg ("0 0 12 12",
        R"(<g fill="none" stroke="#000000" stroke-width="1.3" stroke-linecap="round" stroke-linejoin="round"><line x1="6" y1="1" x2="6" y2="7.5"/><polyline points="3.5,5.5 6,8 8.5,5.5"/><path d="M1.5,8 V10.5 H10.5 V8"/></g>)");

    const juce::String folder = svg ("0 0 12 12",
        R"(<path d="M1,2 H5 L6.5,3.5 H11 V4.5 H2.5 L1,10 V2 Z" fill="#000000"/><path d="M2.5,4.5 H11.5 L10,10 H1 Z" fill="#000000"/>)");

    const juce::String crosshair = svg ("0 0 12 12",
        R"(<g fill="none" stroke="#000000" stroke-width="1.2" stroke-linecap="round"><circle cx="6" cy="6" r="4.5"/><circle cx="6" cy="6" r="1.8"/><line x1="6" y1="0" x2="6" y2="2.5"/><line x1="6" y1="9.5" x2="6" y2="12"/><line x1="0" y1="6" x2="2.5" y2="6"/><line x1="9.5" y1="6" x2="12" y2="6"/></g>)");

    const juce::String dot = svg ("0 0 10 10", R"(<circle cx="5" cy="5" r="4" fill="#000000"/>)");

    // Only 1 and 2 pick their own icon; 0 and any other value, such as -1 or 5, give the spectrum
    // icon.
    const juce::String& forView (int viewMode)
    {
        return viewMode == 1 ? scope : viewMode == 2 ? waterfall : spectrum;
    }

    const juce::String& forChannelMode (int channelMode)
    {
        // Values outside 1 to 3, including 0, give the mid/side icon.
        switch (channelMode)
        {
            case 1:  return leftRight;
            case 2:  return transient;
            case 3:  return mono;
            default: return midSide;
        }
    }
}
