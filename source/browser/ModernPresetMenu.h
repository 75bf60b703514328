#pragma once

#include "browser/PresetSubMenu.h"
#include "presets/PresetLibraryScan.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The category menu below the preset box, a desktop window of its own: a "CATEGORIES" header and
// one row per category of the library scan ("Favorites", the loose root presets, the category
// folders). Choosing a row opens its preset list (PresetSubMenu) to the right; the menu owns that
// list and relays the chosen preset number. Lengths are pixels of the menu window.
class ModernPresetMenu : public juce::Component, public juce::ScrollBar::Listener
{
public:
    using CategoryItem = PresetCategoryItem;

    static constexpr int menuWidth = 270;

    ModernPresetMenu();
    ~ModernPresetMenu() override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;
    void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;

    // Stores the callback and has the list run it, then close the list and the menu.
    void setOnPresetSelected(std::function<void(int)> callback);
    // Loads the rows: 270 wide, at most 350 high; hover, selection, open row and scroll reset.
    void setCategories(std::vector<CategoryItem> list, int currentPreset);
    // Selects the first row holding the current preset, scrolls it into view and opens its list.
    void autoExpandCurrentCategory();
    void showSubMenu(int row);
    void positionSubMenu(int row);
    // Hides the preset list and forgets the open row.
    void closeSubMenu();
    void updateScrollBar();

    // The row at a y in menu pixels, or -1 on the header and below the last row.
    int rowAt(int y) const;

    std::function<void()> onClose;
    std::unique_ptr<PresetSubMenu> subMenu;
    std::vector<CategoryItem> categories;
    int currentPresetIndex = -1;
    int hoveredIndex = -1;
    int selectedIndex = -1;
    int expandedIndex = -1;
    juce::Font font;
    std::function<void(int)> onPresetSelected;
    FavoritesManager* favoritesManager = nullptr;
    const int headerHeight = 36;
    const int rowHeight = 38;
    const int listMargin = 7;
    const int maxHeight = 350;
    bool keyboardNavigation = false;
    juce::ScrollBar scrollBar{true};
    int scrollOffset = 0;
    int contentHeight = 0;

private:
    int rowCount() const { return static_cast<int>(categories.size()); }
    bool isRow(int row) const { return row >= 0 && row < rowCount(); }
    bool holdsPresets(int row) const;
    int visibleHeight() const { return getHeight() - headerHeight; }
    int contentWidth() const;
    void scrollRowIntoView(int row);
    void closeAll();
    void returnFromSubMenu();
    void paintHeader(juce::Graphics& g, float w, float headerH);
    void paintRow(juce::Graphics& g, int row, int contentW);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernPresetMenu)
};
