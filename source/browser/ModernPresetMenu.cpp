/*
 * Shows preset categories as rows in a popup and opens a second desktop window, PresetSubMenu,
 * beside the chosen row to list that category's presets. Row state lives in three indices, with -1
 * meaning none: hoveredIndex follows the pointer, selectedIndex follows keys and clicks, and
 * expandedIndex names the row whose sub-menu is open. The sub-menu is placed in screen
 * coordinates, so it is positioned at once only if this menu is showing; otherwise placement waits
 * for a callAsync. The sub-menu reports back through onBack, onCloseAll and onPresetSelected.
 * Picking a preset, pressing Escape or clicking outside the rows hides the sub-menu and then calls
 * onClose.
 */
#include "browser/ModernPresetMenu.h"

#include "browser/PresetMenuShapes.h"

#include <algorithm>

namespace
{
// Row height in pixels, passed to PresetMenuList; separators are drawn 37 px down each row.
constexpr int categoryRowHeight = 38;
// Horizontal gap between this menu's right edge and the sub-menu.
constexpr int subMenuGap = 5;

// Heart drawn before the Favorites row.
constexpr HeartShape menuHeart{7.2f, 2.7f, 1.8f, 4.5f, 8.1f};

// Acts only when the window is visible, so calling it on a sub-menu that is already hidden does
// nothing.
void hideFromDesktop(juce::Component& window)
{
    if (window.isVisible())
    {
        window.setVisible(false);
        window.removeFromDesktop();
    }
}
} // namespace

ModernPresetMenu::ModernPresetMenu() : PresetMenuList(headerHeight, categoryRowHeight, 0)
{
    // A click takes keyboard focus, so arrow keys work straight after a pointer click.
    setMouseClickGrabsKeyboardFocus(true);
    setTitle("Categories");
    setHelpText("Up and Down choose a category, Return or Right opens its presets, Escape closes the menu");

    // Back returns focus to this list; close-all closes the whole menu.
    subMenu = std::make_unique<PresetSubMenu>();
    subMenu->onBack = [this] { returnFromSubMenu(); };
    subMenu->onCloseAll = [this] { closeAll(); };
}

void ModernPresetMenu::setOnPresetSelected(std::function<void(int)> callback)
{
    onPresetSelected = std::move(callback);
    // Without a sub-menu, the callback is only stored.
    if (subMenu == nullptr)
        return;

    // The wrapper reads onPresetSelected when it runs, so a later call to this setter still takes
    // effect. After reporting, both windows close.
    subMenu->onPresetSelected = [this](int presetNumber)
    {
        if (onPresetSelected)
            onPresetSelected(presetNumber);
        closeSubMenu();
        closeAll();
    };
}

void ModernPresetMenu::setCategories(std::vector<CategoryItem> list, int currentPreset)
{
    categories = std::move(list);
    currentPresetIndex = currentPreset;

    // The window fits the header, two margins and the row content, up to maxHeight; its width is
    // always menuWidth and its position is kept.
    const auto height = juce::jmin(maxHeight, headerHeight + 2 * listMargin + rowsContentHeight());
    setBounds(getX(), getY(), menuWidth, height);

    // A new list invalidates every row index, so hover, selection, the open row and scrolling all
    // reset.
    hoveredIndex = -1;
    selectedIndex = -1;
    expandedIndex = -1;
    scrollOffset = 0;
    updateScrollBar();
    rowsChanged();
    repaint();
}

// Unlike setCategories, this keeps the size, the scroll position and the three row indices as they
// were.
void ModernPresetMenu::replaceCategories(std::vector<CategoryItem> list, int currentPreset)
{
    categories = std::move(list);
    currentPresetIndex = currentPreset;
    rowsChanged();
    repaint();
}

void ModernPresetMenu::autoExpandCurrentCategory()
{
    // Picks the first category that lists the current preset; if the preset appears in several
    // categories, only the first one opens.
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [this](const CategoryItem& row)
                                    { return row.presetIndices.contains(currentPresetIndex); });
    if (found == categories.end())
        return;

    const auto row = static_cast<int>(std::distance(categories.begin(), found));
    selectedIndex = row;
    hoveredIndex = -1;
    scrollRowIntoView(row);

    // The sub-menu opens on a later turn of the message loop. The SafePointer and the visibility
    // check drop the call if this menu was deleted or hidden in the meantime.
    juce::Component::SafePointer<ModernPresetMenu> safeThis(this);
    juce::MessageManager::callAsync(
        [safeThis, row]
        {
            if (safeThis == nullptr || !safeThis->isVisible())
                return;
            safeThis->showSubMenu(row);
            if (safeThis->subMenu->isVisible())
                safeThis->subMenu->grabKeyboardFocus();
        });
    repaint();
}

