#include "browser/PresetSubMenu.h"

#include "browser/PresetMenuShapes.h"

#include <algorithm>

namespace
{
constexpr int followTimerMs = 20;
constexpr int followTicks = 16; // about 320 ms of following the pointer after the rows change
constexpr int scrollBarWidth = 12;
constexpr int scrollBarMargin = 5;
constexpr int scrollBarShare = 10; // columns the rows give up while the scroll bar shows

const juce::Colour accent(0xffff9944);
constexpr HeartShape listHeart{6.4f, 2.16f, 1.44f, 3.6f, 6.48f};

juce::Colour white(juce::uint8 alpha)
{
    return juce::Colours::white.withAlpha(alpha);
}
} // namespace

PresetSubMenu::PresetSubMenu()
{
    setWantsKeyboardFocus(true);
    setMouseClickGrabsKeyboardFocus(false);
    setInterceptsMouseClicks(true, true);
    setAlwaysOnTop(true);

    scrollBar.setAutoHide(false);
    scrollBar.addListener(this);
    scrollBar.setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0x801a1a1a));
    scrollBar.setColour(juce::ScrollBar::thumbColourId, white(0xb2));
    scrollBar.setColour(juce::ScrollBar::trackColourId, juce::Colour(0xcc2a2a2a));
    scrollBar.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(scrollBar);
}

PresetSubMenu::~PresetSubMenu()
{
    scrollBar.removeListener(this);
}

int PresetSubMenu::contentWidth() const
{
    return scrollBar.isVisible() ? getWidth() - juce::jmin(scrollBarShare, getWidth()) : getWidth();
}

int PresetSubMenu::rowAt(int y) const
{
    const auto row = (y + scrollOffset - listMargin) / rowHeight;
    return isRow(row) ? row : -1;
}

juce::Rectangle<int> PresetSubMenu::heartZone(int row) const
{
    const auto right = contentWidth();
    const auto centreLine = rowTop(row) + rowHeight / 2;
    return {right - 55, centreLine - 8, 16, 16};
}

void PresetSubMenu::setItems(std::vector<MenuItem> rows)
{
    items = std::move(rows);
    contentHeight = rowHeight * static_cast<int>(items.size()) + 2 * listMargin;
    setBounds(getX(), getY(), listWidth, juce::jmin(maxHeight, contentHeight));

    scrollOffset = 0;
    updateScrollBar();
    hoveredIndex = -1;
    selectedIndex = -1;
    repaint();

    timerTicks = 0;
    startTimer(followTimerMs);

    juce::Component::SafePointer<PresetSubMenu> safeThis(this);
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

void PresetSubMenu::updateScrollBar()
{
    const auto h = getHeight();
    if (contentHeight > h)
    {
        scrollBar.setVisible(true);
        scrollBar.setBounds(getWidth() - scrollBarWidth, scrollBarMargin, scrollBarWidth,
                            juce::jmax(h - 2 * scrollBarMargin, 0));
        scrollBar.setRangeLimits(0.0, static_cast<double>(contentHeight), juce::dontSendNotification);
        scrollBar.setCurrentRange(static_cast<double>(scrollOffset), static_cast<double>(h),
                                  juce::dontSendNotification);
    }
    else
    {
        scrollBar.setVisible(false);
        scrollOffset = 0;
    }
}

void PresetSubMenu::scrollRowIntoView(int row)
{
    const auto top = listMargin + rowHeight * row;
    const auto previous = scrollOffset;
    if (top - scrollOffset < 0)
        scrollOffset = top;
    else if (top - scrollOffset + rowHeight > getHeight())
        scrollOffset = top + rowHeight - getHeight();

    if (scrollOffset != previous)
    {
        updateScrollBar();
        repaint();
    }
}

void PresetSubMenu::resized()
{
    updateScrollBar();
}

void PresetSubMenu::scrollBarMoved(juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != &scrollBar)
        return;
    scrollOffset = juce::roundToInt(newRangeStart);
    repaint();
}

