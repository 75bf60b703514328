#include "presets/PresetFolderTree.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

// The POSIX listing needs the entry kinds of readdir (d_type) and the *at calls, which every POSIX
// system JUCE builds for has; anywhere else the walk lists folders through std::filesystem.
#if JUCE_MAC || JUCE_IOS || JUCE_LINUX || JUCE_BSD || JUCE_ANDROID
#define VOR38_HAS_POSIX_LISTING 1
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#else
#define VOR38_HAS_POSIX_LISTING 0
#endif

namespace
{
namespace fs = std::filesystem;
using FolderListing = PresetFolderTree::FolderListing;

#if VOR38_HAS_POSIX_LISTING
constexpr auto fastestListing = FolderListing::posix;
#else
constexpr auto fastestListing = FolderListing::standardLibrary;
#endif

// Paths pass through UTF-8 both ways: a plain std::string would be read in the Windows code page.
fs::path toPath(const juce::File& file)
{
    const auto text = file.getFullPathName();
    return fs::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(text.toRawUTF8()), text.getNumBytesAsUTF8()));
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

// What a folder entry is, as the listing tells it: a link is a link, whatever it leads to.
enum class EntryKind
{
    folder,
    file,
    link,
    other
};

// One folder's entries, one at a time, without "." and "..". A missing or unreadable folder has
// none.
class FolderEntries
{
public:
    virtual ~FolderEntries() = default;

    // Moves to the next entry; false after the last.
    virtual bool next() = 0;
    // The entry's name in UTF-8, valid until the next call of next().
    virtual const char* name() const = 0;
    virtual EntryKind kind() const = 0;
    // For a link: whether it leads, through any further links, to a regular file.
    virtual bool linkLeadsToFile() const = 0;
};

#if VOR38_HAS_POSIX_LISTING
class PosixFolderEntries final : public FolderEntries
{
public:
    explicit PosixFolderEntries(const juce::File& folder)
        : handle(opendir(folder.getFullPathName().toRawUTF8()))
    {
    }
    ~PosixFolderEntries() override
    {
        if (handle != nullptr)
            closedir(handle);
    }
    PosixFolderEntries(const PosixFolderEntries&) = delete;
    PosixFolderEntries& operator=(const PosixFolderEntries&) = delete;

    bool next() override
    {
        do
            entry = handle != nullptr ? readdir(handle) : nullptr;
        while (entry != nullptr && isSelfOrParent(entry->d_name));
        return entry != nullptr;
    }

    const char* name() const override { return entry->d_name; }

    // The listing itself tells the kind of almost every entry, so a walk costs no system call per
    // file; file systems that do not report kinds are asked per entry.
    EntryKind kind() const override
    {
        switch (entry->d_type)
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
        if (fstatat(dirfd(handle), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return EntryKind::other;
        if (S_ISDIR(info.st_mode))
            return EntryKind::folder;
        if (S_ISREG(info.st_mode))
            return EntryKind::file;
        return S_ISLNK(info.st_mode) ? EntryKind::link : EntryKind::other;
    }

    bool linkLeadsToFile() const override
    {
        struct stat info
        {
        };
        return fstatat(dirfd(handle), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
    }

private:
    static bool isSelfOrParent(const char* name)
    {
        return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
    }

    DIR* handle;
    const dirent* entry = nullptr;
};
#endif

class StandardFolderEntries final : public FolderEntries
{
public:
    // A folder that cannot be opened leaves an error and the end iterator.
    explicit StandardFolderEntries(const juce::File& folder) : position(toPath(folder), error) {}

    bool next() override
    {
        if (started)
            position.increment(error);
        started = true;
        if (error || position == fs::directory_iterator())
            return false;

        const auto utf8 = position->path().filename().u8string();
        currentName.assign(reinterpret_cast<const char*>(utf8.data()), utf8.size());
        return true;
    }

    const char* name() const override { return currentName.c_str(); }

    // The entry's own kind, not its target's: a Windows junction (a folder link that is not a
    // symbolic link) is neither a folder nor a link here, so it is never walked.
    EntryKind kind() const override
    {
        std::error_code statusError;
        switch (position->symlink_status(statusError).type())
        {
        case fs::file_type::directory:
            return EntryKind::folder;
        case fs::file_type::regular:
            return EntryKind::file;
        case fs::file_type::symlink:
            return EntryKind::link;
        default:
            return EntryKind::other;
        }
    }

    bool linkLeadsToFile() const override
    {
        std::error_code statusError;
        return position->status(statusError).type() == fs::file_type::regular;
    }

private:
    std::error_code error;
    fs::directory_iterator position;
    bool started = false;
    std::string currentName;
};

std::unique_ptr<FolderEntries> openFolder(FolderListing listing, const juce::File& folder)
{
#if VOR38_HAS_POSIX_LISTING
    if (listing == FolderListing::posix)
        return std::make_unique<PosixFolderEntries>(folder);
#else
    juce::ignoreUnused(listing);
#endif
    return std::make_unique<StandardFolderEntries>(folder);
}

class TreeReader
{
public:
    TreeReader(const juce::File& root, const juce::String& presetExtension, FolderListing folderListing)
        : realRoot(realLocation(toPath(root))), extension(presetExtension),
          extensionBytes(presetExtension.toStdString()), listing(folderListing)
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
        const auto entries = openFolder(listing, folder);
        while (entries->next())
        {
            const char* name = entries->name();
            switch (entries->kind())
            {
            case EntryKind::folder:
                folders.add(juce::CharPointer_UTF8(name));
                break;
            case EntryKind::file:
                if (hasPresetExtension(name))
                    files.add(juce::CharPointer_UTF8(name));
                break;
            case EntryKind::link:
                if (hasPresetExtension(name) && entries->linkLeadsToFile() &&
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
    const FolderListing listing;
};
} // namespace

std::vector<PresetFolderTree::FolderListing> PresetFolderTree::availableListings()
{
#if VOR38_HAS_POSIX_LISTING
    return {FolderListing::posix, FolderListing::standardLibrary};
#else
    return {FolderListing::standardLibrary};
#endif
}

PresetFolderTree PresetFolderTree::read(const juce::File& root, const juce::String& extension)
{
    return read(root, extension, fastestListing);
}

PresetFolderTree PresetFolderTree::read(const juce::File& root, const juce::String& extension,
                                        FolderListing listing)
{
    PresetFolderTree tree;
    tree.folder = root;
    TreeReader(root, extension, listing).readFolder(tree);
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
