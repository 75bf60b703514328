/*
 * Shows one category's presets in a list window that takes its rows from setItems, and its row
 * layout and scrolling from PresetMenuList. After each setItems, a short timer and a deferred call
 * light the row under the pointer, then select the current preset. Clicks, keys and screen-reader
 * presses end in onPresetSelected with a preset number, or on the heart in onHeartClicked. After
 * onHeartClicked the favourite mark is reread from favoritesManager when one is set. Keys that
 * choose a preset defer the callback so the key event finishes first.
 */
#include "browser/PresetSubMenu.h"

#include "browser/PresetMenuShapes.h"

#include <algorithm>

namespace
{
constexpr int presetRowHeight = 32;
constexpr int followTimerMs = 20;
constexpr int followTicks = 16; // about 320 ms of following the pointer after the rows change

constexpr HeartShape listHeart{6.4f, 2.16f, 1.44f, 3.6f, 6.48f};
} // namespace

// A rowsTop of 0 means this list has no header, so the scrolled area is the whole window.
PresetSubMenu::PresetSubMenu() : PresetMenuList(0, presetRowHeight, listMargin)
{
    setMouseClickGrabsKeyboardFocus(false);
    setHelpText("Up and Down choose a preset, Return loads it, Space marks it as a favourite, Left goes back "
                "to the categories, Escape closes the menu");
}

// Sits 55 pixels left of the rows' right edge, centred on the row. With a content width of 270 it
// spans x 215 to 231, centred on x 223, where paintRow draws the heart at wc - 47.
juce::Rectangle<int> PresetSubMenu::heartZone(int row) const
{
    const auto right = contentWidth();
    const auto centreLine = rowTop(row) + rowHeight / 2;
    return {right - 55, centreLine - 8, 16, 16};
}

void PresetSubMenu::setItems(std::vector<MenuItem> rows)
{
    items = std::move(rows);
    contentHeight = rowsContentHeight();
    // The height is what the rows need, up to 300. With 10 rows that is 10 x 32 + 2 x 7 = 334, so
    // the window stays 300 high and the scroll bar shows.
    setBounds(getX(), getY(), listWidth, juce::jmin(maxHeight, contentHeight));

    // Scroll, hover and selection are reset, since the old indices may point past the new rows.
    scrollOffset = 0;
    updateScrollBar();
    rowsChanged();
    hoveredIndex = -1;
    selectedIndex = -1;
    repaint();

    timerTicks = 0;
    // Lights the row under the pointer for followTicks ticks, even when the pointer rests on the
    // window and sends no move event.
    startTimer(followTimerMs);

    juce::Component::SafePointer<PresetSubMenu> safeThis(this);
    // Runs after the current event and skips a list that was deleted or hidden meanwhile. It
    // lights the row under the pointer, then makes the current preset the selection, which
    // highlightedRow prefers over the hover.
    juce::MessageManager::callAsync(
        [safeThis]
        {
            if (safeThis == nullptr || !safeThis->isVisible())
                return;
            safeThis->followPointer();

            auto& list = *safeThis;
            const auto current = std::find_if(list.items.begin(), list.items.end(),
                                              [](const MenuItem& item) { return item.isCurrent; });
            if (current != list.items.end())
            {
                const auto row = static_cast<int>(std::distance(list.items.begin(), current));
                list.scrollRowIntoView(row);
                list.selectedIndex = row;
                list.repaint();
            }
        });
}

// The first hover after the rows change: the row under the pointer, counting only the rows' own
// span (not the margins).
void PresetSubMenu::followPointer()
{
    const auto mouse = juce::Desktop::getMousePosition();
    if (!getScreenBounds().contains(mouse))
        return;

    // Here the margins map to -1. With scrollOffset 0, y 76 gives (76 - 7) / 32 = row 2 and y 3
    // gives -1, where rowAt would count y 3 as row 0.
    const auto contentY = getLocalPoint(nullptr, mouse).y + scrollOffset;
    const auto row = (contentY >= listMargin && contentY < contentHeight - listMargin)
                         ? (contentY - listMargin) / rowHeight
                         : -1;
    if (row != hoveredIndex)
    {
        hoveredIndex = row;
        repaint();
    }
}

void PresetSubMenu::timerCallback()
{
    // While the list has the keyboard focus the pointer is not followed, because hoverRow would
    // drop the keyboard selection.
    if (!hasKeyboardFocus(true))
    {
        const auto mouse = juce::Desktop::getMousePosition();
        if (getScreenBounds().contains(mouse))
        {
            const auto row = rowAt(getLocalPoint(nullptr, mouse).y);
            // A pointer over a margin keeps the old hover.
            if (row >= 0 && row != hoveredIndex)
                hoverRow(row);
        }
        else if (hoveredIndex != -1)
        {
            hoveredIndex = -1;
            repaint();
        }
    }

    // The check first passes on the 16th call, so the timer stops after 16 ticks, about 320 ms at
    // 20 ms each.
    if (timerTicks++ >= followTicks - 1)
        stopTimer();
}

