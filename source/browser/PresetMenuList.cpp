/*
 * Base of the scrolling menu lists: row geometry from rowsTop, rowHeight, rowsMargin and
 * scrollOffset, a scroll bar shown only when the rows overflow, mouse hover and keyboard
 * selection, wheel scrolling, the window's shadow and grain painting, and one accessibility
 * element per row. Subclasses supply the row count, painting, titles and press handling, and must
 * call rowsChanged after their rows change so the elements match. Hover and selection exclude each
 * other: hovering clears the selection and arrow keys clear the hover.
 */
#include "browser/PresetMenuList.h"

#include "browser/PresetMenuShapes.h"

namespace
{
constexpr int scrollBarWidth = 12;
constexpr int scrollBarInset = 5;  // above and below the bar, inside the rows' area
constexpr int scrollBarShare = 10; // columns the rows give up while the scroll bar shows
// One wheel unit scrolls 50 pixels, so a deltaY of 0.5 moves the rows by 25.
constexpr float pixelsPerWheelUnit = 50.0f;
} // namespace

// One row as screen readers see it: an element over the row that takes no clicks and draws nothing.
class PresetMenuList::RowElement : public juce::Component
{
public:
    RowElement(PresetMenuList& owner, int index) : list(owner), row(index)
    {
        // Takes no clicks so every mouse event reaches the list underneath.
        setInterceptsMouseClicks(false, false);
    }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return std::make_unique<Accessibility>(*this);
    }

private:
    class Accessibility : public juce::AccessibilityHandler
    {
    public:
        explicit Accessibility(RowElement& e)
            : juce::AccessibilityHandler(e, juce::AccessibilityRole::listItem, actionsFor(e)), element(e)
        {
        }

        juce::String getTitle() const override { return element.list.rowTitle(element.row); }
        juce::String getDescription() const override { return element.list.rowDescription(element.row); }

        // Every row is selectable; it is selected when it is the highlighted row, checkable only
        // when rowChecked gives a value, and marked expandable only while it is expanded.
        juce::AccessibleState getCurrentState() const override
        {
            const auto& list = element.list;
            auto state = juce::AccessibilityHandler::getCurrentState().withSelectable();
            if (element.row == list.highlightedRow())
                state = state.withSelected();
            if (const auto checked = list.rowChecked(element.row))
                state = *checked ? state.withCheckable().withChecked() : state.withCheckable();
            return list.rowExpanded(element.row) ? state.withExpandable().withExpanded() : state;
        }

    private:
        // Actions are fixed when the handler is built: press always, toggle only for rows that had
        // a checked value at that moment.
        static juce::AccessibilityActions actionsFor(RowElement& e)
        {
            auto actions = juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                                  [&e] { e.list.pressRow(e.row); });
            if (e.list.rowChecked(e.row).has_value())
                actions.addAction(juce::AccessibilityActionType::toggle, [&e] { e.list.toggleRow(e.row); });
            return actions;
        }

        RowElement& element;
    };

    PresetMenuList& list;
    const int row;
};

PresetMenuList::PresetMenuList(int top, int height, int margin)
    : contentHeight(2 * margin), rowsTop(top), rowHeight(height), rowsMargin(margin)
{
    setWantsKeyboardFocus(true);
    setInterceptsMouseClicks(true, true);
    setAlwaysOnTop(true);

    scrollBar.setAutoHide(false);
    scrollBar.addListener(this);
    scrollBar.setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0x801a1a1a));
    scrollBar.setColour(juce::ScrollBar::thumbColourId, whiteAt(0xb2));
    scrollBar.setColour(juce::ScrollBar::trackColourId, juce::Colour(0xcc2a2a2a));
    scrollBar.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(scrollBar);
}

PresetMenuList::~PresetMenuList()
{
    scrollBar.removeListener(this);
}

std::unique_ptr<juce::AccessibilityHandler> PresetMenuList::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::list);
}

juce::Component* PresetMenuList::rowElement(int row) const
{
    // Null for an index that is not a row or whose element rowsChanged has not made yet.
    return isRow(row) && row < static_cast<int>(rowElements.size())
               ? rowElements[static_cast<size_t>(row)].get()
               : nullptr;
}

