#pragma once

#include "browser/PresetMenuList.h"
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
class ModernPresetMenu : public PresetMenuList
{
public:
    using CategoryItem = PresetCategoryItem;

    static constexpr int menuWidth = 270;

    ModernPresetMenu();

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    // Stores the callback and has the list run it, then close the list and the menu.
    void setOnPresetSelected(std::function<void(int)> callback);
    // Loads the rows: 270 wide, at most 350 high; hover, selection, open row and scroll reset.
    void setCategories(std::vector<CategoryItem> list, int currentPreset);
    // Swaps in a fresh scan of the same library, keeping selection, open row and scroll.
    void replaceCategories(std::vector<CategoryItem> list, int currentPreset);
    // Selects the first row holding the current preset, scrolls it into view and opens its list.
    void autoExpandCurrentCategory();
    void showSubMenu(int row);
    void positionSubMenu(int row);
    // Hides the preset list and forgets the open row.
    void closeSubMenu();

    std::function<void()> onClose;
    std::unique_ptr<PresetSubMenu> subMenu;
    std::vector<CategoryItem> categories;
    int currentPresetIndex = -1;
    int expandedIndex = -1;
    juce::Font font;
    std::function<void(int)> onPresetSelected;
    FavoritesManager* favoritesManager = nullptr;
    static constexpr int headerHeight = 36;
    static constexpr int listMargin = 7;
    static constexpr int maxHeight = 350;
    bool keyboardNavigation = false;

private:
    int rowCount() const override { return static_cast<int>(categories.size()); }
    bool rowKeyPressed(const juce::KeyPress& key) override;
    void selectOnFocus() override;
    void paintRow(juce::Graphics& g, int row, int rowsWidth) override;
    juce::String rowTitle(int row) const override;
    juce::String rowDescription(int row) const override;
    void pressRow(int row) override;
    bool rowExpanded(int row) const override;

    bool holdsPresets(int row) const;
    // Opens the row's preset list (a row that is open keeps it) and hands it the keyboard focus.
    void enterRow(int row);
    void closeAll();
    void returnFromSubMenu();
    void paintHeader(juce::Graphics& g, float w, float headerH);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernPresetMenu)
};
