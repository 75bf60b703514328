// The walks behind every refresh of the preset box: scanPresetDirectory plus getCurrentPresetIndex on
// a library of 2,000 presets in 40 category folders, with 20 favourites. They run on the message
// thread, so together they must stay well under one frame (16.7 ms at 60 Hz).

#include "presets/PresetFolderTree.h"
#include "processor/PluginProcessor.h"
#include "presets/PresetLibraryScan.h"
#include "presets/ProcessorPresetManager.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <memory>

namespace
{
// 40 folders of 50 files make the 2,000-preset library. The favourites below name every even
// category up to 38 and Preset 7, so both counts must stay above those numbers for all 20
// favourites to name real files.
constexpr int categoryCount = 40;
constexpr int presetsPerCategory = 50;

// Builds a throwaway preset library and the processor and store that read it. The destructor
// resets the store before the processor it was built from, and removes the folder last.
class LargeLibrary
{
public:
    LargeLibrary()
    {
        // The processor keeps its own library below HOME: keep it inside the scratch folder too.
        setenv("HOME", scratch.getChildFile("home").getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<QuarvelAudioProcessor>();

        for (int category = 0; category < categoryCount; ++category)
        {
            const auto folder = library().getChildFile("Category " + juce::String(category));
            folder.createDirectory();
            // Files are named Category N/Preset M.mvpreset, the same relative form the favourite
            // entries use.
            for (int preset = 0; preset < presetsPerCategory; ++preset)
                folder.getChildFile("Preset " + juce::String(preset) + ".mvpreset").replaceWithText("state");
        }

        // Built only after all 2,000 files exist.
        store = std::make_unique<ProcessorPresetManager>(*processor, processor->apvts, library(),
                                                         ProcessorPresetManager::defaultPresetExtension);
        // Favourites go to categories 0, 2, 4 … 38, twenty entries in all.
        for (int category = 0; category < 20; ++category)
            store->favoritesManager->favorites.add("Category " + juce::String(category * 2) +
                                                   "/Preset 7.mvpreset");

        // The name "Preset 9" exists in every category, so the current preset matches 40 files.
        store->valueTreeState.state.setProperty(store->currentPresetId, "Preset 9", nullptr);
    }

    ~LargeLibrary()
    {
        store.reset();
        processor.reset();
        scratch.deleteRecursively();
    }

    juce::File library() const { return scratch.getChildFile("Library"); }

    // The name is one not yet on disk, so a leftover folder from an earlier run is never reused.
    // The constructor body depends on it being set first.
    const juce::File scratch = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                   .getNonexistentChildFile("vor38-preset-benchmark", {}, false);
    std::unique_ptr<QuarvelAudioProcessor> processor;
    std::unique_ptr<ProcessorPresetManager> store;
};

// Built in main, inside JUCE's lifetime.
LargeLibrary* largeLibraryInUse = nullptr;

// Valid only once main has set largeLibraryInUse. The benchmark bodies run after that, so they may
// call this.
LargeLibrary& largeLibrary()
{
    return *largeLibraryInUse;
}

// Returns the sum of both outputs so neither walk can be optimised away. For example, 2,000
// presets counted and no match (index still -1) give 1999.
int scan(const ProcessorPresetManager& store)
{
    std::vector<PresetCategoryItem> categories;
    int presetCount = 0;
    int currentPresetIndex = -1;
    scanPresetDirectory(store, store.presetFolder, store.presetExtension, categories, presetCount,
                        currentPresetIndex, "Preset 9*");
    return presetCount + currentPresetIndex;
}

void scanPresetDirectoryBenchmark(benchmark::State& state)
{
    const auto& store = *largeLibrary().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(scan(store));
}

void getCurrentPresetIndexBenchmark(benchmark::State& state)
{
    const auto& store = *largeLibrary().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(getCurrentPresetIndex(store));
}

// Both walks in one iteration, as a refresh does.
void refreshBenchmark(benchmark::State& state)
{
    const auto& store = *largeLibrary().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(scan(store) + getCurrentPresetIndex(store));
}

// The whole tree read with each folder listing this platform builds; the scan uses the first.
void registerTreeReadBenchmarks()
{
    // Any listing other than posix is labelled standardLibrary.
    for (const auto listing : PresetFolderTree::availableListings())
    {
        const auto* name = listing == PresetFolderTree::FolderListing::posix
                               ? "PresetFolderTree::read/posix"
                               : "PresetFolderTree::read/standardLibrary";
        // The lambda captures listing by value, so each registered case keeps its own listing.
        benchmark::RegisterBenchmark(
            name,
            [listing](benchmark::State& state)
            {
                const auto& store = *largeLibrary().store;
                for (auto _ : state)
                    benchmark::DoNotOptimize(
                        PresetFolderTree::read(store.presetFolder, store.presetExtension, listing)
                            .countPresets());
            })
            ->Unit(benchmark::kMillisecond);
    }
}

// Registered before main runs, but the bodies touch the library only when they are run.
BENCHMARK(scanPresetDirectoryBenchmark)->Unit(benchmark::kMillisecond);
BENCHMARK(getCurrentPresetIndexBenchmark)->Unit(benchmark::kMillisecond);
BENCHMARK(refreshBenchmark)->Name("scanPresetDirectory+getCurrentPresetIndex")->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    // Declared after the initialiser, so it is destroyed first, while JUCE is still running.
    LargeLibrary library;
    largeLibraryInUse = &library;
    // Registered before Initialize, so command-line filters also apply to these cases.
    registerTreeReadBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
