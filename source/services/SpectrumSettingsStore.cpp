/*
 * Turns the analyser's four settings interfaces into a list of keys with optional texts, and turns
 * such a list back into settings. spectrumSettingsOf builds the group in a fixed order: range,
 * current-theme curve colours, analysis, display, then guidelines. A key without text means
 * removal, which write carries out with removeValue. loadSpectrumSettings reads the user file
 * under one ScopedSettings. applySpectrumSettings writes the given entries into a scratch
 * PropertySet and runs the same loaders over it, so a change from another analyser is parsed
 * exactly as the file is. The loaders call a setter only for a readable value and otherwise leave
 * the analyser's own value.
 */
#include "services/UserSettings.h"

#include "services/ScopedSettings.h"
#include "services/SettingsChanges.h"
#include "services/SettingsValue.h"
#include "ui/kit/ThemePalette.h"
#include "ui/views/ReferenceLine.h"

#include <algorithm>
#include <optional>

// The spectrum group: the analyser's settings, written together and read once at start.
namespace UserSettings
{

namespace
{
    // This count must not exceed the four entries of builtInGuidelineSlopes. loadGuideline indexes
    // that array only when no count is stored, and the loop then runs only up to this count.
    constexpr int defaultReferenceLineCount = 4;

    // The tilts of the four built-in guidelines, for a file that has never stored any.
    constexpr float builtInGuidelineSlopes[] { 0.0f, -3.0f, -4.5f, -6.0f };

    const char* const curveColourStems[] { "midColour", "sideColour", "refMidColour", "refSideColour" };
    constexpr int numThemes = 3;

    // Visits each stem for each theme, 3 × 4 = 12 keys. loadStoredCurveColours and
    // replaceStoredCurveColours therefore cover the same key set.
    template <typename Visit>
    void forEachCurveColourKey (Visit&& visit)
    {
        for (int theme = 0; theme < numThemes; ++theme)
            for (const auto* stem : curveColourStems)
                visit (indexedKey (stem, theme));
    }

    // These are the five keys of one guideline slot. saveGuidelines lists each of them as a
    // removal for every slot beyond the count.
    const char* const referenceLineSuffixes[] { "Enabled", "Slope", "AnchorDb", "Colour", "Label" };

    juce::String referenceLineKey (int index, const char* suffix)
    {
        // For example, index 2 with "Slope" gives "refLine2Slope". All guideline keys, the count
        // included, thus start with "refLine".
        return "refLine" + juce::String (index) + suffix;
    }

    // A colour is stored as its 32-bit ARGB value read as a signed int.
    int toInt (juce::Colour colour) noexcept
    {
        // For example, opaque white 0xFFFFFFFF is stored as -1. findColour casts it back to
        // uint32, so the colour round-trips exactly while staying within the int range that
        // findInt admits.
        return static_cast<int> (colour.getARGB());
    }

    std::optional<juce::Colour> findColour (const juce::PropertySet& file, juce::StringRef key)
    {
        if (const auto argb = SettingsValue::findInt (file, key))
            return juce::Colour (static_cast<juce::uint32> (*argb));

        return std::nullopt;
    }

    //==============================================================================
    // The savers list the group as the analyser shows it: each key with its text as the file
    // holds it, or without one when the key is to be removed.
    void put (SettingsChanges& group, const juce::String& key, const juce::var& value)
    {
        // put always yields a text, never a removal. Removals come only from themeColourEntry and
        // from the unused guideline slots.
        group.emplace_back (key, value.toString());
    }

    std::pair<juce::String, std::optional<juce::String>> themeColourEntry (int themeIndex, const juce::String& stem,
                                                                          juce::Colour colour, juce::Colour defaultColour)
    {
        const auto key = indexedKey (stem, themeIndex);

        // A colour equal to the theme's default is listed as a removal, so the file holds only
        // colours that differ from it.
        if (colour == defaultColour)
            return { key, std::nullopt };

        // The text goes through juce::var, the same route put takes, so both writers produce the
        // same form for an int.
        return { key, juce::var (toInt (colour)).toString() };
    }

    void saveRange (SettingsChanges& group, const IRangeSettings& range)
    {
        // Levels and frequencies are stored as doubles and read back by findFloat, which refuses
        // any value beyond float's range.
        put (group, "minDb", static_cast<double> (range.getMinDb()));
        put (group, "maxDb", static_cast<double> (range.getMaxDb()));
        // The user's own range: the one in effect follows the FFT size.
        put (group, "minFreq", static_cast<double> (range.getUserMinFrequency()));
        put (group, "maxFreq", static_cast<double> (range.getUserMaxFrequency()));
    }

