#pragma once

#include "processor/PluginProcessor.h"
#include "presets/ProcessorPresetManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace presetstest
{
// A fresh folder below the system's temporary folder, removed with its contents (links are removed,
// never followed).
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("vor38-presets-test", {}, false))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File folder;
};

// Points HOME at a temporary folder for the object's life, so a processor's preset library (which
// lives below the user's application-data folder) never lands in a real user's folder, also when
// the test binary is run by hand.
class ScopedHome
{
public:
    ScopedHome()
    {
        if (const char* home = std::getenv("HOME"))
            previousHome = home;
        setenv("HOME", homeFolder.folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        if (previousHome)
            setenv("HOME", previousHome->c_str(), 1);
        else
            unsetenv("HOME");
    }

    juce::File folder() const { return homeFolder.folder; }

private:
    TemporaryFolder homeFolder;
    std::optional<std::string> previousHome;
};

// A processor in a temporary HOME and a preset library in a temporary folder; "outside" is a sibling
// of the library for targets that must be refused.
class PresetLibraryTest : public testing::Test
{
protected:
    ProcessorPresetManager& openStore()
    {
        store = std::make_unique<ProcessorPresetManager>(processor, processor.apvts, library,
                                                         ProcessorPresetManager::defaultPresetExtension);
        return *store;
    }

    juce::File writeFile(const juce::String& relativePath, const juce::String& content = "not a state")
    {
        const auto file = library.getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(content);
        return file;
    }

    juce::MemoryBlock stateBlob()
    {
        juce::MemoryBlock blob;
        processor.getStateInformation(blob);
        return blob;
    }

    void setCurrentPreset(const juce::String& name, bool modified)
    {
        processor.apvts.state.setProperty("Current_Selected_Preset", name, nullptr);
        processor.apvts.state.setProperty("Preset_Has_Been_Modified", modified, nullptr);
    }

    juce::String currentName() const
    {
        return processor.apvts.state.getProperty("Current_Selected_Preset").toString();
    }

    bool modifiedFlag() const { return processor.apvts.state.getProperty("Preset_Has_Been_Modified"); }

    static juce::MemoryBlock contentOf(const juce::File& file)
    {
        juce::MemoryBlock content;
        file.loadFileAsData(content);
        return content;
    }

    ScopedHome home;
    TemporaryFolder scratch;
    const juce::File library = scratch.folder.getChildFile("Library");
    const juce::File outside = scratch.folder.getChildFile("Outside");
    QuarvelAudioProcessor processor;
    std::unique_ptr<ProcessorPresetManager> store;
};
} // namespace presetstest
