// Feeds arbitrary bytes to the two readers of the preset library: the preset loader (a preset file
// holds a state blob) and the favourites reader ("Favorites.txt", edited by hand at times).
// A loaded file always names the current preset after itself and leaves the parameters in range;
// every favourites entry is one trimmed, non-empty line, and a saved list reads back unchanged.

#include "FuzzEnvironment.h"
#include "processor/PluginProcessor.h"
#include "presets/FavoritesManager.h"
#include "presets/ProcessorPresetManager.h"

#include <cmath>
#include <cstdint>

namespace
{
struct Fixture
{
    Fixture() { processor.getStateInformation(defaultState); }

    QuarvelAudioProcessor processor;
    juce::MemoryBlock defaultState;
    ProcessorPresetManager store{processor, processor.apvts,
                                 FuzzEnvironment::scratchFolder().getChildFile("library"),
                                 ProcessorPresetManager::defaultPresetExtension};
};

// Never destroyed, like JUCE itself in these processes.
Fixture& fixture()
{
    static auto* instance = new Fixture();
    return *instance;
}

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Exactly these bytes, also none: an empty file must exist, or the loader would ask the user for one.
void writeFile(const juce::File& file, const std::uint8_t* data, std::size_t size)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    check(out.openedOk() && out.write(data, size));
}

void loadAsPreset(const std::uint8_t* data, std::size_t size)
{
    auto& [processor, defaultState, store] = fixture();
    processor.setStateInformation(defaultState.getData(), static_cast<int>(defaultState.getSize()));

    const auto preset = store.presetFolder.getChildFile("Fuzzed" + store.presetExtension);
    writeFile(preset, data, size);
    store.loadPreset(preset);

    const auto& state = store.valueTreeState.state;
    check(state.getProperty(store.currentPresetId).toString() == "Fuzzed");
    check(!static_cast<bool>(state.getProperty(store.presetModifiedId)));
    for (const auto* parameter : processor.getParameters())
        check(std::isfinite(parameter->getValue()) && parameter->getValue() >= 0.0f &&
              parameter->getValue() <= 1.0f);
}

void readAsFavorites(const std::uint8_t* data, std::size_t size)
{
    const auto library = fixture().store.presetFolder;
    writeFile(library.getChildFile(FavoritesManager::favoritesFileName), data, size);

    FavoritesManager read(library);
    for (const auto& entry : read.favorites)
        check(entry.isNotEmpty() && entry == entry.trim() && !entry.containsAnyOf("\r\n"));

    read.saveFavorites();
    const FavoritesManager reread(library);
    check(reread.favorites == read.favorites);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzEnvironment::setUp();
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    loadAsPreset(data, size);
    readAsFavorites(data, size);
    return 0;
}
