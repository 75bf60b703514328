#include "presets/PresetFolderTree.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

namespace
{
namespace fs = std::filesystem;

fs::path toPath(const juce::File& file)
{
    return fs::path(file.getFullPathName().toStdString());
}

// Resolves every link and "..": the real place a path names, also when its tail does not exist yet.
fs::path realLocation(const fs::path& path)
{
    std::error_code error;
    auto resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

bool isStrictlyBelow(const fs::path& root, const fs::path& location)
{
    const auto [rootEnd, locationAt] =
        std::mismatch(root.begin(), root.end(), location.begin(), location.end());
    return rootEnd == root.end() && locationAt != location.end();
}

struct Entry
{
    juce::String name;
    fs::path real;
};

void sortByName(std::vector<Entry>& entries)
{
    // Case-insensitive first (the library order); the exact comparison only orders names that differ
    // in case alone, so the order never depends on the directory's own listing order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b)
              {
                  const auto order = a.name.compareIgnoreCase(b.name);
                  return order != 0 ? order < 0 : a.name.compare(b.name) < 0;
              });
}

class TreeReader
{
public:
    TreeReader(const juce::File& root, juce::String presetExtension)
        : realRoot(realLocation(toPath(root))), extension(std::move(presetExtension))
    {
    }

    PresetFolderTree read(const juce::File& root)
    {
        PresetFolderTree tree;
        tree.folder = root;
        readFolder(tree, realRoot);
        return tree;
    }

private:
    // Lists the folder once; only links need a system call to find where they lead.
    void readFolder(PresetFolderTree& tree, const fs::path& realFolder)
    {
        visitedFolders.insert(realFolder.native());

        std::vector<Entry> files;
        std::vector<Entry> folders;
        std::error_code error;
        for (fs::directory_iterator it(realFolder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error))
        {
            const auto& entry = *it;
            std::error_code entryError;
            const auto isLink = entry.is_symlink(entryError);
            const auto isFolder = entry.is_directory(entryError);
            const auto isFile = !isFolder && entry.is_regular_file(entryError);
            if (entryError || (!isFolder && !isFile))
                continue;

            const auto name = entry.path().filename();
            const auto displayName = juce::String(juce::CharPointer_UTF8(name.c_str()));
            if (isFile && !hasPresetExtension(displayName))
                continue;

            auto real = isLink ? fs::canonical(entry.path(), entryError) : realFolder / name;
            if (entryError || (isLink && !isStrictlyBelow(realRoot, real)))
                continue;

            (isFolder ? folders : files).push_back({displayName, std::move(real)});
        }

        sortByName(files);
        sortByName(folders);

        tree.presets.ensureStorageAllocated(static_cast<int>(files.size()));
        for (const auto& file : files)
            tree.presets.add(tree.folder.getChildFile(file.name));

        for (const auto& folder : folders)
        {
            if (visitedFolders.count(folder.real.native()) != 0)
                continue;
            auto& child = tree.subfolders.emplace_back();
            child.folder = tree.folder.getChildFile(folder.name);
            readFolder(child, folder.real);
        }
    }

    bool hasPresetExtension(const juce::String& fileName) const
    {
        return juce::File::areFileNamesCaseSensitive() ? fileName.endsWith(extension)
                                                       : fileName.endsWithIgnoreCase(extension);
    }

    const fs::path realRoot;
    const juce::String extension;
    std::unordered_set<fs::path::string_type> visitedFolders;
};
} // namespace

PresetFolderTree PresetFolderTree::read(const juce::File& root, const juce::String& extension)
{
    return TreeReader(root, extension).read(root);
}

bool PresetFolderTree::liesInside(const juce::File& root, const juce::File& location)
{
    return isStrictlyBelow(realLocation(toPath(root)), realLocation(toPath(location)));
}

void PresetFolderTree::appendInLibraryOrder(juce::Array<juce::File>& output) const
{
    output.addArray(presets);
    for (const auto& subfolder : subfolders)
        subfolder.appendInLibraryOrder(output);
}

int PresetFolderTree::countPresets() const
{
    auto count = presets.size();
    for (const auto& subfolder : subfolders)
        count += subfolder.countPresets();
    return count;
}
