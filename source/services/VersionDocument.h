#pragma once

#include <juce_core/juce_core.h>

/** The version document the maker's web site publishes: one JSON object whose "version" holds the
    latest version as a dotted text such as "1.3.0"; any other keys are ignored.

    The body comes from the network, so nothing in it is trusted: it is read only when it is small
    and strict JSON that JsonTextGate admits, and its version only when that is a dotted number.
*/
namespace VersionDocument
{
    /** The largest body read; a longer one is refused whole. */
    constexpr size_t maxBodyBytes = 64 * 1024;

    /** The longest version text taken. */
    constexpr int maxVersionLength = 32;

    /** The document's version, or an empty text when the body is no such document or its version
        is not a valid one.
    */
    juce::String readVersion (const void* body, size_t size);

    /** Digits separated by single points ("1", "1.3.0"), at most maxVersionLength characters. */
    bool isValidVersion (const juce::String& text);
}
