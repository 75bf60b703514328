/*
 * Implements the preset area around the box. The constructor wires the box's choice and
 * menu-created callbacks, fills the box once and starts a 500 ms poll that rescans only when the
 * shown name changes. refresh scans the library and hands the box its rows, the current preset
 * number and the text to show. Presets are loaded by their position in a freshly collected list,
 * and previous and next wrap around that list. Toggling a heart rescans at once and rebuilds the
 * open category's list in the menu.
 */
#include "browser/PresetBox.h"

#include "presets/PresetLibraryScan.h"

namespace
{
// Shown by the box whenever the current name is empty, including when there is no store.
constexpr const char* emptyNameText = "Init";
}

ModernPresetSelectorWrapper::ModernPresetSelectorWrapper(ProcessorPresetManager* store,
                                                         std::function<void()> presetChanged)
    : presetManager(store), onPresetChanged(std::move(presetChanged))
{
    addAndMakeVisible(selector);
    // A menu choice goes through selectPresetNumber, which loads the preset, notifies the owner
    // and refreshes the box.
    selector.onPresetSelected = [this](int presetNumber) { selectPresetNumber(presetNumber); };
    // The box creates its menu lazily, so the favourites can only be wired once the menu exists.
    selector.onMenuCreated = [this]
    {
        if (presetManager != nullptr)
            setupHeartClickHandler(presetManager->favoritesManager.get());
    };

    // lastShownName is still empty here, so the first poll that sees a non-empty name rescans once
    // more.
    refresh();
    startTimer(pollIntervalMs);
}

ModernPresetSelectorWrapper::~ModernPresetSelectorWrapper()
{
    // Stopped first so no poll runs against a half-destroyed area.
    stopTimer();
}

void ModernPresetSelectorWrapper::resized()
{
    selector.setBounds(getLocalBounds());
}

std::unique_ptr<juce::AccessibilityHandler> ModernPresetSelectorWrapper::createAccessibilityHandler()
{
    return createIgnoredAccessibilityHandler(*this);
}

juce::String ModernPresetSelectorWrapper::currentDisplayName() const
{
    if (presetManager == nullptr)
        return {};
    const auto& state = presetManager->valueTreeState.state;
    // Example: preset "Bass" with the modified flag set gives "Bass*".
    auto name = state.getProperty(presetManager->currentPresetId).toString();
    if (static_cast<bool>(state.getProperty(presetManager->presetModifiedId)))
        name << "*";
    return name;
}

void ModernPresetSelectorWrapper::refresh()
{
    // The shown name, star included, is what the scan receives to find the current preset's
    // number.
    const auto displayName = currentDisplayName();
    std::vector<CategoryItem> categories;
    int presetCount = 0;
    int currentNumber = -1;
    if (presetManager != nullptr)
        scanPresetDirectory(presetManager->presetFolder, presetManager->presetExtension, categories,
                            presetCount, currentNumber, displayName);

    selector.categories = std::move(categories);
    selector.currentIndex = currentNumber;
    selector.displayText = displayName.isEmpty() ? juce::String(emptyNameText) : displayName;
    selector.repaint();
}

void ModernPresetSelectorWrapper::timerCallback()
{
    // Only a change of the shown name triggers a rescan; presets added or removed on disk under an
    // unchanged name appear at the next refresh.
    if (const auto displayName = currentDisplayName(); displayName != lastShownName)
    {
        lastShownName = displayName;
        refresh();
    }
}

// Without a store the outputs stay as the caller set them, so refresh keeps its empty rows and -1.
void ModernPresetSelectorWrapper::scanPresetDirectory(const juce::File& root, const juce::String& extension,
                                                      std::vector<CategoryItem>& categories, int& presetCount,
                                                      int& currentPresetIndex,
                                                      const juce::String& currentDisplayName) const
{
    if (presetManager != nullptr)
        ::scanPresetDirectory(*presetManager, root, extension, categories, presetCount, currentPresetIndex,
                              currentDisplayName);
}

