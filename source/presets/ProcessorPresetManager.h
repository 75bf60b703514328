#pragma once

#include "presets/FavoritesManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The preset library of one plug-in instance on disk. A preset file holds exactly the processor's
// state blob; the store keeps two bookkeeping properties on the root of the parameter state tree
// ("Current_Selected_Preset" and "Preset_Has_Been_Modified"), so they travel inside every saved
// state. It talks to the processor only through the state blob and those two properties.
class ProcessorPresetManager
{
public:
    static constexpr const char* defaultPresetExtension = ".mvpreset";
    static constexpr const char* defaultPresetName = "Default";

    // userApplicationDataDirectory / "Application Support" / "ZV Presets" / "VOR38". These folder names
    // are shared with existing libraries and never change.
    static juce::File defaultPresetFolder();

    // Creates the folder when missing, names the current preset "Default" (not modified), reads the
    // favourites and writes "Default" + extension holding the current state unless that file exists.
    ProcessorPresetManager(juce::AudioProcessor& processor,
                           juce::AudioProcessorValueTreeState& valueTreeState, juce::File presetFolder,
                           juce::String presetExtension);
    ~ProcessorPresetManager();

    // Writes the current state to the target through a temporary file beside it, so a failed write
    // leaves an existing preset intact and the current name and modified flag unchanged. An empty
    // target lets the user pick the file; any other target must lie inside the preset folder.
    void savePresetInternal(juce::File target);

    // Hands the file's bytes to the processor's state restore and names the current preset after the
    // file. An empty path, or a missing file inside the preset folder, lets the user pick the file;
    // a file outside the preset folder is refused.
    void loadPreset(juce::File source);

    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    const juce::Identifier presetModifiedId{"Preset_Has_Been_Modified"};
    const juce::Identifier currentPresetId{"Current_Selected_Preset"};
    const juce::File presetFolder;
    const juce::String presetExtension;
    std::unique_ptr<FavoritesManager> favoritesManager;

private:
    void setCurrentPreset(const juce::String& name);
    bool writeStateTo(const juce::File& target);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProcessorPresetManager)
};
