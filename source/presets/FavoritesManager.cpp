#include "presets/FavoritesManager.h"

FavoritesManager::FavoritesManager(juce::File libraryRoot)
    : rootFolder(std::move(libraryRoot)), favoritesFile(rootFolder.getChildFile(favoritesFileName))
{
    if (!favoritesFile.existsAsFile())
        return;

    // Any of CR LF, LF or CR ends a line; hand-edited files may carry stray blanks and empty lines.
    for (const auto& line : juce::StringArray::fromLines(favoritesFile.loadFileAsString()))
        if (const auto entry = line.trim(); entry.isNotEmpty())
            favorites.add(entry);
}

bool FavoritesManager::isFavorite(const juce::File& presetFile) const
{
    return favorites.contains(presetFile.getRelativePathFrom(rootFolder));
}

void FavoritesManager::saveFavorites()
{
    juce::String text;
    for (const auto& entry : favorites)
        text << entry << '\n';

    // replaceWithText writes a hidden temporary file and moves it over the target, so a reader never
    // sees a half-written list.
    favoritesFile.replaceWithText(text, false, false, "\r\n");
}

void FavoritesManager::toggleFavorite(const juce::File& presetFile)
{
    const auto entry = presetFile.getRelativePathFrom(rootFolder);

    // removeString drops every equal entry, so one click also clears a preset listed twice.
    if (favorites.contains(entry))
        favorites.removeString(entry);
    else
        favorites.add(entry);

    saveFavorites();
}