void PresetSubMenu::timerCallback()
{
    if (!hasKeyboardFocus(true))
    {
        const auto mouse = juce::Desktop::getMousePosition();
        if (getScreenBounds().contains(mouse))
        {
            const auto row = rowAt(getLocalPoint(nullptr, mouse).y);
            if (row >= 0 && row != hoveredIndex)
            {
                hoveredIndex = row;
                selectedIndex = -1;
                repaint();
            }
        }
        else if (hoveredIndex != -1)
        {
            hoveredIndex = -1;
            repaint();
        }
    }

    if (timerTicks++ >= followTicks - 1)
        stopTimer();
}

void PresetSubMenu::mouseMove(const juce::MouseEvent& e)
{
    stopTimer();
    const auto row = rowAt(e.y);
    if (row < 0)
    {
        setMouseCursor(juce::MouseCursor::NormalCursor);
        return;
    }

    const auto heartRow = heartZone(row).contains(e.getPosition()) ? row : -1;
    setMouseCursor(heartRow >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    if (row != hoveredIndex || heartRow != heartHoveredIndex)
    {
        hoveredIndex = row;
        heartHoveredIndex = heartRow;
        selectedIndex = -1;
        repaint();
    }
}

void PresetSubMenu::mouseExit(const juce::MouseEvent&)
{
    hoveredIndex = -1;
    heartHoveredIndex = -1;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    if (selectedIndex < 0)
        repaint();
}

void PresetSubMenu::mouseDown(const juce::MouseEvent& e)
{
    const auto row = rowAt(e.y);
    if (row < 0)
        return;

    if (heartZone(row).contains(e.getPosition()))
    {
        const auto file = items[static_cast<size_t>(row)].file;
        if (onHeartClicked && file.existsAsFile())
            onHeartClicked(file);

        // The handler may have rebuilt the rows.
        if (favoritesManager != nullptr && isRow(row))
        {
            auto& item = items[static_cast<size_t>(row)];
            item.favourite = favoritesManager->isFavorite(item.file);
            repaint();
        }
        return;
    }

    if (onPresetSelected)
        onPresetSelected(items[static_cast<size_t>(row)].presetIndex);
}

void PresetSubMenu::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto visible = getHeight();
    if (contentHeight <= visible)
        return;

    if (const auto offset = wheelScrollOffset(scrollOffset, contentHeight, visible, wheel.deltaY);
        offset != scrollOffset)
    {
        scrollOffset = offset;
        scrollBar.setCurrentRangeStart(static_cast<double>(scrollOffset), juce::dontSendNotification);
        repaint();
    }
}

bool PresetSubMenu::keyPressed(const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    const auto rows = static_cast<int>(items.size());
    if (key.isKeyCode(juce::KeyPress::upKey))
    {
        if (selectedIndex < 0)
            selectedIndex = juce::jmax(hoveredIndex, 0);
        if (selectedIndex != 0)
        {
            --selectedIndex;
            hoveredIndex = -1;
            scrollRowIntoView(selectedIndex);
            repaint();
        }
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::downKey))
    {
        if (selectedIndex < 0)
            selectedIndex = hoveredIndex;
        if (selectedIndex >= 0 && selectedIndex <= rows - 2)
        {
            ++selectedIndex;
            hoveredIndex = -1;
            scrollRowIntoView(selectedIndex);
            repaint();
        }
        return true;
    }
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
        chooseByKey(false);
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::rightKey))
    {
        chooseByKey(true);
        return true;
    }
    return false;
}

// Deferred, so the key event has finished with the list before the menus close.
void PresetSubMenu::chooseByKey(bool skipCurrent)
{
    const auto row = highlightedRow();
    if (!isRow(row))
        return;
    const auto& item = items[static_cast<size_t>(row)];
    if (skipCurrent && item.isCurrent)
        return;

    juce::Component::SafePointer<PresetSubMenu> safeThis(this);
    juce::MessageManager::callAsync(
        [safeThis, number = item.presetIndex]
        {
            if (safeThis != nullptr && safeThis->onPresetSelected)
                safeThis->onPresetSelected(number);
        });
}

void PresetSubMenu::focusGained(FocusChangeType)
{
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
    repaint();
}

void PresetSubMenu::focusLost(FocusChangeType)
{
    repaint();
}

