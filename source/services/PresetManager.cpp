/*
 * Keeps the preset folder and the current preset, and says whether the plugin now differs from it.
 * The current preset is a name, a reference snapshot of parameters and display state
 * (PresetReference) and the file's signature at load or save. Load, save, reset, delete and
 * restore each end by renewing the snapshot and signature together, through markClean, becomeInit
 * or takeCurrentPreset. isModified compares the live state with the snapshot and the file on disk
 * with its signature, so an edit to the file elsewhere counts too. Display state passes only
 * through the applyDisplayState and getDisplayState callbacks.
 */
#include "services/PresetManager.h"

#include "processor/HostStateValidation.h"
#include "processor/StateIds.h"
#include "services/PresetFile.h"
#include "services/PresetReference.h"
#include "services/RegularFile.h"

// The first reference is taken from the processor as it stands, with default display state.
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterState)
    : parameters (parameterState),
      folder (getPresetFolder()),
      reference (PresetReference::capture (parameters.processor, makeDefaultDisplayState()))
{
    if (! folder.isDirectory())
        folder.createDirectory();
}

juce::File PresetManager::getPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Pellucorde/Quarvane/Presets");
}

//==============================================================================
juce::Array<PresetManager::Entry> PresetManager::getPresetList() const
{
    juce::Array<Entry> list;

    // Non-recursive; Init is built in and never listed, and links or other non-regular entries are
    // skipped.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.xml"))
        if (const auto name = file.getFileNameWithoutExtension(); name != initName && RegularFile::isRegularItself (file))
            list.add ({ name, file });

    // JUCE's compare is case-sensitive and goes by character code, so "B" sorts before "a".
    std::sort (list.begin(), list.end(),
               [] (const Entry& a, const Entry& b) { return comparePresetNames (a.name, b.name); });
    return list;
}

std::optional<PresetManager::Entry> PresetManager::findPreset (const juce::String& name) const
{
    // A fresh listing each time, so a name is found only while its file is a regular file in the
    // folder.
    for (const auto& entry : getPresetList())
        if (entry.name == name)
            return entry;

    return std::nullopt;
}

PresetManager::Entry PresetManager::getCurrentEntry() const
{
    // For Init this gives "Init.xml", which isCurrentFileInFolder excludes.
    return { currentName, folder.getChildFile (currentName + ".xml") };
}

bool PresetManager::comparePresetNames (const juce::String& a, const juce::String& b)
{
    return a.compare (b) < 0;
}

juce::String PresetManager::describeNameProblem (const juce::String& name)
{
    // An empty result means the name is acceptable; the first problem found is the one reported.
    if (name.isEmpty())
        return "Enter a name for the preset.";

    if (name == initName)
        return "\"Init\" is the built-in preset. Choose another name.";

    if (name.length() > maxNameLength)
        return "A preset name is at most " + juce::String (maxNameLength) + " characters long.";

    // Characters and bytes are checked apart: a name short in characters can still be long in
    // bytes when each character takes three.
    if (const auto bytes = static_cast<int> (name.getNumBytesAsUTF8()); bytes > maxNameBytes)
        return "This name is too long for a file name: it takes " + juce::String (bytes) + " bytes, and a preset name may take at most "
             + juce::String (maxNameBytes) + " (letters of many scripts take two to four bytes each).";

    if (name.startsWithChar ('.'))
        return "A preset name cannot begin with a dot.";

    if (name.startsWithChar ('~'))
        return "A preset name cannot begin with ~.";

    for (auto c = name.getCharPointer(); ! c.isEmpty(); ++c)
    {
        const auto character = *c;

        // A separator would place the file outside the folder; isInFolder refuses such a file
        // again.
        if (character == '/' || character == '\\')
            return "A preset name cannot contain / or \\.";

        // C0 controls, DEL and the C1 range.
        if (character < 0x20 || (character >= 0x7f && character < 0xa0))
            return "A preset name cannot contain control characters.";
    }

    return {};
}