void PresetSubMenu::mouseMove(const juce::MouseEvent& e)
{
    // A real pointer move ends the following; from here the move events set the hover.
    stopTimer();
    const auto row = rowAt(e.y);
    if (row < 0)
    {
        setMouseCursor(juce::MouseCursor::NormalCursor);
        return;
    }

    const auto heartRow = heartZone(row).contains(e.getPosition()) ? row : -1;
    setMouseCursor(heartRow >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    // This also repaints when only the heart hover changes within the same row.
    if (row != hoveredIndex || heartRow != heartHoveredIndex)
    {
        heartHoveredIndex = heartRow;
        hoverRow(row);
    }
}

void PresetSubMenu::mouseExit(const juce::MouseEvent& e)
{
    heartHoveredIndex = -1;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    PresetMenuList::mouseExit(e);
}

void PresetSubMenu::mouseDown(const juce::MouseEvent& e)
{
    const auto row = rowAt(e.y);
    if (row < 0)
        return;

    if (heartZone(row).contains(e.getPosition()))
    {
        toggleFavourite(row);
        return;
    }

    // A click chooses at once, whereas keys and screen readers go through chooseLater.
    if (onPresetSelected)
        onPresetSelected(items[static_cast<size_t>(row)].presetIndex);
}

bool PresetSubMenu::rowKeyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::leftKey))
    {
        if (onBack)
            onBack();
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        if (onCloseAll)
            onCloseAll();
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::returnKey))
    {
        // Return chooses the highlighted row, and Right does the same except on the current
        // preset's row. With no highlighted row (-1), chooseLater does nothing.
        chooseLater(highlightedRow(), false);
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::rightKey))
    {
        chooseLater(highlightedRow(), true);
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::spaceKey))
    {
        toggleRow(highlightedRow());
        return true;
    }
    return false;
}

void PresetSubMenu::toggleFavourite(int row)
{
    if (!isRow(row))
        return;
    // This is a copy, so it stays valid if the handler replaces items.
    const auto file = items[static_cast<size_t>(row)].file;
    if (onHeartClicked && file.existsAsFile())
        onHeartClicked(file);

    // The handler may have rebuilt the rows.
    if (favoritesManager != nullptr && isRow(row))
    {
        auto& item = items[static_cast<size_t>(row)];
        // Rereads the favourite from the manager rather than flipping the flag, so the mark shows
        // the state the handler left.
        item.favourite = favoritesManager->isFavorite(item.file);
        repaint();
    }
}

// From the keyboard or a screen reader the selection stays on the row, also after the owner rebuilt
// the rows (which selects the current preset once they show).
void PresetSubMenu::toggleRow(int row)
{
    toggleFavourite(row);
    juce::Component::SafePointer<PresetSubMenu> safeThis(this);
    juce::MessageManager::callAsync(
        [safeThis, row]
        {
            if (safeThis == nullptr || safeThis->rowCount() == 0)
                return;
            // Clamped into the rows as they are now. If a rebuild left 5 rows, row 7 becomes 4; a
            // row of -1 becomes 0.
            const auto kept = juce::jlimit(0, safeThis->rowCount() - 1, row);
            safeThis->hoveredIndex = -1;
            safeThis->selectedIndex = kept;
            safeThis->scrollRowIntoView(kept);
            safeThis->repaint();
            safeThis->announceSelection();
        });
}

// Deferred, so the key event has finished with the list before the menus close.
void PresetSubMenu::chooseLater(int row, bool skipCurrent)
{
    if (!isRow(row))
        return;
    const auto& item = items[static_cast<size_t>(row)];
    // Right passes skipCurrent, so it never reloads the preset that is already current.
    if (skipCurrent && item.isCurrent)
        return;

    juce::Component::SafePointer<PresetSubMenu> safeThis(this);
    juce::MessageManager::callAsync(
        [safeThis, number = item.presetIndex]
        {
            // The preset number was captured by value, so a rebuild of items before this runs does
            // not change which preset is chosen.
            if (safeThis != nullptr && safeThis->onPresetSelected)
                safeThis->onPresetSelected(number);
        });
}

void PresetSubMenu::selectOnFocus()
{
    // A row lit by the pointer becomes the keyboard selection. Otherwise an existing selection is
    // kept, or else the current preset, or else the first row, is picked.
    if (hoveredIndex >= 0)
    {
        selectedIndex = hoveredIndex;
        hoveredIndex = -1;
    }
    else if (selectedIndex < 0 && !items.empty())
    {
        const auto current =
            std::find_if(items.begin(), items.end(), [](const MenuItem& item) { return item.isCurrent; });
        selectedIndex = current != items.end() ? static_cast<int>(std::distance(items.begin(), current)) : 0;
    }
}

juce::String PresetSubMenu::rowTitle(int row) const
{
    return isRow(row) ? items[static_cast<size_t>(row)].name : juce::String();
}

juce::String PresetSubMenu::rowDescription(int row) const
{
    return isRow(row) && items[static_cast<size_t>(row)].isCurrent ? "current preset" : "";
}

void PresetSubMenu::pressRow(int row)
{
    chooseLater(row, false);
}