void PresetMenuList::rowsChanged()
{
    // Existing elements are kept and only the tail is cut or added, since each element's row index
    // is fixed when it is made: 5 rows becoming 3 drops elements 3 and 4.
    const auto rows = static_cast<size_t>(rowCount());
    if (rowElements.size() > rows)
        rowElements.resize(rows);
    while (rowElements.size() < rows)
    {
        rowElements.push_back(std::make_unique<RowElement>(*this, static_cast<int>(rowElements.size())));
        addAndMakeVisible(*rowElements.back());
    }
    placeRowElements();
}

void PresetMenuList::placeRowElements()
{
    const auto width = contentWidth();
    // Each element follows its row's scrolled top across the rows' width, so screen readers see
    // rows where they are drawn.
    for (size_t row = 0; row < rowElements.size(); ++row)
        rowElements[row]->setBounds(0, rowTop(static_cast<int>(row)), width, rowHeight);
}

void PresetMenuList::announceSelection()
{
    // Only while the list itself has the focus, not one of its children, so a hidden or unfocused
    // list never pulls screen readers.
    if (!hasKeyboardFocus(false))
        return;
    if (auto* element = rowElement(selectedIndex))
        if (auto* handler = element->getAccessibilityHandler())
            handler->grabFocus();
}

int PresetMenuList::rowAt(int y) const
{
    if (y < rowsTop)
        return -1;
    // Example with rowsTop 36, margin 7 and 30-pixel rows, unscrolled: y 80 gives (80 - 36 - 7) /
    // 30, which is row 1.
    const auto row = (y - rowsTop + scrollOffset - rowsMargin) / rowHeight;
    return isRow(row) ? row : -1;
}

int PresetMenuList::contentWidth() const
{
    // The rows give up 10 columns while the bar shows, never more than the whole width.
    return scrollBar.isVisible() ? getWidth() - juce::jmin(scrollBarShare, getWidth()) : getWidth();
}

void PresetMenuList::hoverRow(int row)
{
    // Hovering a row drops any keyboard selection so only one row is highlighted.
    hoveredIndex = row;
    selectedIndex = -1;
    repaint();
}

void PresetMenuList::updateScrollBar()
{
    // The bar's range is the whole content height and its thumb the visible height; when
    // everything fits the bar hides and scrolling resets to the top.
    contentHeight = rowsContentHeight();
    const auto visible = visibleHeight();
    if (contentHeight > visible)
    {
        scrollBar.setVisible(true);
        scrollBar.setBounds(getWidth() - scrollBarWidth, rowsTop + scrollBarInset, scrollBarWidth,
                            juce::jmax(visible - 2 * scrollBarInset, 0));
        scrollBar.setRangeLimits(0.0, static_cast<double>(contentHeight), juce::dontSendNotification);
        scrollBar.setCurrentRange(static_cast<double>(scrollOffset), static_cast<double>(visible),
                                  juce::dontSendNotification);
    }
    else
    {
        scrollBar.setVisible(false);
        scrollOffset = 0;
    }
    placeRowElements();
}

void PresetMenuList::setScrollOffset(int offset)
{
    if (offset == scrollOffset)
        return;
    scrollOffset = offset;
    scrollBar.setCurrentRangeStart(static_cast<double>(scrollOffset), juce::dontSendNotification);
    placeRowElements();
    repaint();
}

void PresetMenuList::scrollRowIntoView(int row)
{
    // Scrolls only as far as needed: with margin 7, 30-pixel rows and 300 visible, row 10 starts
    // at 307, so from offset 0 its bottom 337 overflows and the offset becomes 37.
    const auto top = rowsMargin + rowHeight * row;
    const auto visible = visibleHeight();
    if (top - scrollOffset < 0)
        setScrollOffset(top);
    else if (top - scrollOffset + rowHeight > visible)
        setScrollOffset(top + rowHeight - visible);
}

void PresetMenuList::resized()
{
    updateScrollBar();
}

void PresetMenuList::scrollBarMoved(juce::ScrollBar* bar, double newRangeStart)
{
    // Ignores any other bar this list might listen to.
    if (bar != &scrollBar)
        return;
    scrollOffset = juce::roundToInt(newRangeStart);
    placeRowElements();
    repaint();
}

void PresetMenuList::mouseExit(const juce::MouseEvent&)
{
    // Hover is forgotten when the mouse leaves; a repaint is needed only when no row is
    // keyboard-selected.
    hoveredIndex = -1;
    if (selectedIndex < 0)
        repaint();
}

