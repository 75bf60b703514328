#include "presets/PresetLibraryScan.h"

#include "presets/PresetFolderTree.h"

namespace
{
juce::String withoutModifiedMarks(const juce::String& displayName)
{
    return displayName.trimCharactersAtEnd("*");
}

// Adds rows and keeps the current preset number: the last appended preset named like the current
// one wins, so with equal names in two folders the later row is marked.
class CategoryBuilder
{
public:
    CategoryBuilder(std::vector<PresetCategoryItem>& output, int& currentNumber, juce::String currentName)
        : categories(output), currentPresetIndex(currentNumber), wantedName(std::move(currentName))
    {
    }

    void append(PresetCategoryItem& row, const juce::File& preset, int number)
    {
        const auto name = preset.getFileNameWithoutExtension();
        row.presetNames.add(name);
        row.presetIndices.add(number);
        row.presetFiles.add(preset);
        if (name == wantedName)
            currentPresetIndex = number;
    }

    void addIfNotEmpty(PresetCategoryItem&& row)
    {
        if (!row.presetFiles.isEmpty())
            categories.push_back(std::move(row));
    }

private:
    std::vector<PresetCategoryItem>& categories;
    int& currentPresetIndex;
    const juce::String wantedName;
};
} // namespace

void collectAllPresets(const juce::File& folder, const juce::String& extension,
                       juce::Array<juce::File>& output)
{
    PresetFolderTree::read(folder, extension).appendInLibraryOrder(output);
}

void scanPresetDirectory(const ProcessorPresetManager& store, const juce::File& root,
                         const juce::String& extension, std::vector<PresetCategoryItem>& categories,
                         int& presetCount, int& currentPresetIndex, const juce::String& currentDisplayName)
{
    const auto tree = PresetFolderTree::read(root, extension);

    // Preset numbers are positions in library order, so presets deeper than the category folders
    // still take their places between the categories although no row lists them.
    juce::HashMap<juce::String, int> numberOfListedPreset;
    int libraryPosition = 0;
    auto numberPresetsOf = [&](const PresetFolderTree& folder)
    {
        for (const auto& preset : folder.presets)
            numberOfListedPreset.set(preset.getFullPathName(), libraryPosition++);
    };
    numberPresetsOf(tree);
    for (const auto& category : tree.subfolders)
    {
        numberPresetsOf(category);
        for (const auto& deeper : category.subfolders)
            libraryPosition += deeper.countPresets();
    }
    presetCount += numberOfListedPreset.size();

    CategoryBuilder builder(categories, currentPresetIndex, withoutModifiedMarks(currentDisplayName));
    auto numberOf = [&](const juce::File& preset) { return numberOfListedPreset[preset.getFullPathName()]; };

    if (const auto* favorites = store.favoritesManager.get())
    {
        PresetCategoryItem row{"Favorites", {}, {}, {}};
        for (const auto& entry : favorites->favorites)
        {
            const auto preset = favorites->rootFolder.getChildFile(entry);
            if (numberOfListedPreset.contains(preset.getFullPathName()) && preset.existsAsFile())
                builder.append(row, preset, numberOf(preset));
        }
        builder.addIfNotEmpty(std::move(row));
    }

    for (const auto& preset : tree.presets)
    {
        PresetCategoryItem row{preset.getFileNameWithoutExtension(), {}, {}, {}};
        builder.append(row, preset, numberOf(preset));
        builder.addIfNotEmpty(std::move(row));
    }

    for (const auto& category : tree.subfolders)
    {
        PresetCategoryItem row{category.folder.getFileNameWithoutExtension(), {}, {}, {}};
        for (const auto& preset : category.presets)
            builder.append(row, preset, numberOf(preset));
        builder.addIfNotEmpty(std::move(row));
    }
}

int getCurrentPresetIndex(const ProcessorPresetManager& store)
{
    const auto currentName = store.valueTreeState.state.getProperty(store.currentPresetId).toString();

    juce::Array<juce::File> presets;
    collectAllPresets(store.presetFolder, store.presetExtension, presets);
    for (int number = 0; number < presets.size(); ++number)
        if (presets.getReference(number).getFileNameWithoutExtension() == currentName)
            return number;
    return -1;
}
