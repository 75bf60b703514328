#pragma once

#include "browser/ModernPresetSelector.h"
#include "presets/ProcessorPresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The editor's preset area: hosts the preset box and does the library work behind it. It feeds the
// box the menu rows and the current preset number from a fresh scan, loads a preset chosen by
// number, steps to the previous or next preset (wrapping around), wires the menu's hearts to the
// favourites, and polls the two preset properties every 500 ms so the box follows changes made
// elsewhere (a host restoring its project, A/B compare). The disk is the only source of truth.
class ModernPresetSelectorWrapper : public juce::Component, public juce::Timer
{
public:
    using CategoryItem = ModernPresetMenu::CategoryItem;

    static constexpr int pollIntervalMs = 500;

    // The store may be null: the box then shows "Init" over an empty menu.
    explicit ModernPresetSelectorWrapper(ProcessorPresetManager* presetManager,
                                         std::function<void()> onPresetChanged = {});
    ~ModernPresetSelectorWrapper() override;

    void resized() override;
    void timerCallback() override;
    // Screen readers see the box inside, not this frame around it.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Rescans the library and updates the box's rows, current number and text.
    void refresh();

    // The library scan (see presets/PresetLibraryScan.h), as the menus and commands use it.
    void scanPresetDirectory(const juce::File& root, const juce::String& extension,
                             std::vector<CategoryItem>& categories, int& presetCount, int& currentPresetIndex,
                             const juce::String& currentDisplayName) const;
    static void collectAllPresets(const juce::File& folder, const juce::String& extension,
                                  juce::Array<juce::File>& output);
    int getCurrentPresetIndex() const;

    // Gives the open menu and its list the favourites and the heart handler.
    void setupHeartClickHandler(FavoritesManager* favorites);

    void selectPreviousPreset();
    void selectNextPreset();

    // "Current_Selected_Preset", followed by "*" while the preset is marked modified.
    juce::String currentDisplayName() const;

    ModernPresetSelector selector;
    ProcessorPresetManager* const presetManager;
    std::function<void()> onPresetChanged;
    juce::String lastShownName;

private:
    void selectPresetNumber(int presetNumber);
    void loadPresetAt(int position);
    juce::Array<juce::File> allPresets() const;
    void toggleFavoriteFromMenu(FavoritesManager& favorites, const juce::File& preset);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernPresetSelectorWrapper)
};
