#pragma once

#include "browser/PresetMenuList.h"
#include "presets/FavoritesManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The presets of one category, shown as a desktop window to the right of the category menu. Each row
// has a radio-style mark, the name, an orange check badge on the current preset and a heart that
// toggles the favourite. A click on a row, or Return, chooses the preset; the list reports its
// preset number. Space toggles the selected preset's favourite. A click never takes the keyboard
// focus: the category menu hands it over.
// Lengths are pixels of the list window.
class PresetSubMenu : public PresetMenuList, public juce::Timer
{
public:
    struct MenuItem
    {
        juce::String name;
        int presetIndex = -1;
        bool isCurrent = false;
        juce::File file;
        bool favourite = false;
    };

    static constexpr int listWidth = 270;

    PresetSubMenu();

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    // Replaces the rows, sizes the list (270 wide, at most 300 high), scrolls to the top and follows
    // the pointer for about 320 ms; the current preset's row then becomes the selection.
    void setItems(std::vector<MenuItem> rows);

    // The 16 x 16 heart square of a row, in list pixels.
    juce::Rectangle<int> heartZone(int row) const;

    std::function<void(int)> onPresetSelected;
    std::function<void()> onBack;
    std::function<void()> onCloseAll;
    std::function<void(juce::File)> onHeartClicked;

    std::vector<MenuItem> items;
    int timerTicks = 0;
    int heartHoveredIndex = -1;
    juce::Font font{juce::Font().withExtraKerningFactor(0.08f)};
    static constexpr int listMargin = 7;
    static constexpr int maxHeight = 300;
    FavoritesManager* favoritesManager = nullptr;

private:
    int rowCount() const override { return static_cast<int>(items.size()); }
    bool rowKeyPressed(const juce::KeyPress& key) override;
    void selectOnFocus() override;
    void paintRow(juce::Graphics& g, int row, int rowsWidth) override;
    juce::String rowTitle(int row) const override;
    juce::String rowDescription(int row) const override;
    void pressRow(int row) override;
    std::optional<bool> rowChecked(int row) const override;
    void toggleRow(int row) override;

    void followPointer();
    // Chooses the row's preset once the current event is done (a key's, a reader's press).
    void chooseLater(int row, bool skipCurrent);
    // The heart: asks the owner to toggle the favourite, then shows the answer.
    void toggleFavourite(int row);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetSubMenu)
};