// Checked means a favourite.
std::optional<bool> PresetSubMenu::rowChecked(int row) const
{
    if (!isRow(row))
        return std::nullopt;
    return items[static_cast<size_t>(row)].favourite;
}

void PresetSubMenu::paint(juce::Graphics& g)
{
    paintWindow(g, {15, 0.5f, 6.0f, juce::Colour(0xff4d4d4d), 24, 200, 0.025f, 0.8f});

    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const auto wc = static_cast<float>(contentWidth());
    // The darkening gradient covers only the content width, leaving the scroll bar's strip on the
    // plain window ground.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x331a1a1a), wc / 2.0f, 0.0f,
                                           juce::Colour(0x660f0f0f), wc / 2.0f, h / 2.0f, false));
    g.fillRoundedRectangle(0.0f, 0.0f, wc, h, 6.0f);

    g.setColour(whiteAt(0x0d));
    g.drawRoundedRectangle(0.5f, 0.5f, juce::jmax(wc - 1.0f, 0.0f), juce::jmax(h - 1.0f, 0.0f), 6.0f, 1.0f);

    paintRows(g);

    // Drawn after the rows, so this top line stays over any row scrolled under it, across the full
    // width including the scroll bar.
    g.setColour(whiteAt(0x0d));
    g.fillRect(0.0f, 1.0f, w, 1.0f);
}

void PresetSubMenu::paintRow(juce::Graphics& g, int row, int rowsWidth)
{
    const auto& item = items[static_cast<size_t>(row)];
    const auto wc = static_cast<float>(rowsWidth);
    const auto y = static_cast<float>(rowTop(row));
    const auto m = y + static_cast<float>(rowHeight) / 2.0f;
    const auto rowH = static_cast<float>(rowHeight);
    const bool highlighted = row == highlightedRow();

    if (highlighted)
    {
        g.setGradientFill(
            juce::ColourGradient(juce::Colour(0xff2d2d2d), 0.0f, y, juce::Colour(0xff262626), wc, y, false));
        g.fillRect(0.0f, y, wc, rowH);
        g.setColour(menuAccent.withAlpha(static_cast<juce::uint8>(0x99)));
        // The highlight's 2-pixel accent bar is capped at the row's width. On the current row, the
        // solid 3-pixel bar drawn next covers it.
        g.fillRect(0.0f, y, juce::jmin(2.0f, wc), rowH);
    }
    else if (item.isCurrent)
    {
        g.setColour(juce::Colour(0xff1f1f1f));
        g.fillRect(0.0f, y, wc, rowH);
    }

    if (item.isCurrent)
    {
        g.setColour(menuAccent);
        g.fillRect(0.0f, y, 3.0f, rowH);
    }

    g.setColour(whiteAt(highlighted || item.isCurrent ? 0xb2 : 0x66));
    g.drawRoundedRectangle(12.0f, m - 6.0f, 12.0f, 12.0f, 2.0f, 1.2f);
    g.fillEllipse(16.5f, m - 1.5f, 3.0f, 3.0f);

    g.setColour(item.isCurrent ? juce::Colours::white : whiteAt(highlighted ? 0xe6 : 0xa6));
    g.setFont(font.withHeight(14.0f));
    // The name starts 2 pixels further right when lit, and its width leaves 110 pixels for the
    // indent, heart and badge. At a width of 270 it spans x 35 to 195.
    g.drawText(item.name,
               juce::Rectangle<float>(highlighted ? 37.0f : 35.0f, y, juce::jmax(wc - 110.0f, 0.0f), rowH),
               juce::Justification::centredLeft, true);

    const auto heart = listHeart.at(wc - 47.0f, m);
    const bool heartHovered = heartHoveredIndex == row;
    if (item.favourite)
    {
        g.setColour(juce::Colour(0xffff6b6b).withAlpha(heartHovered ? 1.0f : 0.85f));
        g.fillPath(heart);
    }
    else
    {
        g.setColour(whiteAt(heartHovered ? 0xb2 : 0x66));
        g.strokePath(heart, juce::PathStrokeType(1.5f));
    }

    if (item.isCurrent)
    {
        g.setColour(menuAccent);
        // The badge's 16-pixel circle runs from wc - 26 to wc - 10, centred on the row at y + 16.
        g.fillEllipse(wc - 26.0f, y + 8.0f, 16.0f, 16.0f);
        juce::Path check;
        check.startNewSubPath(wc - 22.0f, y + 16.0f);
        check.lineTo(wc - 19.0f, y + 18.0f);
        check.lineTo(wc - 14.0f, y + 13.0f);
        g.setColour(juce::Colour(0xff121212));
        g.strokePath(check,
                     juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The separator uses the row's last pixel (y + 31 in a 32-pixel row) and is left out under the
    // last row. It needs a width of at least 31 so that wc - 30 is positive.
    if (row < rowCount() - 1 && rowsWidth >= 31)
    {
        g.setColour(whiteAt(0x08));
        g.fillRect(15.0f, y + 31.0f, wc - 30.0f, 1.0f);
    }
}
