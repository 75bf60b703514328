#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

// What the preset box's two popups share: a desktop window holding a scrolling column of equal rows,
// below a header when there is one. The list draws the window's shadow, ground and grain and the rows
// in view, keeps the row under the pointer (hovered) and the row chosen by the keyboard (selected),
// moves the selection with Up and Down, and scrolls with the wheel, its scroll bar and the selection.
// A menu supplies the rows, draws one row, and decides what a press and the other keys do. Screen
// readers see a list with one item per row (an element the list places over the row; the list draws
// it); the keyboard selection is the item they are on. Lengths are pixels of the window.
class PresetMenuList : public juce::Component, public juce::ScrollBar::Listener
{
public:
    ~PresetMenuList() override;

    void mouseExit(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed(const juce::KeyPress& key) override;
    // Lets the menu pick a selection, then moves screen readers onto it.
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;
    void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Shows, places and fills the scroll bar while the rows overflow the window; otherwise hides it
    // and scrolls back to the top.
    void updateScrollBar();

    // The row at a y in window pixels, or -1 above the rows' area and below the last row. The margin
    // above the first row counts as part of it.
    int rowAt(int y) const;
    // The element screen readers see for a row; null for a row that is not there.
    juce::Component* rowElement(int row) const;

    int hoveredIndex = -1;
    int selectedIndex = -1;
    juce::ScrollBar scrollBar{true};
    int scrollOffset = 0;
    int contentHeight; // the rows and the margins above and below them

protected:
    // The scrolled area starts `rowsTop` pixels down the window (below the header); in it the rows
    // follow a margin of `rowsMargin` pixels, and the same margin follows the last row.
    PresetMenuList(int rowsTop, int rowHeight, int rowsMargin);

    // The window's drop shadow, rounded ground and a fixed grain over the rows' width.
    struct WindowLook
    {
        int shadowLayers; // shadow rings, the outermost faintest
        float shadowStep; // how far each ring reaches beyond the next
        float cornerSize; // of the ground and the shadow rings
        juce::Colour ground;
        int grainSeed; // a fixed seed draws the same grain on every paint
        int grainDots;
        float grainAlpha; // the strongest dot's opacity
        float grainSize;
    };

    virtual int rowCount() const = 0;
    // Draws one row, whose top is rowTop(row), across the rows' width.
    virtual void paintRow(juce::Graphics& g, int row, int rowsWidth) = 0;
    // The keys other than Up and Down, pressed without modifiers; true when the menu used the key.
    virtual bool rowKeyPressed(const juce::KeyPress& key) = 0;
    // Picks the selection as the list gains the keyboard focus.
    virtual void selectOnFocus() = 0;
    // A row as screen readers read it, and what their press does (what a click on the row does).
    virtual juce::String rowTitle(int row) const = 0;
    virtual juce::String rowDescription(int row) const = 0;
    virtual void pressRow(int row) = 0;
    // For rows a reader can check and uncheck (a favourite preset): whether the row is checked, and
    // the reader's toggle; nothing for rows that cannot be checked.
    virtual std::optional<bool> rowChecked(int) const { return std::nullopt; }
    virtual void toggleRow(int) {}
    // Whether the row has opened something (a category its preset list).
    virtual bool rowExpanded(int) const { return false; }

    // Gives screen readers one element per row; a menu calls it whenever its rows change.
    void rowsChanged();
    // Moves screen readers onto the selected row while the list has the keyboard focus.
    void announceSelection();

    bool isRow(int row) const { return row >= 0 && row < rowCount(); }
    // The selected row, or else the hovered one: the row drawn lit.
    int highlightedRow() const { return selectedIndex >= 0 ? selectedIndex : hoveredIndex; }
    int rowTop(int row) const { return rowsTop + rowsMargin + rowHeight * row - scrollOffset; }
    int visibleHeight() const { return getHeight() - rowsTop; }
    // The height of all rows with their margins.
    int rowsContentHeight() const { return rowHeight * rowCount() + 2 * rowsMargin; }
    // The window's width less what the scroll bar takes while it shows.
    int contentWidth() const;
    // The pointer has moved onto a row: it is lit, and the keyboard selection is dropped.
    void hoverRow(int row);
    void scrollRowIntoView(int row);

    void paintWindow(juce::Graphics& g, const WindowLook& look);
    // Draws the rows in view, clipped to the rows' area.
    void paintRows(juce::Graphics& g);

    const int rowsTop;
    const int rowHeight;
    const int rowsMargin;

private:
    class RowElement;

    void setScrollOffset(int offset);
    void placeRowElements();

    std::vector<std::unique_ptr<RowElement>> rowElements;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetMenuList)
};