void PresetMenuList::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto visible = visibleHeight();
    // Nothing scrolls while all rows fit.
    if (contentHeight <= visible)
        return;

    // A positive deltaY moves the rows up toward the start, clamped between 0 and the content
    // height minus the visible height.
    setScrollOffset(
        juce::roundToInt(juce::jlimit(0.0f, static_cast<float>(contentHeight - visible),
                                      static_cast<float>(scrollOffset) - pixelsPerWheelUnit * wheel.deltaY)));
}

bool PresetMenuList::keyPressed(const juce::KeyPress& key)
{
    // Modified keys are returned unhandled so they reach the parent.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.isKeyCode(juce::KeyPress::upKey))
    {
        // Up with no selection starts from the hovered row, or row 0: hovered row 3 moves to 2; at
        // row 0 nothing moves but the key is still taken.
        if (selectedIndex < 0)
            selectedIndex = juce::jmax(hoveredIndex, 0);
        if (selectedIndex != 0)
        {
            --selectedIndex;
            hoveredIndex = -1;
            scrollRowIntoView(selectedIndex);
            repaint();
            announceSelection();
        }
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::downKey))
    {
        // Down with no selection starts from the hovered row; with none hovered nothing moves, and
        // on the last row it stays, the key still taken.
        if (selectedIndex < 0)
            selectedIndex = hoveredIndex;
        if (selectedIndex >= 0 && selectedIndex <= rowCount() - 2)
        {
            ++selectedIndex;
            hoveredIndex = -1;
            scrollRowIntoView(selectedIndex);
            repaint();
            announceSelection();
        }
        return true;
    }
    // Any other unmodified key goes to the subclass.
    return rowKeyPressed(key);
}

void PresetMenuList::focusGained(FocusChangeType)
{
    selectOnFocus();
    repaint();

    // After the framework has moved screen readers onto the list itself.
    juce::Component::SafePointer<PresetMenuList> safeThis(this);
    juce::MessageManager::callAsync(
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->announceSelection();
        });
}

void PresetMenuList::focusLost(FocusChangeType)
{
    repaint();
}

void PresetMenuList::paintWindow(juce::Graphics& g, const WindowLook& look)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());

    // Layers are drawn from widest to the window edge with alpha 0.35 times fade squared; with 4
    // layers, layer 2 has fade 0.5 and alpha 0.0875, and the widest layer fades to nothing.
    for (int i = look.shadowLayers; i >= 0; --i)
    {
        const auto layer = static_cast<float>(i);
        const auto spread = layer * look.shadowStep;
        const auto fade = 1.0f - layer / static_cast<float>(look.shadowLayers);
        g.setColour(juce::Colours::black.withAlpha(0.35f * fade * fade));
        g.fillRoundedRectangle(-spread, -spread, w + 2.0f * spread, h + 2.0f * spread, look.cornerSize);
    }

    g.setColour(look.ground);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, look.cornerSize);

    const auto wc = static_cast<float>(contentWidth());
    // A fixed seed repeats the same grain on every paint, spread only over the rows' width so none
    // falls under the scroll bar.
    juce::Random grain(look.grainSeed);
    for (int i = 0; i < look.grainDots; ++i)
    {
        const auto x = grain.nextFloat() * wc;
        const auto y = grain.nextFloat() * h;
        const auto alpha = grain.nextFloat() * look.grainAlpha;
        g.setColour(juce::Colours::white.withAlpha(alpha));
        g.fillEllipse(x, y, look.grainSize, look.grainSize);
    }
}

void PresetMenuList::paintRows(juce::Graphics& g)
{
    const auto rowsWidth = contentWidth();
    const juce::Graphics::ScopedSaveState clip(g);
    // Clipped to the rows' area so rows scrolled above rowsTop never paint over the header.
    g.reduceClipRegion(0, rowsTop, rowsWidth, juce::jmax(getHeight() - rowsTop, 0));
    for (int row = 0; row < rowCount(); ++row)
    {
        const auto y = rowTop(row);
        // Rows wholly above the area or below the window are skipped before paintRow is called.
        if (y + rowHeight <= rowsTop || y >= getHeight())
            continue;
        paintRow(g, row, rowsWidth);
    }
}
