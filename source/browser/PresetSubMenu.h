#pragma once

#include "presets/FavoritesManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The presets of one category, shown as a desktop window to the right of the category menu. Each row
// has a radio-style mark, the name, an orange check badge on the current preset and a heart that
// toggles the favourite. A click on a row, or Return, chooses the preset; the list reports its
// preset number. A click never takes the keyboard focus: the category menu hands it over.
// Lengths are pixels of the list window.
class PresetSubMenu : public juce::Component, public juce::Timer, public juce::ScrollBar::Listener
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
    ~PresetSubMenu() override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;
    void timerCallback() override;
    void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;

    // Replaces the rows, sizes the list (270 wide, at most 300 high), scrolls to the top and follows
    // the pointer for about 320 ms; the current preset's row then becomes the selection.
    void setItems(std::vector<MenuItem> rows);
    void updateScrollBar();

    // The row at a y in list pixels (the top margin counts as row 0), or -1.
    int rowAt(int y) const;
    // The 16 x 16 heart square of a row, in list pixels.
    juce::Rectangle<int> heartZone(int row) const;

    std::function<void(int)> onPresetSelected;
    std::function<void()> onBack;
    std::function<void()> onCloseAll;
    std::function<void(juce::File)> onHeartClicked;

    std::vector<MenuItem> items;
    int hoveredIndex = -1;
    int selectedIndex = -1;
    int timerTicks = 0;
    int heartHoveredIndex = -1;
    juce::Font font{juce::Font().withExtraKerningFactor(0.08f)};
    const int rowHeight = 32;
    const int listMargin = 7;
    const int maxHeight = 300;
    FavoritesManager* favoritesManager = nullptr;
    juce::ScrollBar scrollBar{true};
    int scrollOffset = 0;
    int contentHeight = listMargin * 2;

private:
    int contentWidth() const;
    int rowTop(int row) const { return listMargin + rowHeight * row - scrollOffset; }
    bool isRow(int row) const { return row >= 0 && row < static_cast<int>(items.size()); }
    int highlightedRow() const { return selectedIndex >= 0 ? selectedIndex : hoveredIndex; }
    void scrollRowIntoView(int row);
    void followPointer();
    void chooseByKey(bool skipCurrent);
    void paintRow(juce::Graphics& g, int row, int contentW);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetSubMenu)
};
