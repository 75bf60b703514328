#pragma once

#include "browser/ModernPresetMenu.h"
#include "ui/DimmedOverlay.h"
#include "ui/KeyboardFocus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The closed preset box in the editor's top bar: the current preset's name and a down chevron on a
// dark ground. A press opens the category menu as a window of its own right below the box, dims the
// editor (overlayParent) and, when the current preset belongs to a category, opens that category's
// list. The box owns the menu and the dimming layer and reports the chosen preset number.
// With the keyboard focus, Return or Alt+Down opens the menu, which takes the focus; closing it from
// the keyboard gives the focus back. Screen readers see a combo box whose value is the preset's name.
// Lengths are in the box's own units; the editor scales the box, not the menus.
class ModernPresetSelector : public juce::Component, public juce::Timer
{
public:
    using CategoryItem = ModernPresetMenu::CategoryItem;

    ModernPresetSelector();
    ~ModernPresetSelector() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void timerCallback() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    bool isMenuOpen() const;

    void showMenu();
    // Closes the menu and its list and removes the dimming layer; safe when nothing is open.
    void hideMenu();

    std::function<void(int)> onPresetSelected;
    std::function<void()> onMenuCreated;
    std::unique_ptr<ModernPresetMenu> menu;
    juce::String displayText{"Init"};
    juce::Path arrowPath;
    juce::Font font{55.0f};
    std::unique_ptr<DimmedOverlay> overlay;
    std::vector<CategoryItem> categories;
    int currentIndex = -1;
    juce::Component* overlayParent = nullptr;
    bool mouseWasDown = false;

private:
    FocusReturn focusReturn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernPresetSelector)
};