bool ModernPresetMenu::holdsPresets(int row) const
{
    // Empty categories never count, so clicks and keys never open a sub-menu for them.
    return isRow(row) && !categories[static_cast<size_t>(row)].presetIndices.isEmpty();
}

void ModernPresetMenu::closeSubMenu()
{
    if (subMenu != nullptr)
        hideFromDesktop(*subMenu);
    // expandedIndex is cleared even when there is no sub-menu, so painting stops marking the row.
    expandedIndex = -1;
    repaint();
}

void ModernPresetMenu::closeAll()
{
    // Only reports; hiding this menu is left to whatever set onClose.
    if (onClose)
        onClose();
}

void ModernPresetMenu::returnFromSubMenu()
{
    // Saved first, because closeSubMenu resets expandedIndex to -1.
    const auto openRow = expandedIndex;
    closeSubMenu();
    // Focus comes back here so the arrow keys act on the category list again.
    grabKeyboardFocus();
    if (isRow(openRow))
    {
        selectedIndex = openRow;
        hoveredIndex = -1;
        // The pointer may still rest on another row; its next small move must not take the selection.
        keyboardNavigation = true;
        repaint();
    }
}

void ModernPresetMenu::showSubMenu(int row)
{
    if (!isRow(row))
        return;

    // Switching rows hides the old window first; reopening the same row keeps the window and only
    // refills it.
    if (row != expandedIndex)
        closeSubMenu();
    expandedIndex = row;

    const auto& category = categories[static_cast<size_t>(row)];
    subMenu->setTitle("Presets in " + category.name);
    std::vector<PresetSubMenu::MenuItem> items;
    items.reserve(static_cast<size_t>(category.presetNames.size()));
    // presetIndices is read with the same k, so it must be at least as long as presetNames; a
    // shorter presetFiles list gives an empty File instead.
    for (int k = 0; k < category.presetNames.size(); ++k)
    {
        PresetSubMenu::MenuItem item;
        item.name = category.presetNames[k];
        item.presetIndex = category.presetIndices[k];
        item.isCurrent = item.presetIndex == currentPresetIndex;
        item.file = k < category.presetFiles.size() ? category.presetFiles[k] : juce::File();
        // An item is a favourite only when there is a manager and a real file, so items without a
        // file are never favourites.
        item.favourite = favoritesManager != nullptr && item.file != juce::File() &&
                         favoritesManager->isFavorite(item.file);
        items.push_back(std::move(item));
    }
    subMenu->setItems(std::move(items));

    // localAreaToGlobal gives usable screen coordinates only once this menu is showing; until
    // then, placement waits for a later message.
    if (isShowing())
    {
        positionSubMenu(row);
        return;
    }

    juce::Component::SafePointer<ModernPresetMenu> safeThis(this);
    juce::MessageManager::callAsync(
        [safeThis, row]
        {
            // Skipped if another row was opened meanwhile, so a stale call cannot move the window
            // to the wrong row.
            if (safeThis != nullptr && safeThis->isVisible() && safeThis->expandedIndex == row)
                safeThis->positionSubMenu(row);
        });
}

void ModernPresetMenu::positionSubMenu(int row)
{
    if (!isRow(row) || subMenu == nullptr)
        return;

    // The row's area in screen coordinates, because the sub-menu is its own desktop window.
    const auto rowArea = localAreaToGlobal(juce::Rectangle<int>(0, rowTop(row), getWidth(), rowHeight));
    // Added to the desktop once, as a temporary window; later calls reuse it.
    if (!subMenu->isOnDesktop())
        subMenu->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    subMenu->setVisible(true);
    // Placed 5 px right of the row and raised by its listMargin, keeping its own size; e.g. a row
    // at screen x 100 and 260 px wide puts the sub-menu at x 365.
    subMenu->setBounds(rowArea.getRight() + subMenuGap, rowArea.getY() - subMenu->listMargin,
                       subMenu->getWidth(), subMenu->getHeight());
    subMenu->toFront(false);
    subMenu->setAlwaysOnTop(true);
    repaint();
}