    void saveCurveColours (SettingsChanges& group, const IColorSettings& colours)
    {
        const auto theme = ThemePalette::themeIndex;
        const auto defaults = curveColourDefaults (theme);

        group.push_back (themeColourEntry (theme, "midColour", colours.getPrimaryColour(), defaults.primary));
        group.push_back (themeColourEntry (theme, "sideColour", colours.getSecondaryColour(), defaults.secondary));
        group.push_back (themeColourEntry (theme, "refMidColour", colours.getReferencePrimaryColour(), defaults.referencePrimary));
        group.push_back (themeColourEntry (theme, "refSideColour", colours.getReferenceSecondaryColour(), defaults.referenceSecondary));
    }

    void saveDisplay (SettingsChanges& group, const ISpectrumDisplaySettings& display)
    {
        put (group, "fillMode", display.getFillMode());
        put (group, "showTooltip", display.getShowTooltip());
        put (group, "interpolation", display.getInterpolation());
        put (group, "curveSimplify", display.getCurveSimplify());
        put (group, "frequencyScale", display.isLinearFrequencyScale() ? 1 : 0);
    }

    void saveGuidelines (SettingsChanges& group, const IReferenceLineSettings& lines)
    {
        // The count is stored as given. The loader clamps it to 0..maxReferenceLines when reading.
        const auto count = lines.getLineCount();
        put (group, "refLineCount", count);

        // Every slot up to maxReferenceLines is listed. After the count is lowered, the dropped
        // slots' keys are therefore removed rather than left stale.
        for (int i = 0; i < maxReferenceLines; ++i)
        {
            if (i < count)
            {
                put (group, referenceLineKey (i, "Enabled"), lines.isLineEnabled (i));
                put (group, referenceLineKey (i, "Slope"), static_cast<double> (lines.getLineSlope (i)));
                put (group, referenceLineKey (i, "AnchorDb"), static_cast<double> (lines.getLineAnchorDb (i)));
                put (group, referenceLineKey (i, "Colour"), toInt (lines.getLineColour (i)));
                // The label is clamped here and again when it is loaded, so a hand-edited label is
                // bounded too.
                put (group, referenceLineKey (i, "Label"), clampReferenceLabel (lines.getLineLabel (i)));
            }
            else
            {
                for (const auto* suffix : referenceLineSuffixes)
                    group.emplace_back (referenceLineKey (i, suffix), std::nullopt);
            }
        }
    }

    // Entries are applied in list order. For a key listed twice, the last entry decides.
    void write (juce::PropertySet& file, const SettingsChanges& entries)
    {
        for (const auto& [key, value] : entries)
        {
            if (value.has_value())
                file.setValue (key, *value);
            else
                file.removeValue (key);
        }
    }

    /** Curve colours of the current theme whose keys the entries remove go back to the theme's. */
    void applyRemovedCurveColours (const SettingsChanges& entries, IColorSettings& colours)
    {
        // Only the current theme's keys are checked, so removals for other themes leave the
        // analyser's colours alone.
        const auto theme = ThemePalette::themeIndex;
        const auto defaults = curveColourDefaults (theme);
        const auto removed = [&] (const char* stem)
        {
            const auto key = indexedKey (stem, theme);
            return std::any_of (entries.begin(), entries.end(), [&key] (const auto& entry) { return entry.first == key && ! entry.second.has_value(); });
        };

        if (removed ("midColour"))     colours.setPrimaryColour (defaults.primary);
        if (removed ("sideColour"))    colours.setSecondaryColour (defaults.secondary);
        if (removed ("refMidColour"))  colours.setReferencePrimaryColour (defaults.referencePrimary);
        if (removed ("refSideColour")) colours.setReferenceSecondaryColour (defaults.referenceSecondary);
    }

    //==============================================================================
    // The loaders hand on only what the file holds in a readable form, so that the analyser
    // keeps its own values for everything else.
    template <typename Value, typename Interface, typename Argument>
    void applyIfStored (const std::optional<Value>& value, Interface& target, void (Interface::*setter) (Argument))
    {
        if (value)
            (target.*setter) (*value);
    }

    // When only a minimum is readable, the maximum falls back to 3 dB or 20000 Hz. For example,
    // minDb "-90" with maxDb "loud" sets -90 to 3.
    void loadRange (const juce::PropertySet& file, IRangeSettings& range)
    {
        // A stored maximum without its minimum is ignored.
        if (const auto minDb = SettingsValue::findFloat (file, "minDb"))
            range.setDbRange (*minDb, SettingsValue::readFloat (file, "maxDb", 3.0f));

        if (const auto minHz = SettingsValue::findFloat (file, "minFreq"))
            range.setFrequencyRange (*minHz, SettingsValue::readFloat (file, "maxFreq", 20000.0f));
    }