void ModernPresetSelectorWrapper::collectAllPresets(const juce::File& folder, const juce::String& extension,
                                                    juce::Array<juce::File>& output)
{
    ::collectAllPresets(folder, extension, output);
}

int ModernPresetSelectorWrapper::getCurrentPresetIndex() const
{
    return presetManager != nullptr ? ::getCurrentPresetIndex(*presetManager) : -1;
}

// A new collection on each call; the positions used by loadPresetAt and the stepping methods index
// this list.
juce::Array<juce::File> ModernPresetSelectorWrapper::allPresets() const
{
    juce::Array<juce::File> presets;
    if (presetManager != nullptr)
        collectAllPresets(presetManager->presetFolder, presetManager->presetExtension, presets);
    return presets;
}

void ModernPresetSelectorWrapper::loadPresetAt(int position)
{
    const auto presets = allPresets();
    // Out-of-range positions are ignored; a null store yields an empty list, so the load runs only
    // with a store.
    if (position >= 0 && position < presets.size())
        presetManager->loadPreset(presets.getReference(position));
}

void ModernPresetSelectorWrapper::selectPresetNumber(int presetNumber)
{
    loadPresetAt(presetNumber);
    // Runs only for a menu choice; stepping with previous or next does not call it.
    if (onPresetChanged)
        onPresetChanged();
    refresh();
}

void ModernPresetSelectorWrapper::selectNextPreset()
{
    const auto count = allPresets().size();
    if (count == 0)
        return;
    // Wraps to the first preset: with 5 presets, current 4 gives 0, and an unknown current (-1)
    // also gives 0.
    loadPresetAt((getCurrentPresetIndex() + 1) % count);
    refresh();
}

void ModernPresetSelectorWrapper::selectPreviousPreset()
{
    const auto count = allPresets().size();
    if (count == 0)
        return;
    const auto current = getCurrentPresetIndex();
    // Wraps to the last preset: with 5 presets, current 0 or unknown (-1) gives 4, and current 3
    // gives 2.
    loadPresetAt(current < 1 ? count - 1 : current - 1);
    refresh();
}

void ModernPresetSelectorWrapper::setupHeartClickHandler(FavoritesManager* favorites)
{
    auto* menu = selector.menu.get();
    if (menu == nullptr)
        return;

    menu->favoritesManager = favorites;
    // Before the menu has made its list, only the menu itself gets the favourites.
    if (menu->subMenu == nullptr)
        return;

    menu->subMenu->favoritesManager = favorites;
    // The handler holds the favourites pointer it was given; with a null pointer the hearts do
    // nothing.
    menu->subMenu->onHeartClicked = [this, favorites](juce::File preset)
    {
        if (favorites != nullptr)
            toggleFavoriteFromMenu(*favorites, preset);
    };
}

// The open category is rebuilt from a fresh scan, so the "Favorites" row gains or loses the preset
// at once; the box's own rows catch up at its next refresh. When the row vanished (the last
// favourite of a last row), its list closes rather than keep showing rows that are gone.
void ModernPresetSelectorWrapper::toggleFavoriteFromMenu(FavoritesManager& favorites,
                                                         const juce::File& preset)
{
    // The favourite toggles even when no list is open; the rebuild below only happens while a
    // category is open.
    favorites.toggleFavorite(preset);

    auto* menu = selector.menu.get();
    if (menu == nullptr || menu->expandedIndex < 0 || presetManager == nullptr)
        return;

    // Kept by index because replaceCategories swaps in new rows while keeping selection, open row
    // and scroll.
    const auto openRow = menu->expandedIndex;
    std::vector<CategoryItem> categories;
    int presetCount = 0;
    int currentNumber = -1;
    scanPresetDirectory(presetManager->presetFolder, presetManager->presetExtension, categories, presetCount,
                        currentNumber, currentDisplayName());
    menu->replaceCategories(std::move(categories), currentNumber);
    // Reopened by index: still valid if the rows did not shrink below it.
    if (openRow < static_cast<int>(menu->categories.size()))
        menu->showSubMenu(openRow);
    else
        menu->closeSubMenu();
}