bool PresetManager::isInFolder (const juce::File& file) const
{
    // The parent must be the folder itself; a file in a subfolder, or a name resolving elsewhere,
    // is refused.
    return file != juce::File() && file.getParentDirectory() == folder;
}

//==============================================================================
PresetManager::LoadResult PresetManager::loadPreset (const Entry& preset)
{
    if (! isInFolder (preset.file))
        return LoadResult::refused;

    const auto contents = PresetFile::read (preset.file);

    if (! contents.has_value())
        return LoadResult::refused;

    // Display only, unless the parameter state is accepted below.
    auto result = LoadResult::displayOnly;
    bool testSignalWasOn = false;

    if (const auto parameterState = HostStateValidation::prepareParameterState (contents->parameters, testSignalWasOn);
        parameterState.isValid())
    {
        // Parameters are replaced before the callback, so it sees the new state.
        parameters.replaceState (parameterState);

        if (onParametersReplaced)
            onParametersReplaced();

        result = LoadResult::loaded;
    }

    // Properties the preset lacks take default values, apart from the analysis settings handled
    // below.
    auto display = makeDefaultDisplayState();

    if (contents->display.isValid())
    {
        // Every property is copied, including ones the editor does not know.
        for (int i = 0; i < contents->display.getNumProperties(); ++i)
        {
            const auto name = contents->display.getPropertyName (i);
            display.setProperty (name, contents->display.getProperty (name), nullptr);
        }

        // An analysis setting the preset does not carry stays as the editor has it.
        for (const auto* id : { &StateIds::fftOrder, &StateIds::overlapFactor, &StateIds::curveDecay,
                                &StateIds::slope, &StateIds::smoothing })
            if (! contents->display.hasProperty (*id))
                display.removeProperty (*id, nullptr);
    }

    if (applyDisplayState)
        applyDisplayState (display);

    // Captured after the display state was applied, so the reference matches what the controls
    // show.
    markClean (preset.name, display);
    return result;
}

bool PresetManager::savePreset (const juce::String& name)
{
    const auto trimmed = name.trim();

    // Validated after trimming, and the trimmed name is the one saved.
    if (describeNameProblem (trimmed).isNotEmpty())
        return false;

    const auto display = currentDisplayState();

    // The folder may have been removed since construction.
    if (! folder.isDirectory())
        folder.createDirectory();

    // A failed write, or one that could not be made readable, leaves the old preset whole.
    const auto target = folder.getChildFile (trimmed + ".xml");

    // isInFolder catches a name that still resolves outside the folder.
    if (! isInFolder (target) || ! PresetFile::write (target, parameters.copyState(), display))
        return false;

    markClean (trimmed, display);
    return true;
}

PresetManager::DeleteResult PresetManager::deletePreset (const Entry& preset)
{
    // A missing file is no error: the current preset still falls back to Init below.
    const auto there = isInFolder (preset.file) && preset.file.existsAsFile();

    if (there && ! preset.file.deleteFile())
        return DeleteResult::failed;

    // Init gets a reference of defaults, so isModified then compares against defaults.
    if (preset.name == currentName)
        becomeInit();

    return there ? DeleteResult::deleted : DeleteResult::missing;
}

void PresetManager::resetToInit()
{
    // Each ranged parameter goes to its default through the host-notifying setter; other
    // parameters are left as they are.
    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    if (onParametersReplaced)
        onParametersReplaced();

    const auto display = makeDefaultDisplayState();

    if (applyDisplayState)
        applyDisplayState (display);

    markClean (initName, display);
}

void PresetManager::setCurrentPresetName (const juce::String& name)
{
    // The stored display child is used only when there is no getDisplayState callback.
    markClean (name.isEmpty() ? initName : name, reference.getChildWithName (StateIds::display));
}

