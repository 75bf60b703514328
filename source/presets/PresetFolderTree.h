#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One folder of a preset library as read from disk: the preset files directly inside it and its
// sub-folders, each list sorted by name case-insensitively (juce::String::compareIgnoreCase).
//
// Folder links are not followed: a linked folder inside the library is walked at its real place
// anyway, and one outside must never be reached (the delete command deletes what the walk finds).
// So a link back to an ancestor cannot make a walk endless. A link to a preset file is listed when
// the file it leads to lies inside the library.
struct PresetFolderTree
{
    juce::File folder;
    juce::Array<juce::File> presets;
    // Each preset's file name without its extension, the name menus show; parallel to presets.
    juce::StringArray presetNames;
    std::vector<PresetFolderTree> subfolders;

    // How folders are listed. The POSIX calls, where the system has them, tell each entry's kind
    // from the listing itself, so a walk costs no system call per file; std::filesystem builds on
    // every platform. Both give the same tree.
    enum class FolderListing
    {
        posix,
        standardLibrary
    };
    // The listings this platform builds, fastest first. Elsewhere than POSIX systems, posix reads
    // as standardLibrary.
    static std::vector<FolderListing> availableListings();

    // Reads the whole tree below root, every level, with the fastest listing. A missing or
    // unreadable root gives an empty tree.
    static PresetFolderTree read(const juce::File& root, const juce::String& extension);
    static PresetFolderTree read(const juce::File& root, const juce::String& extension,
                                 FolderListing listing);

    // True when location, with every link resolved, lies strictly below root (with its links resolved).
    static bool liesInside(const juce::File& root, const juce::File& location);

    // Library order: this folder's presets, then each sub-folder's library order, depth first.
    void appendInLibraryOrder(juce::Array<juce::File>& output) const;
    // The position of the first preset in library order with that name, or -1.
    int findInLibraryOrder(const juce::String& presetName) const;
    int countPresets() const;
};