    // Each analysis key is applied on its own. An unreadable key leaves only that one setting
    // unchanged.
    void loadAnalysis (const juce::PropertySet& file, IFftSettings& fft)
    {
        applyIfStored (SettingsValue::findInt (file, "smoothingMode"), fft, &IFftSettings::setSmoothingMode);
        applyIfStored (SettingsValue::findInt (file, "fftOrder"), fft, &IFftSettings::setFftOrder);
        applyIfStored (SettingsValue::findInt (file, "overlapFactor"), fft, &IFftSettings::setOverlapFactor);
        applyIfStored (SettingsValue::findFloat (file, "curveDecay"), fft, &IFftSettings::setCurveDecay);
        applyIfStored (SettingsValue::findFloat (file, "slopeDb"), fft, &IFftSettings::setSlope);
    }

    // fillMode wins whenever it is readable. Otherwise a true solidFill maps to mode 2 and a false
    // one to 0.
    void loadDisplay (const juce::PropertySet& file, ISpectrumDisplaySettings& display)
    {
        // "solidFill" is the older form of the fill mode: read, never written.
        if (const auto fillMode = SettingsValue::findInt (file, "fillMode"))
            display.setFillMode (*fillMode);
        else if (const auto solidFill = SettingsValue::findBool (file, "solidFill"))
            display.setFillMode (*solidFill ? 2 : 0);

        applyIfStored (SettingsValue::findBool (file, "showTooltip"), display, &ISpectrumDisplaySettings::setShowTooltip);
        applyIfStored (SettingsValue::findBool (file, "interpolation"), display, &ISpectrumDisplaySettings::setInterpolation);
        applyIfStored (SettingsValue::findBool (file, "curveSimplify"), display, &ISpectrumDisplaySettings::setCurveSimplify);

        // Any stored integer other than 1 gives 0. For example, "2" gives 0, while "x" is
        // unreadable and changes nothing.
        if (const auto scale = SettingsValue::findInt (file, "frequencyScale"))
            display.setFrequencyScale (*scale == 1 ? 1 : 0);
    }

    // Each field of the slot is set only when readable. The slope falls back to the built-in tilt
    // only for files without a stored count; for example, slot 3 of such a file gets -6.
    void loadGuideline (const juce::PropertySet& file, IReferenceLineSettings& lines, int index, bool useBuiltInSlope)
    {
        if (const auto slope = SettingsValue::findFloat (file, referenceLineKey (index, "Slope")))
            lines.setLineSlope (index, *slope);
        else if (useBuiltInSlope)
            lines.setLineSlope (index, builtInGuidelineSlopes[index]);

        if (const auto enabled = SettingsValue::findBool (file, referenceLineKey (index, "Enabled")))
            lines.setLineEnabled (index, *enabled);

        if (const auto anchorDb = SettingsValue::findFloat (file, referenceLineKey (index, "AnchorDb")))
            lines.setLineAnchorDb (index, *anchorDb);

        if (const auto colour = findColour (file, referenceLineKey (index, "Colour")))
            lines.setLineColour (index, *colour);

        // The label is taken as whatever text is stored, clamped but not parsed.
        if (const auto key = referenceLineKey (index, "Label"); file.containsKey (key))
            lines.setLineLabel (index, clampReferenceLabel (file.getValue (key)));
    }

