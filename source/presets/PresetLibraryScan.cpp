/*
 * Turns one read of the preset library tree into the category menu rows and the current preset
 * number. ListedPresets maps a preset file to its number in library order, treating only presets
 * of the root and of first-level folders as listed. CategoryBuilder appends entries to rows and
 * writes the number of each entry named like the current preset into the caller's integer.
 * scanPresetDirectory fills Favorites first, then one row per root preset, then one per category
 * folder. Each public function reads the disk again.
 */
#include "presets/PresetLibraryScan.h"

#include "presets/PresetFolderTree.h"

namespace
{
// Removes every trailing "*", so "Bass**" becomes "Bass"; a "*" elsewhere in the name stays.
juce::String withoutModifiedMarks(const juce::String& displayName)
{
    return displayName.trimCharactersAtEnd("*");
}

// Adds rows and keeps the current preset number: the last appended preset named like the current
// one wins, so with equal names in two folders the later row is marked.
// The presets that menu rows list: those of the root and of the category folders. Their numbers
// are positions in library order, so presets deeper than the category folders still take their
// places between the categories although no row lists them.
class ListedPresets
{
public:
    // The first number of each category is the root preset count plus every preset below the
    // earlier categories, at any depth. For example, with 3 root presets, category A holding 2
    // presets of its own and 4 in a sub-folder, and category B holding 5, A starts at 3, B starts
    // at 9, and listedCount is 10.
    explicit ListedPresets(const PresetFolderTree& libraryTree)
        : tree(libraryTree), listedCount(tree.presets.size())
    {
        auto nextNumber = tree.presets.size();
        for (const auto& category : tree.subfolders)
        {
            firstNumberOfCategory.push_back(nextNumber);
            nextNumber += category.countPresets();
            listedCount += category.presets.size();
        }
    }

    int count() const { return listedCount; }

    // category must index tree.subfolders; position is not checked against that folder's preset
    // count.
    int numberInCategory(size_t category, int position) const
    {
        return firstNumberOfCategory[category] + position;
    }

    // The number of a listed preset named by its path (compared as exact text), or -1.
    int numberOf(const juce::File& preset) const
    {
        // Only a file whose parent path is spelled exactly like the root's or a category folder's
        // path can match; a deeper preset gives -1.
        const auto folderPath = preset.getParentDirectory().getFullPathName();
        if (folderPath == tree.folder.getFullPathName())
            return positionIn(tree, preset);

        for (size_t category = 0; category < tree.subfolders.size(); ++category)
            if (tree.subfolders[category].folder.getFullPathName() == folderPath)
                if (const auto position = positionIn(tree.subfolders[category], preset); position >= 0)
                    return numberInCategory(category, position);
        return -1;
    }

private:
    static int positionIn(const PresetFolderTree& folder, const juce::File& preset)
    {
        const auto path = preset.getFullPathName();
        for (int position = 0; position < folder.presets.size(); ++position)
            if (folder.presets.getReference(position).getFullPathName() == path)
                return position;
        return -1;
    }

    // Refers to the caller's tree, so the tree must outlive this object; scanPresetDirectory keeps
    // both as locals.
    const PresetFolderTree& tree;
    std::vector<int> firstNumberOfCategory;
    int listedCount;
};

class CategoryBuilder
{
public:
    // currentNumber is a reference, so each match changes the caller's currentPresetIndex at once;
    // with no match it keeps its earlier value.
    CategoryBuilder(std::vector<PresetCategoryItem>& output, int& currentNumber, juce::String currentName)
        : categories(output), currentPresetIndex(currentNumber), wantedName(std::move(currentName))
    {
    }

    void append(PresetCategoryItem& row, const juce::File& preset, const juce::String& name, int number)
    {
        row.presetNames.add(name);
        row.presetIndices.add(number);
        row.presetFiles.add(preset);
        // juce::String equality is case-sensitive, so "bass" does not select "Bass".
        if (name == wantedName)
            currentPresetIndex = number;
    }

    void addIfNotEmpty(PresetCategoryItem&& row)
    {
        // Drops only rows that got no entry, such as Favorites when no favourite is a listed,
        // existing file.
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
    const ListedPresets listed(tree);
    // Adds to presetCount rather than setting it, and counts only listed presets, not the deeper
    // ones.
    presetCount += listed.count();

    CategoryBuilder builder(categories, currentPresetIndex, withoutModifiedMarks(currentDisplayName));

    if (const auto* favorites = store.favoritesManager.get())
    {
        PresetCategoryItem row{"Favorites", {}, {}, {}};
        for (const auto& entry : favorites->favorites)
        {
            const auto preset = favorites->rootFolder.getChildFile(entry);
            // existsAsFile runs only for a favourite that numberOf found among the listed presets.
            if (const auto number = listed.numberOf(preset); number >= 0 && preset.existsAsFile())
                builder.append(row, preset, preset.getFileNameWithoutExtension(), number);
        }
        builder.addIfNotEmpty(std::move(row));
    }

    // Root presets come first in library order, so each one's position is also its number; each
    // gets a row of its own named after it.
    for (int position = 0; position < tree.presets.size(); ++position)
    {
        const auto& preset = tree.presets.getReference(position);
        const auto& name = tree.presetNames[position];
        PresetCategoryItem row{name, {}, {}, {}};
        builder.append(row, preset, name, position);
        builder.addIfNotEmpty(std::move(row));
    }

    for (size_t category = 0; category < tree.subfolders.size(); ++category)
    {
        const auto& folder = tree.subfolders[category];
        // The row is named without any extension-like part, so a folder "Leads.v2" gives the row
        // "Leads".
        PresetCategoryItem row{folder.folder.getFileNameWithoutExtension(), {}, {}, {}};
        for (int position = 0; position < folder.presets.size(); ++position)
            builder.append(row, folder.presets.getReference(position), folder.presetNames[position],
                           listed.numberInCategory(category, position));
        builder.addIfNotEmpty(std::move(row));
    }
}

int getCurrentPresetIndex(const ProcessorPresetManager& store)
{
    // The stored name is used as it is, and the first match in library order wins, which can be a
    // preset deeper than any menu row.
    const auto currentName = store.valueTreeState.state.getProperty(store.currentPresetId).toString();
    return PresetFolderTree::read(store.presetFolder, store.presetExtension).findInLibraryOrder(currentName);
}