void ModernPresetMenu::mouseMove(const juce::MouseEvent& e)
{
    // The first pointer move after keyboard navigation is ignored, so a small nudge cannot steal
    // the key-chosen selection; later moves hover as usual.
    if (keyboardNavigation)
    {
        keyboardNavigation = false;
        return;
    }

    // hoverRow runs only when the pointer reaches a different row.
    if (const auto row = rowAt(e.y); row != hoveredIndex)
        hoverRow(row);
}

void ModernPresetMenu::mouseEnter(const juce::MouseEvent& e)
{
    if (const auto row = rowAt(e.y); row >= 0)
        hoverRow(row);
}

void ModernPresetMenu::mouseDown(const juce::MouseEvent& e)
{
    const auto row = rowAt(e.y);
    // A click that lands on no row closes both windows.
    if (row < 0)
    {
        closeSubMenu();
        closeAll();
        return;
    }
    // Clicks on empty categories do nothing.
    if (holdsPresets(row))
        showSubMenu(row);
}

bool ModernPresetMenu::rowKeyPressed(const juce::KeyPress& key)
{
    // Right and Return open the highlighted row and move focus into its list. Left is consumed and
    // does nothing. Other keys return false so the caller handles them.
    if (key.isKeyCode(juce::KeyPress::rightKey) || key.isKeyCode(juce::KeyPress::returnKey))
    {
        enterRow(highlightedRow());
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::leftKey))
        return true;
    if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        closeSubMenu();
        closeAll();
        return true;
    }
    return false;
}

void ModernPresetMenu::enterRow(int row)
{
    if (!holdsPresets(row))
        return;
    // A row that is open already keeps its list; the key then only moves into it.
    if (row != expandedIndex || !subMenu->isVisible())
        showSubMenu(row);
    // showSubMenu may defer the window, and in that case focus stays here.
    if (subMenu->isVisible())
        subMenu->grabKeyboardFocus();
}

void ModernPresetMenu::selectOnFocus()
{
    // Gaining focus with nothing selected selects the first row, giving the arrow keys a starting
    // point; an empty list stays unselected.
    if (selectedIndex < 0 && rowCount() > 0)
    {
        selectedIndex = 0;
        hoveredIndex = -1;
    }
}

juce::String ModernPresetMenu::rowTitle(int row) const
{
    return isRow(row) ? categories[static_cast<size_t>(row)].name : juce::String();
}

juce::String ModernPresetMenu::rowDescription(int row) const
{
    if (!isRow(row))
        return {};
    // E.g. 1 gives "1 preset" and 0 gives "0 presets".
    const auto presets = categories[static_cast<size_t>(row)].presetIndices.size();
    return juce::String(presets) + (presets == 1 ? " preset" : " presets");
}

void ModernPresetMenu::pressRow(int row)
{
    if (!isRow(row))
        return;
    // Selects the row, then enterRow opens it only if it holds presets.
    selectedIndex = row;
    hoveredIndex = -1;
    repaint();
    enterRow(row);
}

bool ModernPresetMenu::rowExpanded(int row) const
{
    // Both conditions are needed, because expandedIndex is set before the window appears when
    // placement is deferred.
    return row == expandedIndex && subMenu->isVisible();
}

void ModernPresetMenu::paint(juce::Graphics& g)
{
    paintWindow(g, {20, 1.0f, 8.0f, juce::Colour(0xff1f1f1f), 42, 300, 0.09f, 1.0f});
    // The header is clipped to the window's height when the menu is shorter than headerHeight.
    paintHeader(g, static_cast<float>(getWidth()),
                juce::jmin(static_cast<float>(getHeight()), static_cast<float>(headerHeight)));
    paintRows(g);
}