void PresetSubMenu::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const auto contentW = contentWidth();
    const auto wc = static_cast<float>(contentW);

    for (int i = 15; i >= 0; --i)
    {
        const auto spread = static_cast<float>(i);
        const auto fade = 1.0f - spread / 15.0f;
        g.setColour(juce::Colours::black.withAlpha(0.35f * fade * fade));
        g.fillRoundedRectangle(-spread / 2.0f, -spread / 2.0f, w + spread, h + spread, 6.0f);
    }

    g.setColour(juce::Colour(0xff4d4d4d));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 6.0f);

    // A fixed seed draws the same grain on every paint.
    juce::Random grain(24);
    for (int i = 0; i < 200; ++i)
    {
        const auto x = grain.nextFloat() * wc;
        const auto y = grain.nextFloat() * h;
        const auto alpha = grain.nextFloat() * 0.025f;
        g.setColour(juce::Colours::white.withAlpha(alpha));
        g.fillEllipse(x, y, 0.8f, 0.8f);
    }

    g.setGradientFill(juce::ColourGradient(juce::Colour(0x331a1a1a), wc / 2.0f, 0.0f,
                                           juce::Colour(0x660f0f0f), wc / 2.0f, h / 2.0f, false));
    g.fillRoundedRectangle(0.0f, 0.0f, wc, h, 6.0f);

    g.setColour(white(0x0d));
    g.drawRoundedRectangle(0.5f, 0.5f, juce::jmax(wc - 1.0f, 0.0f), juce::jmax(h - 1.0f, 0.0f), 6.0f, 1.0f);

    {
        const juce::Graphics::ScopedSaveState clip(g);
        g.reduceClipRegion(0, 0, contentW, getHeight());
        for (int row = 0; row < static_cast<int>(items.size()); ++row)
        {
            const auto y = rowTop(row);
            if (y + rowHeight <= 0 || y >= getHeight())
                continue;
            paintRow(g, row, contentW);
        }
    }

    g.setColour(white(0x0d));
    g.fillRect(0.0f, 1.0f, w, 1.0f);
}

void PresetSubMenu::paintRow(juce::Graphics& g, int row, int contentW)
{
    const auto& item = items[static_cast<size_t>(row)];
    const auto wc = static_cast<float>(contentW);
    const auto y = static_cast<float>(rowTop(row));
    const auto m = y + static_cast<float>(rowHeight) / 2.0f;
    const auto rowH = static_cast<float>(rowHeight);
    const bool highlighted = row == highlightedRow();

    if (highlighted)
    {
        g.setGradientFill(
            juce::ColourGradient(juce::Colour(0xff2d2d2d), 0.0f, y, juce::Colour(0xff262626), wc, y, false));
        g.fillRect(0.0f, y, wc, rowH);
        g.setColour(accent.withAlpha(static_cast<juce::uint8>(0x99)));
        g.fillRect(0.0f, y, juce::jmin(2.0f, wc), rowH);
    }
    else if (item.isCurrent)
    {
        g.setColour(juce::Colour(0xff1f1f1f));
        g.fillRect(0.0f, y, wc, rowH);
    }

    if (item.isCurrent)
    {
        g.setColour(accent);
        g.fillRect(0.0f, y, 3.0f, rowH);
    }

    g.setColour(white(highlighted || item.isCurrent ? 0xb2 : 0x66));
    g.drawRoundedRectangle(12.0f, m - 6.0f, 12.0f, 12.0f, 2.0f, 1.2f);
    g.fillEllipse(16.5f, m - 1.5f, 3.0f, 3.0f);

    g.setColour(item.isCurrent ? juce::Colours::white : white(highlighted ? 0xe6 : 0xa6));
    g.setFont(font.withHeight(14.0f));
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
        g.setColour(white(heartHovered ? 0xb2 : 0x66));
        g.strokePath(heart, juce::PathStrokeType(1.5f));
    }

    if (item.isCurrent)
    {
        g.setColour(accent);
        g.fillEllipse(wc - 26.0f, y + 8.0f, 16.0f, 16.0f);
        juce::Path check;
        check.startNewSubPath(wc - 22.0f, y + 16.0f);
        check.lineTo(wc - 19.0f, y + 18.0f);
        check.lineTo(wc - 14.0f, y + 13.0f);
        g.setColour(juce::Colour(0xff121212));
        g.strokePath(check,
                     juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (row < static_cast<int>(items.size()) - 1 && contentW >= 31)
    {
        g.setColour(white(0x08));
        g.fillRect(15.0f, y + 31.0f, wc - 30.0f, 1.0f);
    }
}
