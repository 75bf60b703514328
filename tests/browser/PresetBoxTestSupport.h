#pragma once

#include "browser/PresetBox.h"

#include "../presets/PresetTestSupport.h"
#include "../support/ComponentTestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace presetboxtest
{
using testsupport::hasDisplay;
using testsupport::render;

#define VOR38_REQUIRE_DISPLAY()                                                                              \
    if (!presetboxtest::hasDisplay())                                                                        \
    GTEST_SKIP() << "needs an X display"

// Lets posted calls, timers and window messages run.
inline void pumpMessages(int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// A mouse event at a position in the component's own pixels, as the component would receive it.
inline juce::MouseEvent
mouseAt(juce::Component& component, juce::Point<int> position,
        juce::ModifierKeys mods = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier))
{
    return testsupport::mouseEvent(component, position.toFloat(), mods, 1, position.toFloat());
}

inline juce::MouseWheelDetails wheel(float deltaY)
{
    juce::MouseWheelDetails details{};
    details.deltaY = deltaY;
    return details;
}

inline juce::KeyPress key(int code, juce::ModifierKeys mods = {})
{
    return juce::KeyPress(code, mods, 0);
}

// Menu rows "Name" holding `presets` presets each, numbered on from `firstNumber`.
inline std::vector<PresetCategoryItem> categoryRows(const juce::StringArray& names, int presets = 1,
                                                    int firstNumber = 0)
{
    std::vector<PresetCategoryItem> rows;
    auto number = firstNumber;
    for (const auto& name : names)
    {
        PresetCategoryItem row{name, {}, {}, {}};
        for (int k = 0; k < presets; ++k)
        {
            row.presetNames.add(name + " " + juce::String(k + 1));
            row.presetIndices.add(number++);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

inline juce::StringArray numberedNames(const juce::String& prefix, int count)
{
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add(prefix + juce::String(i));
    return names;
}

// The example library behind a preset area: Default in the root, Bass with b and A, User with x,
// in library order Default (0), A (1), b (2), x (3). Every file holds a real state blob.
class PresetAreaTest : public presetstest::PresetLibraryTest
{
protected:
    void SetUp() override
    {
        openStore();
        savePreset("Bass/b");
        savePreset("Bass/A");
        savePreset("User/x");
        setCurrentPreset("Default", false);
    }

    // Writes the current state as library/<relativeName>.mvpreset (its folder is created).
    juce::File savePreset(const juce::String& relativeName)
    {
        const auto file = library.getChildFile(relativeName + ".mvpreset");
        file.getParentDirectory().createDirectory();
        file.replaceWithData(stateBlob().getData(), stateBlob().getSize());
        return file;
    }

    ModernPresetSelectorWrapper& openArea()
    {
        area = std::make_unique<ModernPresetSelectorWrapper>(store.get());
        area->setBounds(0, 0, 815, 160);
        return *area;
    }

    void TearDown() override { area.reset(); }

    std::unique_ptr<ModernPresetSelectorWrapper> area;
};
} // namespace presetboxtest
