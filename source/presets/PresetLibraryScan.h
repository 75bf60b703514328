#pragma once

#include "presets/ProcessorPresetManager.h"

#include <juce_core/juce_core.h>

#include <vector>

// The library scan behind the preset menus. The preset number of a preset file is its zero-based
// position in library order (see collectAllPresets); menus, the selection callback and previous/next
// all speak in preset numbers. Every call reads the disk again: nothing is cached.

// One row of the category menu; the three lists are parallel, entry k of each describes one preset.
struct PresetCategoryItem
{
    juce::String name;
    juce::StringArray presetNames;
    juce::Array<int> presetIndices;
    juce::Array<juce::File> presetFiles;
};

// Appends the folder's presets in library order: its own preset files sorted by path
// case-insensitively, then each sub-folder (sorted the same way) in turn, depth first.
void collectAllPresets(const juce::File& folder, const juce::String& extension,
                       juce::Array<juce::File>& output);

// Builds the menu rows: "Favorites" (when any favourite is a preset of the root or of a category
// folder), one row per root preset, then one row per first-level folder holding presets. Adds the
// number of those presets to presetCount and sets currentPresetIndex to the number of the last row
// entry whose name equals currentDisplayName without its trailing "*" marks.
void scanPresetDirectory(const ProcessorPresetManager& store, const juce::File& root,
                         const juce::String& extension, std::vector<PresetCategoryItem>& categories,
                         int& presetCount, int& currentPresetIndex, const juce::String& currentDisplayName);

// The preset number of the first file in library order named like the current preset, or -1.
int getCurrentPresetIndex(const ProcessorPresetManager& store);