void PresetManager::takeCurrentPreset (const juce::String& name, const juce::ValueTree& storedReference)
{
    const auto stored = PresetReference::read (storedReference, parameters.processor);

    // A reference that does not fit this processor keeps only the name.
    if (! stored.isValid())
    {
        setCurrentPresetName (name);
        return;
    }

    currentName = name.isEmpty() ? initName : name;
    reference = stored;

    // The file as loaded or saved, when the reference kept it (one stored by an earlier version
    // did not: the file is then taken as it is now).
    if (const auto file = PresetReference::fileOf (stored); file.has_value() && isCurrentFileInFolder())
        fileAsKnown = file;
    else
        takeFileAsItIs();
}

bool PresetManager::isModified() const
{
    // Without getDisplayState the display side is compared with an invalid tree.
    return PresetReference::differs (reference, parameters.processor, getDisplayState ? getDisplayState() : juce::ValueTree())
        || hasChangedOnDisk();
}

bool PresetManager::hasChangedOnDisk() const
{
    // No signature (Init, or a file outside the folder) never counts as changed; a file deleted
    // after loading has an absent signature, which differs.
    return fileAsKnown.has_value() && FileSignature::of (getCurrentEntry().file) != *fileAsKnown;
}

//==============================================================================
juce::ValueTree PresetManager::currentDisplayState() const
{
    return getDisplayState ? getDisplayState() : makeDefaultDisplayState();
}

void PresetManager::markClean (const juce::String& name, const juce::ValueTree& appliedDisplayState)
{
    // The controls may hold a value other than the one applied (a clamped index, a kept
    // analysis setting), so the comparison starts from what they show now.
    currentName = name;
    reference = PresetReference::capture (parameters.processor, getDisplayState ? getDisplayState() : appliedDisplayState);
    takeFileAsItIs();
}

void PresetManager::becomeInit()
{
    currentName = initName;
    reference = PresetReference::ofDefaults (parameters.processor, makeDefaultDisplayState());
    fileAsKnown.reset();
}

void PresetManager::takeFileAsItIs()
{
    // An absent file also has a signature, so creating it later counts as a change.
    if (isCurrentFileInFolder())
        fileAsKnown = FileSignature::of (getCurrentEntry().file);
    else
        fileAsKnown.reset();

    // The signature goes into the reference, so it is stored with the state and takeCurrentPreset
    // can recover it.
    PresetReference::setFile (reference, fileAsKnown);
}

bool PresetManager::isCurrentFileInFolder() const
{
    return currentName != initName && isInFolder (getCurrentEntry().file);
}

juce::ValueTree PresetManager::makeDefaultDisplayState()
{
    juce::ValueTree display (StateIds::display);
    display.setProperty (StateIds::channelMode, 0, nullptr);
    display.setProperty (StateIds::viewMode, 0, nullptr);
    display.setProperty (StateIds::vScale, 1, nullptr);
    display.setProperty (StateIds::timeDivision, 2, nullptr);
    display.setProperty (StateIds::spectralColoring, false, nullptr);
    display.setProperty (StateIds::primaryVisible, true, nullptr);
    display.setProperty (StateIds::secondaryVisible, true, nullptr);
    display.setProperty (StateIds::wtfFftIndex, 1, nullptr);
    display.setProperty (StateIds::wtfScrollSpeed, 2, nullptr);
    display.setProperty (StateIds::wtfReassign, true, nullptr);
    display.setProperty (StateIds::wtfColorScheme, 0, nullptr);
    display.setProperty (StateIds::fftOrder, 13, nullptr);
    display.setProperty (StateIds::overlapFactor, 4, nullptr);
    // 0.95f widened to double is 0.949999988..., not the double 0.95.
    display.setProperty (StateIds::curveDecay, static_cast<double> (0.95f), nullptr);
    display.setProperty (StateIds::slope, 0.0, nullptr);
    display.setProperty (StateIds::smoothing, 0, nullptr);
    return display;
}