    void loadGuidelines (const juce::PropertySet& file, IReferenceLineSettings& lines)
    {
        const auto storedCount = SettingsValue::findInt (file, "refLineCount");
        // A stored count is clamped, so 99 becomes maxReferenceLines and -1 becomes 0. Without a
        // stored count, four slots are read.
        const auto count = storedCount ? juce::jlimit (0, maxReferenceLines, *storedCount)
                                       : defaultReferenceLineCount;

        // A file from before the count was stored holds the four built-in lines without their tilts.
        if (storedCount.has_value() || SettingsValue::findBool (file, referenceLineKey (0, "Enabled")).has_value())
            lines.setLineCount (count);

        // When neither a count nor refLine0Enabled is stored, the line count stays as the analyser
        // has it. Slots 0 to 3 are still read, with the built-in tilts where no slope is stored.
        for (int i = 0; i < count; ++i)
            loadGuideline (file, lines, i, ! storedCount.has_value());
    }
}

//==============================================================================
SettingsChanges spectrumSettingsOf (const SpectrumSettingsInterfaces& spectrum)
{
    // This order is the order of the stored entries and of the list that SharedSpectrumSettings
    // compares and hands to other analysers.
    SettingsChanges group;
    saveRange (group, spectrum.display);
    saveCurveColours (group, spectrum.colours);

    // The analysis entries are reused, so this group and analysisSettingsOf always list those keys
    // in the same form.
    for (auto& entry : analysisSettingsOf (spectrum.fft))
        group.push_back (std::move (entry));

    saveDisplay (group, spectrum.display);
    saveGuidelines (group, spectrum.lines);
    return group;
}

// Also called alone by SharedSpectrumSettings::takeShownAnalysis, to mark these keys as seen
// without storing them.
SettingsChanges analysisSettingsOf (const IFftSettings& fft)
{
    SettingsChanges group;
    put (group, "smoothingMode", fft.getSmoothingMode());
    put (group, "fftOrder", fft.getFftOrder());
    put (group, "overlapFactor", fft.getOverlapFactor());
    put (group, "curveDecay", static_cast<double> (fft.getCurveDecay()));
    put (group, "slopeDb", static_cast<double> (fft.getSlope()));
    return group;
}

void saveSpectrumSettings (const SpectrumSettingsInterfaces& spectrum)
{
    // Stores everything the analyser shows, including removals of default colours and unused
    // guideline slots.
    storeSpectrumSettings (spectrumSettingsOf (spectrum));
}

void storeSpectrumSettings (const SettingsChanges& entries)
{
    // All entries are written while one ScopedSettings is held.
    const ScopedSettings settings;
    write (*settings.getFile(), entries);
}

void loadSpectrumSettings (const SpectrumSettingsInterfaces& spectrum)
{
    const ScopedSettings settings;
    const auto& file = *settings.getFile();

    // Colours are read only for the current theme. Guidelines come last, after the count decides
    // how many slots are read.
    loadRange (file, spectrum.display);
    loadThemeColours (file, spectrum.colours);
    loadAnalysis (file, spectrum.fft);
    loadDisplay (file, spectrum.display);
    loadGuidelines (file, spectrum.lines);
}

void applySpectrumSettings (const SettingsChanges& entries, const SpectrumSettingsInterfaces& spectrum)
{
    // The scratch set holds only the given entries. Its false argument makes key names compare
    // case-sensitively.
    juce::PropertySet given (false);
    write (given, entries);

    loadRange (given, spectrum.display);
    // A removed colour key is absent from the scratch set, so loadThemeColours alone would keep
    // the old colour. This call first resets it to the theme's default.
    applyRemovedCurveColours (entries, spectrum.colours);
    loadThemeColours (given, spectrum.colours);
    loadAnalysis (given, spectrum.fft);
    loadDisplay (given, spectrum.display);

    // Without their count the guidelines are not among the entries (the loader would take a
    // file that lacks the count for one from before it was stored).
    if (given.containsKey ("refLineCount"))
        loadGuidelines (given, spectrum.lines);
}

void saveThemeColour (juce::PropertySet& file, int themeIndex, const juce::String& stem,
                      juce::Colour colour, juce::Colour defaultColour)
{
    // One colour follows the same rule as the group: a default colour removes its key.
    write (file, { themeColourEntry (themeIndex, stem, colour, defaultColour) });
}

void loadThemeColours (const juce::PropertySet& file, IColorSettings& colours)
{
    // Keys of other themes are ignored. Each stored colour is set only if it reads as an int.
    const auto stored = [&] (const char* stem) { return findColour (file, indexedKey (stem, ThemePalette::themeIndex)); };

    applyIfStored (stored ("midColour"), colours, &IColorSettings::setPrimaryColour);
    applyIfStored (stored ("sideColour"), colours, &IColorSettings::setSecondaryColour);
    applyIfStored (stored ("refMidColour"), colours, &IColorSettings::setReferencePrimaryColour);
    applyIfStored (stored ("refSideColour"), colours, &IColorSettings::setReferenceSecondaryColour);
}

// Holds only the keys present in the file. Passing the result to replaceStoredCurveColours
// restores exactly that state, because any key absent from it is removed.
juce::StringPairArray loadStoredCurveColours()
{
    juce::StringPairArray keys;
    const ScopedSettings settings;
    const auto& file = *settings.getFile();

    forEachCurveColourKey ([&] (const juce::String& key)
    {
        if (file.containsKey (key))
            keys.set (key, file.getValue (key));
    });

    return keys;
}

void replaceStoredCurveColours (const juce::StringPairArray& keys)
{
    const ScopedSettings settings;
    auto& file = *settings.getFile();

    forEachCurveColourKey ([&] (const juce::String& key)
    {
        if (keys.containsKey (key))
            file.setValue (key, keys[key]);
        else
            file.removeValue (key);
    });
}

CurveColourDefaults curveColourDefaults (int themeIndex)
{
    const auto& theme = ThemePalette::coloursOf (themeIndex);
    // The four defaults, in order, are primary, secondary, reference primary and reference
    // secondary. They are taken from the theme's green, yellow, blue and pink accents.
    return { juce::Colour (theme.accentGreen), juce::Colour (theme.accentYellow),
             juce::Colour (theme.accentBlue), juce::Colour (theme.accentPink) };
}

} // namespace UserSettings
