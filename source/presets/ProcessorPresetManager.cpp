#include "presets/ProcessorPresetManager.h"

#include "presets/PresetFolderTree.h"

#include <limits>

namespace
{
// One root property of the state tree as it was before a save, to put back when the write fails.
class PropertySnapshot
{
public:
    PropertySnapshot(juce::ValueTree tree, const juce::Identifier& id)
        : state(std::move(tree)), name(id), present(state.hasProperty(id)), value(state.getProperty(id))
    {
    }

    void restore()
    {
        if (present)
            state.setProperty(name, value, nullptr);
        else
            state.removeProperty(name, nullptr);
    }

private:
    juce::ValueTree state;
    juce::Identifier name;
    bool present;
    juce::var value;
};

juce::String wildcardFor(const juce::String& extension)
{
    return "*" + extension;
}
} // namespace

juce::File ProcessorPresetManager::defaultPresetFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("Application Support")
        .getChildFile("ZV Presets")
        .getChildFile("VOR38");
}

ProcessorPresetManager::ProcessorPresetManager(juce::AudioProcessor& processorToUse,
                                               juce::AudioProcessorValueTreeState& parameterState,
                                               juce::File folder, juce::String extension)
    : processor(processorToUse), valueTreeState(parameterState), presetFolder(std::move(folder)),
      presetExtension(std::move(extension))
{
    // A folder that cannot be created leaves every later file operation failing quietly.
    if (!presetFolder.exists())
        presetFolder.createDirectory();

    setCurrentPreset(defaultPresetName);
    favoritesManager = std::make_unique<FavoritesManager>(presetFolder);

    // The parameters still hold their defaults here, so this writes the default state.
    const auto defaultPreset = presetFolder.getChildFile(defaultPresetName + presetExtension);
    if (!defaultPreset.existsAsFile())
        savePresetInternal(defaultPreset);
}

ProcessorPresetManager::~ProcessorPresetManager() = default;

void ProcessorPresetManager::savePresetInternal(juce::File target)
{
    if (target.getFullPathName().isEmpty())
    {
        juce::FileChooser chooser("Choose output file location...",
                                  presetFolder.getNonexistentChildFile("New Preset", presetExtension, true),
                                  wildcardFor(presetExtension));
        if (!chooser.browseForFileToSave(true))
            return;
        target = chooser.getResult();
    }
    else if (!PresetFolderTree::liesInside(presetFolder, target))
    {
        return;
    }

    // The file carries its own name, so the properties change before the blob is taken; a failed
    // write puts them back, since no preset of the new name exists then.
    PropertySnapshot previousName(valueTreeState.state, currentPresetId);
    PropertySnapshot previousModified(valueTreeState.state, presetModifiedId);
    setCurrentPreset(target.getFileNameWithoutExtension());

    if (!writeStateTo(target))
    {
        previousName.restore();
        previousModified.restore();
    }
}

bool ProcessorPresetManager::writeStateTo(const juce::File& target)
{
    // A folder in the way cannot be replaced; say so now rather than after the move's retries.
    if (target.isDirectory())
        return false;

    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    if (blob.isEmpty())
        return false;

    // The temporary name does not end in the preset extension, so a scan never lists a leftover.
    const auto temporaryName = "." + target.getFileName() + ".saving-" +
                               juce::String::toHexString(juce::Random::getSystemRandom().nextInt());
    const juce::TemporaryFile temporary(target, target.getSiblingFile(temporaryName));
    {
        juce::FileOutputStream out(temporary.getFile(), 16384);
        if (!out.openedOk() || !out.write(blob.getData(), blob.getSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // A short write (disk full, file size limit) is not always reported by the stream itself.
    if (temporary.getFile().getSize() != static_cast<juce::int64>(blob.getSize()))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

void ProcessorPresetManager::loadPreset(juce::File source)
{
    const auto needsChooser = source.getFullPathName().isEmpty() ||
                              (PresetFolderTree::liesInside(presetFolder, source) && !source.existsAsFile());
    if (needsChooser)
    {
        juce::FileChooser chooser("Choose preset...", presetFolder, wildcardFor(presetExtension));
        if (!chooser.browseForFileToOpen())
            return;
        source = chooser.getResult();
    }
    else if (!PresetFolderTree::liesInside(presetFolder, source))
    {
        return;
    }

    juce::FileInputStream in(source);
    if (!in.openedOk() || in.getTotalLength() > std::numeric_limits<int>::max())
        return;

    juce::MemoryBlock data;
    in.readIntoMemoryBlock(data);

    // An invalid blob is ignored by the processor; the name still follows the file, and it is written
    // after the restore so it wins over the name stored inside the file.
    processor.setStateInformation(data.getData(), static_cast<int>(data.getSize()));
    setCurrentPreset(source.getFileNameWithoutExtension());
}

void ProcessorPresetManager::setCurrentPreset(const juce::String& name)
{
    auto& state = valueTreeState.state;
    state.setProperty(currentPresetId, name, nullptr);
    state.setProperty(presetModifiedId, false, nullptr);
}
