#include "presets/PresetFolderTree.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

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

// Library order compares names case-insensitively, character by character after upper-casing
// (juce::String::compareIgnoreCase); names that differ in case alone are ordered exactly, so the
// order never depends on the order in which the system lists a folder. The upper-cased keys are
// made once per name rather than once per comparison.
juce::StringArray sortedByName(const juce::StringArray& names)
{
    struct Keyed
    {
        juce::String key;
        const juce::String* name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<size_t>(names.size()));
    for (const auto& name : names)
        keyed.push_back({name.toUpperCase(), &name});

    // Byte order of UTF-8 text is the order of its code points, so the raw bytes compare as the
    // characters do.
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& a, const Keyed& b)
              {
                  const auto order = std::strcmp(a.key.toRawUTF8(), b.key.toRawUTF8());
                  return order != 0 ? order < 0 : std::strcmp(a.name->toRawUTF8(), b.name->toRawUTF8()) < 0;
              });

    juce::StringArray sorted;
    sorted.ensureStorageAllocated(names.size());
    for (const auto& entry : keyed)
        sorted.add(*entry.name);
    return sorted;
}

// What juce::File::getFileNameWithoutExtension gives, worked out on the bare name rather than the
// whole path.
juce::String withoutExtension(const juce::String& fileName)
{
    const auto lastDot = fileName.lastIndexOfChar('.');
    return lastDot > 0 ? fileName.substring(0, lastDot) : fileName;
}

enum class EntryKind
{
    folder,
    file,
    link,
    other
};

// The listing itself tells the kind of almost every entry, so a walk costs no system call per file;
// file systems that do not report kinds are asked per entry.
EntryKind kindOf(int folderDescriptor, const dirent& entry)
{
    switch (entry.d_type)
    {
    case DT_DIR:
        return EntryKind::folder;
    case DT_REG:
        return EntryKind::file;
    case DT_LNK:
        return EntryKind::link;
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::other;
    }

    struct stat info
    {
    };
    if (fstatat(folderDescriptor, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::other;
    if (S_ISDIR(info.st_mode))
        return EntryKind::folder;
    if (S_ISREG(info.st_mode))
        return EntryKind::file;
    return S_ISLNK(info.st_mode) ? EntryKind::link : EntryKind::other;
}

bool linkLeadsToFile(int folderDescriptor, const char* name)
{
    struct stat info
    {
    };
    return fstatat(folderDescriptor, name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

class FolderListing
{
public:
    explicit FolderListing(const juce::File& folder) : handle(opendir(folder.getFullPathName().toRawUTF8()))
    {
    }
    ~FolderListing()
    {
        if (handle != nullptr)
            closedir(handle);
    }
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    const dirent* next() { return handle != nullptr ? readdir(handle) : nullptr; }
    int descriptor() const { return dirfd(handle); }

private:
    DIR* handle;
};

bool isSelfOrParent(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

class TreeReader
{
public:
    TreeReader(const juce::File& root, const juce::String& presetExtension)
        : realRoot(realLocation(toPath(root))), extension(presetExtension),
          extensionBytes(presetExtension.toStdString())
    {
    }

    void readFolder(PresetFolderTree& tree) const
    {
        juce::StringArray files;
        juce::StringArray folders;
        listFolder(tree.folder, files, folders);

        // Entry names hold no separator, so the child paths need no checking.
        const auto prefix = tree.folder.getFullPathName() + juce::File::getSeparatorString();
        tree.presets.ensureStorageAllocated(files.size());
        tree.presetNames.ensureStorageAllocated(files.size());
        for (const auto& name : sortedByName(files))
        {
            tree.presets.add(juce::File::createFileWithoutCheckingPath(prefix + name));
            tree.presetNames.add(withoutExtension(name));
        }

        for (const auto& name : sortedByName(folders))
        {
            auto& child = tree.subfolders.emplace_back();
            child.folder = juce::File::createFileWithoutCheckingPath(prefix + name);
            readFolder(child);
        }
    }

private:
    void listFolder(const juce::File& folder, juce::StringArray& files, juce::StringArray& folders) const
    {
        FolderListing listing(folder);
        while (const auto* entry = listing.next())
        {
            const char* name = entry->d_name;
            if (isSelfOrParent(name))
                continue;

            switch (kindOf(listing.descriptor(), *entry))
            {
            case EntryKind::folder:
                folders.add(juce::CharPointer_UTF8(name));
                break;
            case EntryKind::file:
                if (hasPresetExtension(name))
                    files.add(juce::CharPointer_UTF8(name));
                break;
            case EntryKind::link:
                if (hasPresetExtension(name) && linkLeadsToFile(listing.descriptor(), name) &&
                    isStrictlyBelow(realRoot, realLocation(toPath(folder.getChildFile(name)))))
                    files.add(juce::CharPointer_UTF8(name));
                break;
            case EntryKind::other:
                break;
            }
        }
    }

    // Tested on the raw name, so entries that are not presets cost no string.
    bool hasPresetExtension(const char* fileName) const
    {
        if (!juce::File::areFileNamesCaseSensitive())
            return juce::String(juce::CharPointer_UTF8(fileName)).endsWithIgnoreCase(extension);

        const auto length = std::strlen(fileName);
        return length >= extensionBytes.size() &&
               std::memcmp(fileName + length - extensionBytes.size(), extensionBytes.data(),
                           extensionBytes.size()) == 0;
    }

    const fs::path realRoot;
    const juce::String extension;
    const std::string extensionBytes;
};
} // namespace

PresetFolderTree PresetFolderTree::read(const juce::File& root, const juce::String& extension)
{
    PresetFolderTree tree;
    tree.folder = root;
    TreeReader(root, extension).readFolder(tree);
    return tree;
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

int PresetFolderTree::findInLibraryOrder(const juce::String& presetName) const
{
    if (const auto position = presetNames.indexOf(presetName); position >= 0)
        return position;

    auto presetsBefore = presets.size();
    for (const auto& subfolder : subfolders)
    {
        if (const auto position = subfolder.findInLibraryOrder(presetName); position >= 0)
            return presetsBefore + position;
        presetsBefore += subfolder.countPresets();
    }
    return -1;
}

int PresetFolderTree::countPresets() const
{
    auto count = presets.size();
    for (const auto& subfolder : subfolders)
        count += subfolder.countPresets();
    return count;
}
