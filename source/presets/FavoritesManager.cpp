#include "presets/FavoritesManager.h"

#include <algorithm>

namespace
{
constexpr int maxLineBytes = 1 << 16;

// White space and byte-order marks (an editor may put one at the start of the file) are trimmed from
// both ends, so an entry never starts with either and a saved list reads back unchanged.
juce::String trimmed(juce::String line)
{
    const auto byteOrderMark = juce::String::charToString(0xfeff);
    for (;;)
    {
        auto next = line.trim().trimCharactersAtStart(byteOrderMark).trimCharactersAtEnd(byteOrderMark);
        if (next == line)
            return line;
        line = std::move(next);
    }
}

// The entries of a favourites file: UTF-8 text; any of CR LF, LF or CR ends a line; each line is
// trimmed; empty lines are skipped.
juce::StringArray readEntries(const char* text, size_t size)
{
    const auto* end = text + size;

    // Lines are cut on the raw bytes: CR and LF never occur inside a UTF-8 sequence. A line that is
    // not valid UTF-8 is skipped, because JUCE's text functions can read past the end of a string
    // that stops inside a multi-byte sequence; so is a line too long to be a preset's path.
    juce::StringArray entries;
    while (text < end)
    {
        const auto* lineEnd = std::find_if(text, end, [](char c) { return c == '\r' || c == '\n'; });
        const auto length = static_cast<int>(std::min<std::ptrdiff_t>(lineEnd - text, maxLineBytes));
        if (length < maxLineBytes && juce::CharPointer_UTF8::isValidString(text, length))
            if (const auto entry = trimmed(juce::String::fromUTF8(text, length)); entry.isNotEmpty())
                entries.add(entry);
        text = lineEnd == end ? end : lineEnd + 1;
    }
    return entries;
}
} // namespace

FavoritesManager::FavoritesManager(juce::File libraryRoot)
    : rootFolder(std::move(libraryRoot)), favoritesFile(rootFolder.getChildFile(favoritesFileName))
{
    juce::MemoryBlock content;
    if (favoritesFile.existsAsFile() && favoritesFile.loadFileAsData(content))
        favorites = readEntries(static_cast<const char*>(content.getData()), content.getSize());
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
