#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the preset box's two popups share: a desktop window holding a scrolling column of equal rows,
// below a header when there is one. The list draws the window's shadow, ground and grain and the rows
// in view, keeps the row under the pointer (hovered) and the row chosen by the keyboard (selected),
// moves the selection with Up and Down, and scrolls with the wheel, its scroll bar and the selection.
// A menu supplies the rows, draws one row, and decides what a press and the other keys do. Lengths are
// pixels of the window.
class PresetMenuList : public juce::Component, public juce::ScrollBar::Listener
{
public:
    ~PresetMenuList() override;

    void mouseExit(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;
    void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;

    // Shows, places and fills the scroll bar while the rows overflow the window; otherwise hides it
    // and scrolls back to the top.
    void updateScrollBar();

    // The row at a y in window pixels, or -1 above the rows' area and below the last row. The margin
    // above the first row counts as part of it.
    int rowAt(int y) const;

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
    void setScrollOffset(int offset);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetMenuList)
};
