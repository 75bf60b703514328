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
    std::vector<int> firstNumberOfCategory;
    auto nextNumber = tree.presets.size();
    auto listedPresets = tree.presets.size();
    for (const auto& category : tree.subfolders)
    {
        firstNumberOfCategory.push_back(nextNumber);
        nextNumber += category.countPresets();
        listedPresets += category.presets.size();
    }
    presetCount += listedPresets;

    CategoryBuilder builder(categories, currentPresetIndex, withoutModifiedMarks(currentDisplayName));

    if (const auto* favorites = store.favoritesManager.get())
    {
        const auto rootPath = root.getFullPathName();
        PresetCategoryItem row{"Favorites", {}, {}, {}};
        for (const auto& entry : favorites->favorites)
        {
            // Only presets of the root or of a category folder have a row to point at; the paths are
            // compared as exact text.
            const auto preset = favorites->rootFolder.getChildFile(entry);
            const auto folder = preset.getParentDirectory();
            const auto positionIn = [&](const PresetFolderTree& listed)
            {
                for (int k = 0; k < listed.presets.size(); ++k)
                    if (listed.presets.getReference(k).getFullPathName() == preset.getFullPathName())
                        return k;
                return -1;
            };

            auto number = -1;
            if (folder.getFullPathName() == rootPath)
            {
                number = positionIn(tree);
            }
            else if (folder.getParentDirectory().getFullPathName() == rootPath)
            {
                for (size_t c = 0; c < tree.subfolders.size() && number < 0; ++c)
                    if (tree.subfolders[c].folder.getFullPathName() == folder.getFullPathName())
                        if (const auto k = positionIn(tree.subfolders[c]); k >= 0)
                            number = firstNumberOfCategory[c] + k;
            }

            if (number >= 0 && preset.existsAsFile())
                builder.append(row, preset, number);
        }
        builder.addIfNotEmpty(std::move(row));
    }

    for (int k = 0; k < tree.presets.size(); ++k)
    {
        const auto& preset = tree.presets.getReference(k);
        PresetCategoryItem row{preset.getFileNameWithoutExtension(), {}, {}, {}};
        builder.append(row, preset, k);
        builder.addIfNotEmpty(std::move(row));
    }

    for (size_t c = 0; c < tree.subfolders.size(); ++c)
    {
        const auto& category = tree.subfolders[c];
        PresetCategoryItem row{category.folder.getFileNameWithoutExtension(), {}, {}, {}};
        for (int k = 0; k < category.presets.size(); ++k)
            builder.append(row, category.presets.getReference(k), firstNumberOfCategory[c] + k);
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
