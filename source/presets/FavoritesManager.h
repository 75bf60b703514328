#pragma once

#include <juce_core/juce_core.h>

// The user's favourite presets of one preset library, kept in "Favorites.txt" in the library root.
// An entry is a preset file's path relative to the root, compared exactly (case-sensitive); a preset
// that is moved or renamed keeps its stale entry, which then matches nothing.
class FavoritesManager
{
public:
    static constexpr const char* favoritesFileName = "Favorites.txt";

    // Reads the list from the root's "Favorites.txt"; a missing or unreadable file gives an empty list.
    explicit FavoritesManager(juce::File libraryRoot);

    bool isFavorite(const juce::File& presetFile) const;

    // Rewrites the whole file: UTF-8, one entry per line, every line ended by CR LF, 0 bytes for an
    // empty list. A failed write is not reported; the list in memory keeps its entries.
    void saveFavorites();

    // Removes every entry of the preset when it is a favourite, adds it otherwise, then saves.
    void toggleFavorite(const juce::File& presetFile);

    const juce::File rootFolder;
    const juce::File favoritesFile;
    // In the order the entries were added. Duplicates from a hand-edited file are kept.
    juce::StringArray favorites;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FavoritesManager)
};