void ModernPresetMenu::paintHeader(juce::Graphics& g, float w, float headerH)
{
    g.setColour(juce::Colour(0xff151515));
    g.fillRect(0.0f, 0.0f, w, headerH);
    g.setColour(whiteAt(0x1a));
    g.fillRect(0.0f, headerH - 1.0f, w, 1.0f);

    // A three-by-three grid of dots.
    g.setColour(whiteAt(0xb2));
    for (const auto y : {12.0f, 16.5f, 21.0f})
        for (const auto x : {15.0f, 19.5f, 24.0f})
            g.fillRoundedRectangle(x, y, 3.0f, 3.0f, 1.0f);

    g.setColour(juce::Colours::white);
    g.setFont(font.withHeight(16.0f).boldened());
    // The title starts 35 px in, just right of the dot grid, which spans x 15 to 27.
    g.drawText("CATEGORIES", juce::Rectangle<float>(35.0f, 0.0f, juce::jmax(w - 35.0f, 0.0f), headerH),
               juce::Justification::centredLeft, true);
}

void ModernPresetMenu::paintRow(juce::Graphics& g, int row, int rowsWidth)
{
    const auto& category = categories[static_cast<size_t>(row)];
    const auto wc = static_cast<float>(rowsWidth);
    const auto y = static_cast<float>(rowTop(row));
    const auto rowH = static_cast<float>(rowHeight);
    const auto m = y + rowH / 2.0f;
    // The open row stays lit even while keyboard focus is inside its sub-menu.
    const bool active = row == highlightedRow() || row == expandedIndex;

    if (active)
    {
        g.setGradientFill(
            juce::ColourGradient(juce::Colour(0xff2d2d2d), 0.0f, y, juce::Colour(0xff252525), wc, y, false));
        g.fillRect(0.0f, y, wc, rowH);
        // The 3 px accent stripe marks only the open row.
        if (row == expandedIndex)
        {
            g.setColour(menuAccent);
            g.fillRect(0.0f, y, juce::jmin(3.0f, wc), rowH);
        }
    }

    // Favorites is recognised by its name and gets the heart; every other row gets an icon made of
    // two rounded rectangles.
    if (category.name == "Favorites")
    {
        g.setColour(juce::Colour(active ? 0xffff6b6b : 0xd9ff6b6b));
        g.fillPath(menuHeart.at(25.0f, m));
    }
    else
    {
        g.setColour(whiteAt(active ? 0xe6 : 0x80));
        g.fillRoundedRectangle(18.0f, m - 4.0f, 14.0f, 10.0f, 2.0f);
        g.fillRoundedRectangle(18.0f, m - 6.0f, 5.6f, 4.0f, 2.0f);
    }

    g.setColour(active ? juce::Colours::white : whiteAt(0xbf));
    g.setFont(font.withHeight(15.0f).withExtraKerningFactor(0.05f));
    // The name loses 84 px of width: 42 px at the left for the icon and the same amount at the
    // right for the count and chevron.
    g.drawText(category.name, juce::Rectangle<float>(42.0f, y, juce::jmax(wc - 84.0f, 0.0f), rowH),
               juce::Justification::centredLeft, true);

    // The count box is at most 40 px wide and ends 20 px from the right edge; e.g. a width of 260
    // puts it from 200 to 240.
    const auto c = juce::jmin(40.0f, wc);
    if (!category.presetIndices.isEmpty())
    {
        g.setColour(whiteAt(0x66));
        g.setFont(font.withHeight(13.0f));
        g.drawText(juce::String(category.presetIndices.size()),
                   juce::Rectangle<float>(wc - c - 20.0f, y, c, rowH), juce::Justification::centred, false);

        // An arrow 3 px wide and 6 px tall, ending 20 px from the right edge, drawn only for rows
        // that hold presets.
        juce::Path chevron;
        chevron.startNewSubPath(wc - 23.0f, m - 3.0f);
        chevron.lineTo(wc - 20.0f, m);
        chevron.lineTo(wc - 23.0f, m + 3.0f);
        g.setColour(whiteAt(active ? 0xb2 : 0x4c));
        g.strokePath(chevron,
                     juce::PathStrokeType(1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // No separator is drawn under the last row. The others get a line at y + 37, the last pixel of
    // the 38 px row, starting at x 15 and ending c + 15 px short of the right edge.
    if (row < rowCount() - 1)
    {
        g.setColour(whiteAt(0x0d));
        g.fillRect(15.0f, y + 37.0f, juce::jmax(wc - c - 30.0f, 0.0f), 1.0f);
    }
}
